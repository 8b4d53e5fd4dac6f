#pragma once
// A level bridge that remembers what the session asked of the parts not built yet: label texts
// and colours, button states, layer pairs, path scans, and the waves and experience
// it handed out. Installed for as long as it lives.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "run/LevelBridge.h"
#include "run/TimerController.h"

namespace md::test {

class RecordingBridge : public LevelBridge {
  public:
    RecordingBridge() { setLevelBridge(this); }
    ~RecordingBridge() override { setLevelBridge(nullptr); }

    std::map<std::string, std::string> texts;          // by object name
    std::map<std::string, std::vector<Color>> colors;  // every colour set, in order
    std::map<std::string, bool> buttons;
    std::vector<std::string> triggers;
    std::vector<float> mobWaves;  // the run timer's time left at each wave
    std::vector<float> eliteWaves;
    std::vector<int> expGiven;

    void SetText(GameObject* label, const std::string& text) override { texts[label->name] = text; }
    void SetTextColor(GameObject* label, Color c) override { colors[label->name].push_back(c); }
    void SetButtonEnabled(GameObject* button, bool enabled) override {
        buttons[button->name] = enabled;
    }
    void SetTrigger(GameObject*, const std::string& trigger) override {
        triggers.push_back(trigger);
    }
    Routine SpawnMob(LevelManager&) override {
        mobWaves.push_back(timeLeft());
        co_return;
    }
    Routine SpawnElite(LevelManager&) override {
        eliteWaves.push_back(timeLeft());
        co_return;
    }
    void CollectExp(int exp) override { expGiven.push_back(exp); }

  private:
    static float timeLeft() {
        TimerController* t = TimerController::instance.get();
        return t ? t->timeValue : -1;
    }
};

}  // namespace md::test
