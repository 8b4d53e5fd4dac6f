#include "enemies/EnemyBullet.h"

namespace md {

MD_REGISTER_COMPONENT(EnemyBullet)
MD_REGISTER_COMPONENT(DamagePlayer)
MD_REGISTER_COMPONENT(LineOfSight)

}  // namespace md
