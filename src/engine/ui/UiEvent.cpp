#include "engine/ui/UiEvent.h"

namespace md {

void UiEvent::Invoke(const std::string& who) {
    calls.Invoke(who);
    // A copy: a listener may add or remove listeners, or destroy the sender.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
}

void UiFloatEvent::Invoke(float value, const std::string& who) {
    calls.Invoke(who, OpArg::ofFloat(value));
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value);
}

}  // namespace md
