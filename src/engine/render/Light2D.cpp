/*
 * Registers the light component and tests whether it is on with positive intensity.
 */
#include "engine/render/Light2D.h"

#include "engine/core/GameObject.h"

namespace md {

MD_REGISTER_COMPONENT(Light2D)

bool Light2D::shining() const {
    const GameObject* o = gameObject();
    return o && !o->isDormant() && isActiveAndEnabled() && intensity > 0;
}

}  // namespace md
