#include "weapons/Gun.h"

namespace md {

Ref<Gun> Gun::instance;

void Gun::describe(ClassBuilder<Gun>& b) {
    b.field("costPerShot", &Gun::costPerShot)
        .field("anim", &Gun::anim)
        .field("gun2", &Gun::gun2)
        .field("timeBetweenShots", &Gun::timeBetweenShots)
        .field("shotCounter", &Gun::shotCounter)
        .field("infiniteAmmo", &Gun::infiniteAmmo)
        .field("canShoot", &Gun::canShoot)
        .field("isPenetrate", &Gun::isPenetrate)
        .field("isCharged", &Gun::isCharged)
        .field("isDual", &Gun::isDual)
        .field("gunUI", &Gun::gunUI)
        .field("weaponName", &Gun::weaponName)
        .field("subBody", &Gun::subBody)
        .field("subBody2", &Gun::subBody2)
        .field("subBody3", &Gun::subBody3)
        .field("subGun", &Gun::subGun);
}

void Gun::Start() {
    instance = this;
}

MD_REGISTER_COMPONENT(Gun)

}  // namespace md
