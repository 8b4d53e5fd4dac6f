#pragma once
// A gun the player carries. For now only the state the gun inventory reads and writes is here:
// the slot switch, the dual-wield twin, the charged-gun hiding and the automatic-aim range. The
// firing itself (shots, bullets, bursts, charging) comes with the gun's own behaviour.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace md {

class Gun : public Component {
    MD_COMPONENT(Gun, Component)
    // The gun whose start hook ran most recently.
    static Ref<Gun> instance;

    int costPerShot = 1;
    Ref<Animator> anim;    // "isFiring", "isFiring2", "isSpin"
    Ref<GameObject> gun2;  // the twin shown while dual wielding
    float timeBetweenShots = 0.2f;
    float shotCounter = 0;
    bool infiniteAmmo = false;
    bool canShoot = true;
    bool isPenetrate = false;  // also widens automatic aiming to 3 units
    bool isCharged = false;
    bool isDual = false;  // the twin is part of the gun and always shown
    std::string gunUI;    // HUD sprite
    std::string weaponName;
    Ref<SpriteRenderer> subBody;
    Ref<SpriteRenderer> subBody2;
    Ref<SpriteRenderer> subBody3;
    Ref<GameObject> subGun;  // a sub weapon with its own Gun

    static void describe(ClassBuilder<Gun>& b);
    void Start() override;
};

}  // namespace md
