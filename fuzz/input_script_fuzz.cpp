// Feeds arbitrary text to the input-script parser and plays what it accepts. Besides the
// sanitizers, it stops on a broken promise:
// - a refusal is one line that starts with the file name and a line number;
// - an accepted script plays without ever holding more fingers than Input tracks.
#include <climits>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    md::InputScript script;
    std::string error;
    if (!script.parse(text, "fuzz.input", &error)) {
        if (!md::fuzz::oneLine(error) || error.rfind("fuzz.input:", 0) != 0)
            md::fuzz::broken("input_script_fuzz", "bad refusal:", error);
        if (!script.events().empty()) md::fuzz::broken("input_script_fuzz", "events kept", error);
        return 0;
    }
    md::Input::reset();
    long last = LONG_MIN;
    for (const md::InputEvent& e : script.events()) {
        if (e.frame < last) md::fuzz::broken("input_script_fuzz", "events out of order", "");
        if (e.frame != last) {
            md::Input::beginFrame();
            script.apply(e.frame);
            last = e.frame;
        }
        if (md::Input::touchCount() > md::Input::kMaxTouches)
            md::fuzz::broken("input_script_fuzz", "too many fingers", std::to_string(e.frame));
    }
    md::Input::reset();
    return 0;
}
