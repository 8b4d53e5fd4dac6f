#pragma once
// A level bridge that remembers what the session asked of the parts not built yet: the waves
// asked for. Installed for as long as it lives.
#include <string>
#include <vector>

#include "run/LevelBridge.h"
#include "run/TimerController.h"

namespace md::test {

class RecordingBridge : public LevelBridge {
  public:
    RecordingBridge() { setLevelBridge(this); }
    ~RecordingBridge() override { setLevelBridge(nullptr); }

    std::vector<float> mobWaves;  // the run timer's time left at each wave
    std::vector<float> eliteWaves;

    Routine SpawnMob(LevelManager&) override {
        mobWaves.push_back(timeLeft());
        co_return;
    }
    Routine SpawnElite(LevelManager&) override {
        eliteWaves.push_back(timeLeft());
        co_return;
    }

  private:
    static float timeLeft() {
        TimerController* t = TimerController::instance.get();
        return t ? t->timeValue : -1;
    }
};

}  // namespace md::test
