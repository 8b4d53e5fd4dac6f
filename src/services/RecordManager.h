#pragma once
// A record display: shows a clear time as "hh:mm:ss", the stored one at first and then the
// signed-in player's best time on the story leaderboard once the game services answer. Times
// travel as whole milliseconds in 64 bits, as the leaderboard keeps them.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace md {

class RecordManager : public Component {
    MD_COMPONENT(RecordManager, Component)
    static Ref<RecordManager> instance;

    double timeRecorded = 0;  // seconds
    Ref<Text> text1;

    static void describe(ClassBuilder<RecordManager>& b);
    void Start() override;

    // The best time, in milliseconds, as the leaderboard gives it.
    void showBestTime(std::int64_t milliseconds);

  private:
    void showTime();
};

}  // namespace md
