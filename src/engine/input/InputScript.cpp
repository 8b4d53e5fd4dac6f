/*
 * Reads a timed script of input events and plays it into Input, so the rest of the game sees it
 * like events from real devices. parse() turns each line into an InputEvent and sorts them by
 * frame; load() does the same from a file. apply() then walks the sorted list with next_, which
 * only moves forward until the next parse rewinds it. It therefore expects frame numbers that do
 * not go down from call to call.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/input/Input.h"

namespace md {
namespace {

// 8 * 1,048,576 = 8,388,608, handed to files::read as the limit for a script.
constexpr std::size_t kMaxScript = 8u << 20;

bool parseFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        // stof stops at the first character it cannot use, so "12px" is caught by comparing
        // lengths. It also accepts "inf" and "nan", which isfinite turns away.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// The whole word has to be the number: "1.5" stops after one character and fails. Words with no
// digits and values too large for long make stol throw, which also ends as false.
bool parseInt(const std::string& s, long& out) {
    try {
        std::size_t used = 0;
        out = std::stol(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool InputScript::parse(const std::string& text, const std::string& fileName, std::string* error) {
    events_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Dropping the events already read means a script with an error plays nothing at all, not just
    // its first part. error may be null.
    auto fail = [&](const std::string& why) {
        if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        events_.clear();
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages match the line seen in
        // an editor.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        InputEvent e;
        if (!parseInt(w[0], e.frame) || e.frame < 0)
            return fail("expected a frame number, got \"" + w[0] + "\"");
        // Guarantees that w[2] exists for the device tests below; each branch then checks its own
        // exact word count.
        if (w.size() < 3) return fail("expected a device and its arguments after the frame");
        const std::string& dev = w[1];
        auto downUp = [&](const std::string& s, bool& out) {
            if (s == "down") return out = true, true;
            if (s == "up") return out = false, true;
            return false;
        };
        // Takes the two words from index at and requires them to be the last ones, so extra words
        // are an error. For "mouse move 900 300", at is 3 and the line has five words with its
        // frame number.
        auto xy = [&](std::size_t at) {
            return w.size() == at + 2 && parseFloat(w[at], e.position.x) &&
                   parseFloat(w[at + 1], e.position.y);
        };
        if (dev == "key") {
            e.kind = InputEvent::Kind::Key;
            if (w.size() != 4 || !downUp(w[3], e.down)) return fail("expected: key NAME down|up");
            e.name = w[2];
        } else if (dev == "mouse" && w[2] == "move") {
            e.kind = InputEvent::Kind::MouseMove;
            if (!xy(3)) return fail("expected: mouse move X Y");
        } else if (dev == "mouse") {
            e.kind = InputEvent::Kind::MouseButton;
            long b = 0;
            if (w.size() != 4 || !downUp(w[2], e.down) || !parseInt(w[3], b) || b < 0 || b > 2)
                return fail("expected: mouse down|up BUTTON (0, 1 or 2)");
            e.id = static_cast<int>(b);
        } else if (dev == "touch") {
            long id = 0;
            if (w[2] == "down")
                e.kind = InputEvent::Kind::TouchDown;
            else if (w[2] == "move")
                e.kind = InputEvent::Kind::TouchMove;
            else if (w[2] == "up")
                e.kind = InputEvent::Kind::TouchUp;
            else
                return fail("expected: touch down|move|up ID X Y");
            if (w.size() != 6 || !parseInt(w[3], id) || !xy(4))
                return fail("expected: touch down|move|up ID X Y");
            e.id = static_cast<int>(id);
        } else if (dev == "pad" && w[2] == "axis") {
            e.kind = InputEvent::Kind::PadAxis;
            // Out-of-range values are refused here, although Input::setPadAxis would clamp them,
            // so a typing mistake is reported and not quietly changed.
            if (w.size() != 5 || !parseFloat(w[4], e.value) || e.value < -1 || e.value > 1)
                return fail("expected: pad axis NAME VALUE (-1 to 1)");
            e.name = w[3];
        } else if (dev == "pad" && w[2] == "button") {
            e.kind = InputEvent::Kind::PadButton;
            if (w.size() != 5 || !downUp(w[4], e.down))
                return fail("expected: pad button NAME down|up");
            e.name = w[3];
        } else {
            return fail("unknown device \"" + dev + "\" (key, mouse, touch or pad)");
        }
        events_.push_back(std::move(e));
    }
    // Lines may be written in any frame order. The sort must be stable so that events of one frame
    // keep their order in the file; otherwise a key's down and up in the same frame could swap and
    // leave it held.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

// A failed read returns before parse, so events loaded earlier stay in place; a failed parse
// clears them.
bool InputScript::load(const std::string& path, std::string* error) {
    std::string why;
    auto text = files::read(path, kMaxScript, &why);
    if (!text) {
        if (error) *error = why;
        return false;
    }
    return parse(*text, path, error);
}

void InputScript::apply(long frame) {
    // Using <= catches up on skipped frames: if apply(5) follows apply(2), events for frames 3, 4
    // and 5 are all fed in, in order. Each event is delivered once.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
            case InputEvent::Kind::Key: Input::setKey(e.name, e.down); break;
            case InputEvent::Kind::MouseMove: Input::setMousePosition(e.position); break;
            case InputEvent::Kind::MouseButton: Input::setMouseButton(e.id, e.down); break;
            case InputEvent::Kind::TouchDown: Input::touchDown(e.id, e.position); break;
            case InputEvent::Kind::TouchMove: Input::touchMove(e.id, e.position); break;
            case InputEvent::Kind::TouchUp: Input::touchUp(e.id, e.position); break;
            case InputEvent::Kind::PadAxis:
                // The script has no line for plugging in a pad, so the first pad event also marks
                // it connected.
                Input::setPadConnected(true);
                Input::setPadAxis(e.name, e.value);
                break;
            case InputEvent::Kind::PadButton:
                Input::setPadConnected(true);
                Input::setPadButton(e.name, e.down);
                break;
        }
    }
}

}  // namespace md
