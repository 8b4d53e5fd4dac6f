/*
 * Gives renderers their default sorting depth: the transform's z, or 0 without an object.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

namespace md {

MD_REGISTER_COMPONENT(Renderer)

float Renderer::sortingZ() const {
    return gameObject() ? transform().position().z : 0.0f;
}

}  // namespace md
