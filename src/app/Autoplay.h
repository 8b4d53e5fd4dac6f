#pragma once
// --autoplay: a bot that plays whatever scene is running through the controls a player has. It
// reads the world, then feeds the frame's input as a pad and a mouse would: the left stick
// walks along the cheapest way to its goal (digging through dirt that stands in it), the right
// stick aims and the trigger fires at the nearest enemy in sight, the dash button takes it out
// of a shot's way, the interact button takes gun pickups and presses Start, and the mouse clicks
// the buttons that close windows and lead on. It is a test tool and an attract mode.
//
// Its goal is, in this order: an open exit (the level's hatch before a bonus portal), a boss or
// enemy (the cheapest to reach first), a pickup close by, then the nearest part of the level not
// yet seen. A goal it cannot get closer to for a while is put aside for some seconds.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/BotMap.h"
#include "engine/core/GameObject.h"

namespace md {

// What the bot is doing, kept on an object that lives through scene loads so the state dump
// shows it.
class AutoplayStatus : public Component {
    MD_COMPONENT(AutoplayStatus, Component)
    std::string goal;    // "exit", "enemy", "pickup", "explore", "menu", ...
    std::string target;  // the name of the object it is after (empty for a place)
    std::vector<std::string> scenesVisited;  // in the order entered, each entry once per visit
    int framesInScene = 0;
    int stuckTimes = 0;  // goals put aside because the bot could not get closer
    int dashes = 0;
    int clicks = 0;

    static void describe(ClassBuilder<AutoplayStatus>& b) {
        b.field("goal", &AutoplayStatus::goal)
            .field("target", &AutoplayStatus::target)
            .field("scenesVisited", &AutoplayStatus::scenesVisited)
            .field("framesInScene", &AutoplayStatus::framesInScene)
            .field("stuckTimes", &AutoplayStatus::stuckTimes)
            .field("dashes", &AutoplayStatus::dashes)
            .field("clicks", &AutoplayStatus::clicks);
    }
};

class Autoplay {
  public:
    explicit Autoplay(std::uint64_t seed);

    // Called once a frame after the platform's events and before the world's frame.
    void drive();

    const AutoplayStatus* status() const { return status_.get(); }

    // Which way to dash from shots flying at `player`: zero when none is about to hit. Each
    // shot is a position and a velocity; one counts when it closes in, passes within `margin`
    // of the player and gets there within `horizon` seconds. The way is square to the nearest
    // such shot's flight, on the side the player already stands.
    struct Shot {
        Vec2 position, velocity;
    };
    static Vec2 dodgeDirection(Vec2 player, const std::vector<Shot>& shots, float margin = 0.7f,
                               float horizon = 0.45f);

  private:
    enum class Goal { None, Exit, Enemy, Pickup, Explore };
    struct Target {
        Goal kind = Goal::None;
        Ref<GameObject> object;  // empty for an explore point
        Vec2 point{};
    };

    void ensureStatus();
    void enterScene();
    bool pressMenus();
    void playLevel(GameObject* player);
    void syncMap();
    Target chooseTarget(Vec2 from);
    bool setAside(const GameObject* object) const;
    GameObject* nearestEnemyInSight(Vec2 from, float range) const;
    bool clearLine(Vec2 from, Vec2 to, const GameObject* target) const;
    void markSeen(Vec2 at);
    void release();

    std::mt19937 rng_;
    Ref<AutoplayStatus> status_;
    std::string scene_;
    std::uint64_t sceneLoads_ = ~0ull;
    long frame_ = 0;

    BotMap map_;
    std::vector<std::uint8_t> seen_;
    std::vector<GridCell> path_;
    Target target_;
    long replanAt_ = 0;

    // Progress towards the goal, checked every second.
    Vec2 lastPosition_{};
    std::uint32_t lastCost_ = BotMap::kUnreached;
    int stalls_ = 0;
    struct Aside {
        const GameObject* object;
        Vec2 point;
        long until;
    };
    std::vector<Aside> aside_;
    long wiggleUntil_ = 0;
    Vec2 wiggle_{};

    // A click or a tap under way: the button goes up on the next frame.
    bool mouseDown_ = false, interactDown_ = false, dashDown_ = false, ultimateDown_ = false;
    int onExit_ = 0;
    int lastTargetHealth_ = 0;
    long lastHurt_ = 0;
    Vec2 lastMove_{};
    long nextMenuPress_ = 0;
    std::vector<const GameObject*> takenGuns_;
    std::vector<Shot> shots_;  // this frame's enemy shots, kept so the buffer is reused
};

}  // namespace md
