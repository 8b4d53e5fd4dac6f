/*
 * Loads the scene named in a field on request; an empty name is logged and leaves the current
 * scene running.
 */
#include "run/SceneLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace md {

void SceneLink::describe(ClassBuilder<SceneLink>& b) {
    b.field("sceneName", &SceneLink::sceneName).op("Load", &SceneLink::Load);
}

void SceneLink::Load() {
    if (sceneName.empty()) {
        Log::error("SceneLink on \"" + gameObject()->path() + "\": no scene to load");
        return;
    }
    // A pause may have changed the time scale, so it goes back to 1 ahead of the load.
    Time::setTimeScale(1);
    SceneManager::LoadScene(sceneName);
}

MD_REGISTER_COMPONENT(SceneLink)

}  // namespace md
