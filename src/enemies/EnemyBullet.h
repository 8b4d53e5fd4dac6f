#pragma once
// An enemy's projectile. Only the aiming flags that the firing enemy writes are here yet; the
// flight, the aiming at start and the hits arrive with the projectiles' own issue.
#include "engine/core/GameObject.h"

namespace md {

class EnemyBullet : public Component {
    MD_COMPONENT(EnemyBullet, Component)
    bool aimDecoy = false;      // aim at allyDecoy instead of the player when it starts
    Ref<GameObject> allyDecoy;  // the decoy the firing enemy was shooting at

    static void describe(ClassBuilder<EnemyBullet>& b) {
        b.field("aimDecoy", &EnemyBullet::aimDecoy).field("allyDecoy", &EnemyBullet::allyDecoy);
    }
};

// An attack object that hurts the player. Only the fields a special attack writes are here yet.
class DamagePlayer : public Component {
    MD_COMPONENT(DamagePlayer, Component)
    Ref<GameObject> parentEnemy;  // the enemy whose muzzle it stays on
    bool followEnemy = false;     // follow that enemy's muzzle every frame

    static void describe(ClassBuilder<DamagePlayer>& b) {
        b.field("parentEnemy", &DamagePlayer::parentEnemy)
            .field("followEnemy", &DamagePlayer::followEnemy);
    }
};

// A gun arm's sight box. Only the result the gunner reads is here yet; the wall test arrives
// with the special enemies' issue, so templates set it.
class LineOfSight : public Component {
    MD_COMPONENT(LineOfSight, Component)
    bool canSee = true;  // no wall inside the sight box

    static void describe(ClassBuilder<LineOfSight>& b) { b.field("canSee", &LineOfSight::canSee); }
};

}  // namespace md
