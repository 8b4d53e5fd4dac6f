/*
 * Steers a body by three flags: Follow chases the player while in range, Stop holds still and
 * Return heads home. Update applies them in that order, so a later flag overrides the velocity set
 * by an earlier one. With none set, the part is pinned to startPoint.
 */
#include "player/FollowPlayer.h"

#include "bosses/BossController.h"
#include "engine/core/Engine.h"
#include "player/AmmoManager.h"
#include "player/PlayerController.h"

namespace md {

Ref<FollowPlayer> FollowPlayer::instance;
// The static member is only declared in its header and needs exactly one definition, which is
// here.
Ref<AmmoManager> AmmoManager::instance;

void FollowPlayer::describe(ClassBuilder<FollowPlayer>& b) {
    b.field("Follow", &FollowPlayer::Follow)
        .field("Stop", &FollowPlayer::Stop)
        .field("Return", &FollowPlayer::Return)
        .field("theRB", &FollowPlayer::theRB)
        .field("moveDirection", &FollowPlayer::moveDirection)
        .field("startPoint", &FollowPlayer::startPoint)
        .field("rangeToChasePlayer", &FollowPlayer::rangeToChasePlayer)
        .field("moveSpeed", &FollowPlayer::moveSpeed);
}

void FollowPlayer::Start() {
    instance = this;
    // The boss's first part point is the home of its parts; without a boss (or the point), home
    // is where the part starts.
    startPoint = transform().position();
    if (BossController* boss = BossController::instance.get(); boss && !boss->partPoints.empty())
        if (GameObject* home = boss->partPoints.front().get())
            startPoint = home->transform().position();
}

void FollowPlayer::setVelocity(Vec2 v) {
    if (Rigidbody2D* body = theRB.get()) body->setVelocity(v);
}

void FollowPlayer::Update() {
    moveDirection = {0, 0};
    const Vec3 here = transform().position();
    if (Follow) {
        PlayerController* player = PlayerController::instance.get();
        const Vec3 target = player ? player->transform().position() : here;
        if (player && math::distance(target, here) < rangeToChasePlayer) {
            // Not normalised: the chaser slows down as it closes in.
            moveDirection = {target.x - here.x, target.y - here.y};
            // With moveSpeed 0.5, a player 4 units away is chased at speed 2, and at 1 unit away
            // at 0.5.
            setVelocity(moveDirection * moveSpeed);
        } else {
            // Clearing the flag ends the chase for good: a player who comes back in range is
            // ignored until Follow is set again.
            Follow = false;
            setVelocity({0, 0});
        }
    }
    if (Stop) setVelocity({0, 0});
    if (Return) {
        moveDirection = {startPoint.x - here.x, startPoint.y - here.y};
        // The speed fades to zero at home, and Return stays set on arrival.
        setVelocity(moveDirection * moveSpeed);
    }
    // This is a jump, not a glide, and it also happens in the frame a chase ends if Stop and
    // Return are off.
    if (!Stop && !Return && !Follow) transform().setPosition(startPoint);
}

MD_REGISTER_COMPONENT(FollowPlayer)
MD_REGISTER_COMPONENT(AmmoManager)

}  // namespace md
