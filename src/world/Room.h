#pragma once
// The marker every room outline carries. A room centre placed in an outline keeps a handle to it.
#include "engine/core/GameObject.h"

namespace md {

class Room : public Component {
    MD_COMPONENT(Room, Component)
};

}  // namespace md
