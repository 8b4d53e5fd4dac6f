/*
 * Shows the stored time at once, then asks the leaderboard for a better source. An answer goes
 * through showBestTime(), which turns milliseconds into seconds, and on to showTime(), which
 * formats timeRecorded for the label.
 */
#include "services/RecordManager.h"

#include "engine/platform/Settings.h"
#include "engine/platform/services/ServiceSettings.h"
#include "engine/platform/services/Services.h"
#include "ui/Hud.h"

namespace md {

Ref<RecordManager> RecordManager::instance;

void RecordManager::describe(ClassBuilder<RecordManager>& b) {
    b.field("timeRecorded", &RecordManager::timeRecorded).field("text1", &RecordManager::text1);
}

void RecordManager::Start() {
    instance = this;
    showTime();
    Ref<RecordManager> self(this);
    services::gameServices().loadBestScore(services::leaderboardId(Settings::shared()),
                                           [self](std::optional<std::int64_t> best) {
                                               RecordManager* me = self.get();
                                               // With no score to give, best is empty and the
                                               // stored time stays on screen.
                                               if (me && best) me->showBestTime(*best);
                                           });
}

// Dividing by 1000.0 keeps the fraction: 83456 becomes 83.456, where whole-number division would
// give 83.
void RecordManager::showBestTime(std::int64_t milliseconds) {
    // A double holds every whole millisecond up to 2^53, far past any clear time.
    timeRecorded = static_cast<double>(milliseconds) / 1000.0;
    showTime();
}

void RecordManager::showTime() {
    if (Text* label = text1.get()) label->text = hud::clearTime(timeRecorded);
}

MD_REGISTER_COMPONENT(RecordManager)

}  // namespace md
