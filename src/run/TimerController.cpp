#include "run/TimerController.h"

namespace md {

Ref<TimerController> TimerController::instance;

void TimerController::describe(ClassBuilder<TimerController>& b) {
    b.field("timeValue", &TimerController::timeValue)
        .field("timerGoing", &TimerController::timerGoing);
}

MD_REGISTER_COMPONENT(TimerController)

}  // namespace md
