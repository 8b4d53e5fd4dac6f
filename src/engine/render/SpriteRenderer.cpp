#include "engine/render/SpriteRenderer.h"

namespace md {
MD_REGISTER_COMPONENT(SpriteRenderer)
}  // namespace md
