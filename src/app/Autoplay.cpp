#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "bosses/BossController.h"
#include "bosses/MiniBossController.h"
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/pathfinding/PathComponents.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progression/GunPickup.h"
#include "progression/Pickups.h"
#include "ui/CutsceneController.h"
#include "world/LevelExit.h"

namespace md {
namespace {

// Buttons that close a window or lead on, by their object's name. Quitting, spending gems and
// watching adverts are left to players.
constexpr std::array<std::string_view, 14> kPressable = {
    "Start",  "Restart", "Close", "OK",   "Ok",   "Continue", "Skip",
    "Resume", "Confirm", "Yes",   "Next", "Play", "English",  "Close Button"};

// Physics layers whose colliders a gun breaks (dirt and ores, crates): the bot digs through them.
constexpr std::uint32_t kBreakableLayers = (1u << 3) | (1u << 20);

constexpr long kReplanFrames = 12;
constexpr double kSwitchShare = 0.7;  // a goal of the same kind this much cheaper is taken
constexpr long kProgressFrames = 60;
constexpr int kStallsBeforeAside = 3;
constexpr long kAsideFrames = 15 * 60;
constexpr long kUnharmedFrames = 20 * 60;  // an enemy chased this long without harm is left
constexpr long kUnharmedAsideFrames = 120 * 60;
constexpr long kWiggleFrames = 40;
constexpr float kSeenRadius = 5;
constexpr float kSightRange = 10;
constexpr float kPickupReach = 6;    // units: pickups further away wait
constexpr float kHeartReach = 14;    // a hurt hero goes further for a heart
constexpr float kCrowdRange = 2.0f;  // enemies this close are backed away from
constexpr float kBiteRange = 1.4f;   // one this close: dash away
constexpr float kUltimateRange = 4;
constexpr int kUltimateCrowd = 3;
constexpr float kKeepAway = 3.5f;       // from an enemy in sight
constexpr float kFightRange = 6;        // an enemy in sight this close is fought, not walked to
constexpr float kInteractReach = 1.2f;  // a gun pickup within this is asked for
constexpr float kAimPush = 0.8f;        // the aiming stick this far aims without firing

// The health of an enemy, mini boss or boss (0 for anything else).
int healthOf(const GameObject* o) {
    if (!o) return 0;
    if (const auto* e = o->GetComponent<EnemyController>()) return e->health;
    if (const auto* m = o->GetComponent<MiniBossController>()) return m->health;
    if (const auto* b = o->GetComponent<BossController>()) return b->currentHealth;
    return 0;
}

bool alive(const GameObject* o) {
    return o && o->activeInHierarchy() && healthOf(o) > 0;
}

std::uint32_t maskOf(const std::vector<int>& layers) {
    std::uint32_t mask = 0;
    for (int layer : layers)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    return mask;
}

// Where a fighter's body is: a boss's moving body may be a part of its object, which stays put.
Vec2 bodyPoint(const GameObject* o) {
    if (const auto* boss = o->GetComponent<BossController>()) {
        if (boss->theRB) return boss->theRB->gameObject()->transform().position().xy();
        if (boss->theBody) return boss->theBody->gameObject()->transform().position().xy();
    }
    if (!o->GetComponent<Rigidbody2D>())
        if (const auto* body = o->GetComponentInChildren<Rigidbody2D>())
            return body->gameObject()->transform().position().xy();
    return o->transform().position().xy();
}

// How far a boss's body reaches round its centre: the radius of its round collider, scaled.
float bodyRadius(const GameObject* o) {
    const auto* boss = o->GetComponent<BossController>();
    if (!boss) return 0;  // the others are small enough to fight at the usual distance
    const GameObject* body = boss->theRB ? boss->theRB->gameObject() : o;
    const auto* circle = body->GetComponent<CircleCollider2D>();
    if (!circle) return 0;
    const Vec3 s = body->transform().lossyScale();
    return circle->radius() * std::max(std::abs(s.x), std::abs(s.y));
}

bool partOf(const GameObject* o, const GameObject* root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The nearest solid thing within `reach` straight ahead of a body about `halfWidth` wide (three
// rays: the middle and both shoulders), not counting the body itself, pickups and enemies, which
// the aim already deals with. Side says which shoulder met it first (-1 left, 1 right, 0 middle).
struct Blocker {
    bool found = false;
    Vec2 point{};
    int side = 0;
};
Blocker blockerAhead(Vec2 from, Vec2 way, const GameObject* body, float reach, float halfWidth) {
    Blocker best;
    if (way == Vec2{}) return best;
    static thread_local std::vector<RaycastHit2D> hits;
    const Vec2 across{-way.y, way.x};
    float nearest = reach;
    for (int side : {0, -1, 1}) {
        const Vec2 origin = from + across * (halfWidth * static_cast<float>(-side));
        Physics2D::RaycastAll(origin, way, reach, hits,
                              Physics2D::DefaultRaycastLayers & ~(1u << EventSystem::kUiLayer));
        for (const RaycastHit2D& h : hits) {
            GameObject* o = h.collider->gameObject();
            if (h.collider->isTrigger() || partOf(o, body) || o->CompareTag("Pickups") ||
                o->CompareTag("Enemy") || o->CompareTag("Boss") || o->CompareTag("Bullets"))
                continue;
            if (h.distance < nearest) {
                nearest = h.distance;
                best = {true, h.point, side};
            }
            break;
        }
    }
    return best;
}

void stickTo(const char* x, const char* y, Vec2 v) {
    Input::setPadAxis(x, v.x);
    Input::setPadAxis(y, -v.y);  // the pad reports y down
}

}  // namespace

MD_REGISTER_COMPONENT(AutoplayStatus)

Autoplay::Autoplay(std::uint64_t seed) : rng_(static_cast<std::mt19937::result_type>(seed)) {}

Vec2 Autoplay::dodgeDirection(Vec2 player, const std::vector<Shot>& shots, float margin,
                              float horizon) {
    float soonest = horizon;
    Vec2 way{};
    for (const Shot& s : shots) {
        const float speed = s.velocity.magnitude();
        if (!(speed > 0.5f)) continue;
        const Vec2 along = s.velocity / speed;
        const Vec2 r = player - s.position;
        const float ahead = r.x * along.x + r.y * along.y;
        if (ahead <= 0) continue;  // flying away
        const float t = ahead / speed;
        if (t > soonest) continue;
        const Vec2 side = r - along * ahead;
        if (side.magnitude() > margin) continue;
        soonest = t;
        way = side.magnitude() > 1e-3f ? side.normalized() : Vec2{-along.y, along.x};
    }
    return way;
}

void Autoplay::ensureStatus() {
    if (status_) return;
    GameObject* o = Engine::get().createObject("Autoplay");
    status_ = o->AddComponent<AutoplayStatus>();
    DontDestroyOnLoad(o);
}

void Autoplay::enterScene() {
    scene_ = Engine::get().activeSceneName();
    sceneLoads_ = Engine::get().sceneLoadCount();
    status_->scenesVisited.push_back(scene_);
    Log::info("autoplay: in " + scene_ + " at frame " + std::to_string(frame_));
    status_->framesInScene = 0;
    map_ = BotMap{};
    seen_.clear();
    path_.clear();
    target_ = {};
    aside_.clear();
    takenGuns_.clear();
    stalls_ = 0;
    lastCost_ = BotMap::kUnreached;
    replanAt_ = 0;
    wiggleUntil_ = 0;
}

void Autoplay::release() {
    if (mouseDown_) Input::setMouseButton(0, false);
    if (interactDown_) Input::setPadButton("a", false);
    if (dashDown_) Input::setPadButton("b", false);
    if (ultimateDown_) Input::setPadAxis("lefttrigger", 0);
    mouseDown_ = interactDown_ = dashDown_ = ultimateDown_ = false;
}

void Autoplay::drive() {
    ++frame_;
    ensureStatus();
    release();
    Input::setPadConnected(true);
    if (Engine::get().sceneLoadCount() != sceneLoads_) enterScene();
    ++status_->framesInScene;

    const auto idle = [] {
        stickTo("leftx", "lefty", {});
        stickTo("rightx", "righty", {});
        Input::setPadAxis("righttrigger", 0);
    };
    if (pressMenus()) {
        idle();
        status_->goal = "menu";
        return;
    }
    PlayerController* player = PlayerController::instance.get();
    const PlayerHealth* health = PlayerHealth::instance.get();
    if (!player || !player->gameObject()->activeInHierarchy() ||
        (health && health->currentHealth <= 0) || Engine::get().timeScale() == 0) {
        idle();
        status_->goal = "wait";
        // Start on the title, a line of a cutscene: the interact button presses them.
        if (!player && frame_ >= nextMenuPress_) {
            Input::setPadButton("a", true);
            interactDown_ = true;
            nextMenuPress_ = frame_ + 45;
        }
        return;
    }
    playLevel(player->gameObject());
}

bool Autoplay::pressMenus() {
    if (frame_ < nextMenuPress_) return false;
    const int height = Input::screenHeight();
    for (GameObject* o : Engine::get().objects()) {
        if (!o || !o->activeInHierarchy()) continue;
        if (std::find(kPressable.begin(), kPressable.end(), std::string_view(o->name)) ==
            kPressable.end())
            continue;
        Button* button = o->GetComponent<Button>();
        auto* rect = o->GetComponent<RectTransform>();
        if (!button || !rect || !button->enabled() || !button->interactable) continue;
        Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        // Only a button the pointer would reach: not one under another window.
        if (EventSystem::get().handlerAt(centre, true) != button) continue;
        Input::setMousePosition({centre.x, static_cast<float>(height) - centre.y});
        Input::setMouseButton(0, true);
        mouseDown_ = true;
        nextMenuPress_ = frame_ + 20;
        ++status_->clicks;
        return true;
    }
    return false;
}

void Autoplay::syncMap() {
    PathGrid* grid = PathGrid::active.get();
    if (!grid || !grid->scanned()) return;
    const std::uint32_t rock = maskOf(grid->obstacleLayers) & ~kBreakableLayers;
    const float share = grid->collisionDiameter;
    static thread_local std::vector<Collider2D*> hits;
    const auto isRock = [rock, share](Vec2 centre, float size) {
        if (rock == 0) return false;
        Physics2D::OverlapBoxAll(centre, {size * share, size * share}, 0, hits, rock);
        for (Collider2D* c : hits)
            if (!c->isTrigger()) return true;
        return false;
    };
    const bool fresh = map_.empty() || map_.grid() != &grid->graph();
    if (fresh)
        map_.build(grid->graph(), isRock);
    else
        map_.refresh(grid->graph(), isRock);
    if (fresh) seen_.assign(static_cast<std::size_t>(grid->graph().nodeCount()), 0);
}

void Autoplay::markSeen(Vec2 at) {
    const GridGraph* g = map_.grid();
    if (!g || seen_.empty()) return;
    const int r = static_cast<int>(std::ceil(kSeenRadius / g->nodeSize()));
    const GridCell c = g->worldToCell(at);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const GridCell n{c.x + dx, c.y + dy};
            if (dx * dx + dy * dy <= r * r && g->inBounds(n)) seen_[g->indexOf(n)] = 1;
        }
}

bool Autoplay::setAside(const GameObject* object) const {
    for (const Aside& a : aside_)
        if (a.object == object && frame_ < a.until) return true;
    return false;
}

bool Autoplay::clearLine(Vec2 from, Vec2 to, const GameObject* target) const {
    PathGrid* grid = PathGrid::active.get();
    const std::uint32_t mask = grid ? maskOf(grid->obstacleLayers) : 1u;
    const Vec2 d = to - from;
    const float distance = d.magnitude();
    if (distance < 1e-3f) return true;
    static thread_local std::vector<RaycastHit2D> hits;
    Physics2D::RaycastAll(from, d / distance, distance, hits, mask);
    for (const RaycastHit2D& hit : hits) {
        // What the hero stands half inside (a wall it leans on) does not stop its shots; nor
        // does the target's own body, a part of it, or what it is part of.
        if (hit.distance < 0.05f || hit.collider->isTrigger()) continue;
        GameObject* o = hit.collider->gameObject();
        if (partOf(o, target) || partOf(target, o)) return true;
        return hit.distance >= distance - 0.3f;
    }
    return true;
}

GameObject* Autoplay::nearestEnemyInSight(Vec2 from, float range) const {
    GameObject* best = nullptr;
    float bestDistance = range;
    for (const char* tag : {"Enemy", "Boss"}) {
        static thread_local std::vector<GameObject*> found;
        FindGameObjectsWithTag(tag, found);
        for (GameObject* o : found) {
            if (!alive(o)) continue;
            const Vec2 p = bodyPoint(o);
            const float d = (p - from).magnitude();
            if (d < bestDistance && clearLine(from, p, o)) {
                bestDistance = d;
                best = o;
            }
        }
    }
    return best;
}

Autoplay::Target Autoplay::chooseTarget(Vec2 from) {
    const bool mapped = !map_.empty();
    const auto cost = [&](Vec2 p) -> std::uint32_t {
        if (mapped) return map_.costTo(p);
        return static_cast<std::uint32_t>((p - from).magnitude() * 20) + 1;
    };
    const float node = mapped ? map_.grid()->nodeSize() : 0.5f;
    const auto unitsToCost = [&](float units) {
        return static_cast<std::uint32_t>(units / node * BotMap::kOpenCost);
    };

    Target hatch, bonus;
    std::uint32_t hatchCost = BotMap::kUnreached, bonusCost = BotMap::kUnreached;
    for (GameObject* o : Engine::get().objects()) {
        if (!o || !o->activeInHierarchy()) continue;
        const LevelExit* exit = o->GetComponent<LevelExit>();
        // The opening film's trigger is its way on, as a hatch is a level's.
        const CutsceneController* film = exit ? nullptr : o->GetComponent<CutsceneController>();
        const bool isExit = (exit && exit->enabled()) || (film && film->enabled());
        if (!isExit || setAside(o)) continue;
        const bool isBonus = exit && exit->isBonus;
        const Vec2 p = o->transform().position().xy();
        std::uint32_t c = cost(p);
        // An exit the grid sees no way to (a barrier gone that the grid has not heard of) is
        // still walked to in a straight line, after every exit with a known way.
        if (c == BotMap::kUnreached)
            c = BotMap::kUnreached / 2 + static_cast<std::uint32_t>((p - from).magnitude() * 100);
        if (!isBonus && c < hatchCost) {
            hatchCost = c;
            hatch = {Goal::Exit, o, p};
        } else if (isBonus && c < bonusCost) {
            bonusCost = c;
            bonus = {Goal::Exit, o, p};
        }
    }
    Target pickup;
    std::uint32_t pickupCost = BotMap::kUnreached;
    {
        const PlayerHealth* h = PlayerHealth::instance.get();
        const bool hurt = h && h->currentHealth < h->maxHealth;
        static thread_local std::vector<GameObject*> found;
        FindGameObjectsWithTag("Pickups", found);
        for (GameObject* o : found) {
            if (setAside(o)) continue;
            if (std::find(takenGuns_.begin(), takenGuns_.end(), o) != takenGuns_.end()) continue;
            const Pickups* kind = o->GetComponent<Pickups>();
            const bool heals = kind && kind->isHealth;
            if (heals && !hurt) continue;  // a heart at full health is left for later
            const Vec2 p = o->transform().position().xy();
            const std::uint32_t c = cost(p);
            if (c < std::min(pickupCost, unitsToCost(heals ? kHeartReach : kPickupReach))) {
                pickupCost = c;
                pickup = {Goal::Pickup, o, p};
            }
        }
    }
    // A badly hurt hero takes a heart in reach before leaving: health carries into the next
    // level.
    const PlayerHealth* health = PlayerHealth::instance.get();
    const bool badlyHurt =
        health && health->maxHealth > 0 && health->currentHealth * 5 <= health->maxHealth * 3;
    const bool heartPickup = pickup.object && pickup.object->GetComponent<Pickups>() &&
                             pickup.object->GetComponent<Pickups>()->isHealth;
    if (hatch.kind != Goal::None && !(badlyHurt && heartPickup)) return hatch;
    if (pickup.kind != Goal::None) return pickup;

    Target enemy;
    std::uint32_t enemyCost = BotMap::kUnreached;
    for (const char* tag : {"Enemy", "Boss"}) {
        static thread_local std::vector<GameObject*> found;
        FindGameObjectsWithTag(tag, found);
        for (GameObject* o : found) {
            if (!alive(o) || setAside(o)) continue;
            const Vec2 p = bodyPoint(o);
            const std::uint32_t c = cost(p);
            if (c < enemyCost) {
                enemyCost = c;
                enemy = {Goal::Enemy, o, p};
            }
        }
    }
    if (enemy.kind != Goal::None) return enemy;

    if (mapped && !seen_.empty()) {
        const GridGraph& g = *map_.grid();
        std::uint32_t best = BotMap::kUnreached;
        Vec2 point{};
        for (int i = 0; i < g.nodeCount(); ++i) {
            if (seen_[static_cast<std::size_t>(i)]) continue;
            const GridCell c = g.cellOf(i);
            if (map_.cell(c) != BotMap::Cell::Open) continue;
            const Vec2 p = g.cellToWorld(c);
            bool asideHere = false;
            for (const Aside& a : aside_)
                if (!a.object && frame_ < a.until && (a.point - p).magnitude() < 2)
                    asideHere = true;
            if (asideHere) continue;
            const std::uint32_t k = map_.costTo(p);
            if (k < best) {
                best = k;
                point = p;
            }
        }
        if (best != BotMap::kUnreached) return {Goal::Explore, {}, point};
    }
    return bonus;
}

void Autoplay::playLevel(GameObject* playerObject) {
    PlayerController* player = playerObject->GetComponent<PlayerController>();
    const Vec2 pos = playerObject->transform().position().xy();
    syncMap();
    markSeen(pos);

    const bool targetGone = target_.kind != Goal::None && target_.kind != Goal::Explore &&
                            (!target_.object || !target_.object->activeInHierarchy() ||
                             (target_.kind == Goal::Enemy && !alive(target_.object.get())));
    const bool explored = target_.kind == Goal::Explore && !seen_.empty() && map_.grid() &&
                          seen_[map_.grid()->indexOf(map_.grid()->worldToCell(target_.point))];
    if (frame_ >= replanAt_ || targetGone || explored) {
        if (!map_.empty()) map_.flood(pos);
        const GameObject* before = target_.object.get();
        Target next = chooseTarget(pos);
        // Keep to the goal in hand unless the new one ranks higher or is much nearer: two
        // goals of a kind at about the same cost would otherwise take turns, and the bot would
        // walk to and fro between them.
        const bool keep = target_.kind != Goal::None && !targetGone && !explored &&
                          next.kind == target_.kind && next.object.get() != before &&
                          !setAside(before) && !map_.empty() &&
                          map_.costTo(target_.point) != BotMap::kUnreached &&
                          static_cast<double>(map_.costTo(next.point)) >
                              kSwitchShare * static_cast<double>(map_.costTo(target_.point));
        if (!keep) target_ = next;
        if (target_.object.get() != before) {
            lastTargetHealth_ = std::numeric_limits<int>::max();
            lastHurt_ = frame_;
            if (std::getenv("MD_AUTOPLAY_TRACE"))
                Log::info("autoplay: frame " + std::to_string(frame_) + " goal " +
                          std::to_string(int(target_.kind)) + " " +
                          (target_.object ? target_.object->name : std::string("-")) + " at " +
                          std::to_string(target_.point.x) + "," + std::to_string(target_.point.y) +
                          " from " + std::to_string(pos.x) + "," + std::to_string(pos.y));
            stalls_ = 0;
            lastCost_ = BotMap::kUnreached;
        }
        replanAt_ = frame_ + kReplanFrames;
    }
    if (target_.object) target_.point = bodyPoint(target_.object.get());
    static constexpr std::array<const char*, 5> kGoalNames = {"none", "exit", "enemy", "pickup",
                                                              "explore"};
    status_->goal = kGoalNames[static_cast<std::size_t>(target_.kind)];
    status_->target = target_.object ? target_.object->name : std::string();

    // The way there and the first dirt in it.
    Vec2 move{}, dig{};
    bool digging = false;
    if (target_.kind != Goal::None) {
        Vec2 waypoint = target_.point;
        if (!map_.empty() && map_.pathTo(target_.point, path_) && path_.size() > 1) {
            const GridGraph& g = *map_.grid();
            const std::size_t ahead = std::min<std::size_t>(2, path_.size() - 1);
            waypoint = path_.size() - 1 == ahead ? target_.point : g.cellToWorld(path_[ahead]);
            for (std::size_t i = 1; i < std::min<std::size_t>(4, path_.size()); ++i)
                if (map_.cell(path_[i]) == BotMap::Cell::Dirt) {
                    dig = g.cellToWorld(path_[i]) - pos;
                    digging = true;
                    break;
                }
        }
        const Vec2 d = waypoint - pos;
        if (d.magnitude() > 0.05f) move = d.normalized();
    }

    GameObject* foe = nearestEnemyInSight(pos, kSightRange);
    Vec2 aim{};
    bool fire = false;
    if (foe) {
        const Vec2 toFoe = bodyPoint(foe) - pos;
        aim = toFoe.normalized();
        fire = true;
        // In range: keep it at a gun's distance, circling round it (the side changes now and
        // then), instead of walking into its bite, unless the way out lies past it.
        const float d = toFoe.magnitude();
        // A big body (a boss) is kept further off: its reach grows with it.
        const float bulk = bodyRadius(foe);
        if (target_.kind != Goal::Exit && d < kFightRange + bulk) {
            const Vec2 round = Vec2{-aim.y, aim.x} * (frame_ / 90 % 2 ? 1.0f : -1.0f);
            move = d < kKeepAway + bulk ? (round - aim * 1.5f).normalized() : round;
        }
    } else if (digging) {
        aim = dig.normalized();
        fire = true;
    }
    // Enemies crowding in: back away from them (shooting still), dash from one about to bite,
    // and let the ultimate loose on a crowd.
    Vec2 away{};
    float closest = kCrowdRange;
    int crowd = 0;
    for (const char* tag : {"Enemy", "Boss"}) {
        static thread_local std::vector<GameObject*> found;
        FindGameObjectsWithTag(tag, found);
        for (GameObject* o : found) {
            if (!alive(o)) continue;
            const Vec2 d = pos - bodyPoint(o);
            const float m = d.magnitude();
            if (m < kUltimateRange) ++crowd;
            if (m < kCrowdRange && m > 1e-3f) {
                away += d / (m * m);
                closest = std::min(closest, m);
            }
        }
    }
    const bool fleeing = away != Vec2{} && target_.kind != Goal::Exit;
    if (fleeing) move = (away.normalized() * 1.2f + move * 0.8f).normalized();
    if (crowd >= kUltimateCrowd) {
        Input::setPadAxis("lefttrigger", 1);
        ultimateDown_ = true;
    }

    // Something the grid does not know stands in the way (a pot, a crate, a corner the body
    // catches on): shoot it, and slide along it on the side that is clear.
    if (move != Vec2{}) {
        const Blocker b = blockerAhead(pos, move, playerObject, 0.8f, 0.3f);
        if (b.found) {
            if (!fire) {
                aim = (b.point - pos).normalized();
                fire = true;
            }
            if (b.side != 0) move = (move + Vec2{-move.y, move.x} * (0.8f * b.side)).normalized();
        }
    }

    // An exit that opened under the hero's feet only takes a step onto it: step off and back.
    if (target_.kind == Goal::Exit && (target_.point - pos).magnitude() < 0.8f) {
        if (++onExit_ > 45 && frame_ >= wiggleUntil_) {
            wiggle_ = (pos - target_.point).normalized();
            if (wiggle_ == Vec2{}) wiggle_ = {1, 0};
            wiggleUntil_ = frame_ + 30;
            onExit_ = 0;
        }
    } else {
        onExit_ = 0;
    }

    // Progress: a goal the bot gets no closer to is put aside for a while.
    if (frame_ % kProgressFrames == 0 && target_.kind != Goal::None) {
        const std::uint32_t now = map_.empty() ? BotMap::kUnreached : map_.costTo(target_.point);
        // Fighting counts as progress while the target loses health (one that takes no harm,
        // asleep or shielded, is put aside like a goal out of reach).
        const int targetHealth = healthOf(target_.object.get());
        const bool hurting = targetHealth < lastTargetHealth_;
        lastTargetHealth_ = targetHealth;
        if (hurting || target_.kind != Goal::Enemy) lastHurt_ = frame_;
        // An enemy that takes no harm for long (a ghost in the rock, out of every shot's
        // reach) is put aside however the chase seems to go.
        const bool unharmed = target_.kind == Goal::Enemy && frame_ - lastHurt_ > kUnharmedFrames;
        const bool fighting = (foe && foe == target_.object.get() && hurting) ||
                              (target_.kind == Goal::Exit && (target_.point - pos).magnitude() < 1);
        const bool closer = now < lastCost_ || (pos - lastPosition_).magnitude() > 1.0f;
        if (unharmed || (!fighting && !closer && ++stalls_ >= kStallsBeforeAside)) {
            lastHurt_ = frame_;
            // Whatever held the hero where it stood is marked on the map, so the next way goes
            // round it.
            if (!unharmed && lastMove_ != Vec2{}) map_.markRock(pos + lastMove_ * 0.6f);
            // One that takes no harm stays aside much longer: it will not take any soon.
            aside_.push_back({target_.object.get(), target_.point,
                              frame_ + (unharmed ? kUnharmedAsideFrames : kAsideFrames)});
            ++status_->stuckTimes;
            stalls_ = 0;
            replanAt_ = frame_;
            std::uniform_real_distribution<float> angle(0, 6.2831853f);
            const float a = angle(rng_);
            wiggle_ = {std::cos(a), std::sin(a)};
            wiggleUntil_ = frame_ + kWiggleFrames;
        } else if (closer) {
            stalls_ = 0;
        }
        if (std::getenv("MD_AUTOPLAY_TRACE"))
            Log::info("autoplay: frame " + std::to_string(frame_) + " at " + std::to_string(pos.x) +
                      "," + std::to_string(pos.y) + " cost " + std::to_string(now) + " path " +
                      std::to_string(path_.size()) + " move " + std::to_string(move.x) + "," +
                      std::to_string(move.y) + " stalls " + std::to_string(stalls_) +
                      (foe ? " foe" : "") + (fire ? " fire" : "") + (digging ? " dig" : ""));
        lastCost_ = std::min(lastCost_, now);
        lastPosition_ = pos;
    }
    if (frame_ < wiggleUntil_) {
        move = wiggle_;
        if (!fire) {
            aim = wiggle_;
            fire = true;  // shoot away whatever holds it
        }
    }

    // Shots about to land: dash out of their way.
    std::vector<Shot>& shots = shots_;
    shots.clear();
    {
        static thread_local std::vector<GameObject*> found;
        FindGameObjectsWithTag("Bullets", found);
        for (GameObject* o : found) {
            if (!o->GetComponent<EnemyBullet>()) continue;
            const Rigidbody2D* body = o->GetComponent<Rigidbody2D>();
            if (body) shots.push_back({o->transform().position().xy(), body->velocity()});
        }
    }
    Vec2 dodge = dodgeDirection(pos, shots);
    if (dodge == Vec2{} && closest < kBiteRange && away != Vec2{}) dodge = away.normalized();
    if (dodge != Vec2{} && player && player->dashCoolCounter <= 0 && player->dashCounter <= 0) {
        move = dodge;
        Input::setPadButton("b", true);
        dashDown_ = true;
        ++status_->dashes;
    }

    // A gun pickup within reach: ask for it once.
    if (target_.kind == Goal::Pickup && target_.object &&
        target_.object->GetComponent<GunPickup>() &&
        (target_.point - pos).magnitude() < kInteractReach) {
        Input::setPadButton("a", true);
        interactDown_ = true;
        takenGuns_.push_back(target_.object.get());
        replanAt_ = frame_;
    }

    // The trigger is let go now and then (and on a scene's first frames), so that every fire
    // button the scenes bring takes a fresh press, as a player's finger would give it.
    if (status_->framesInScene < 3 || frame_ % 120 == 0) fire = false;
    lastMove_ = move;
    stickTo("leftx", "lefty", move);
    stickTo("rightx", "righty", aim * kAimPush);
    Input::setPadAxis("righttrigger", fire ? 1.0f : 0.0f);
}

}  // namespace md
