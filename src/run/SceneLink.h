#pragma once
// Loads a scene by name when asked: the title's start button, menu entries that lead somewhere.
#include <string>

#include "engine/core/GameObject.h"

namespace md {

class SceneLink : public Component {
    MD_COMPONENT(SceneLink, Component)
    std::string sceneName;

    static void describe(ClassBuilder<SceneLink>& b);
    void Load();
};

}  // namespace md
