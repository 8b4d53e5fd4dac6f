#pragma once
// The timed input script of --input: one event per line, applied before the frame it names.
//
//   # frame  device  arguments
//   1    key w down            key names as KeyNames.h gives them; others are refused
//   40   key w up
//   10   mouse move 900 300    window pixels
//   12   mouse down 0          0 left, 1 right, 2 middle
//   20   mouse up 0
//   5    touch down 1 200 600  finger id, then pixels
//   8    touch move 1 260 580
//   30   touch up 1 260 580
//   2    pad axis leftx 0.8    -1..1
//   2    pad button a down
//
// Frames count from 1, like the state dump's frame number. Blank lines and # comments are
// skipped; anything else that does not parse is an error naming the line, and so is a touch that
// would hold more fingers down at once than Input tracks.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace md {

struct InputEvent {
    enum class Kind {
        Key,
        MouseMove,
        MouseButton,
        TouchDown,
        TouchMove,
        TouchUp,
        PadAxis,
        PadButton
    };
    long frame = 0;
    Kind kind = Kind::Key;
    std::string name;  // key, axis or button name
    int id = 0;        // mouse button or finger
    bool down = false;
    Vec2 position;
    float value = 0;
    int line = 0;  // in the script, for messages
};

class InputScript {
  public:
    // Parses the whole text; false with the first error ("input.txt:3: ...") in *error.
    bool parse(const std::string& text, const std::string& fileName, std::string* error);
    bool load(const std::string& path, std::string* error);
    // Feeds every event of this frame into Input (after Input::beginFrame).
    void apply(long frame);
    const std::vector<InputEvent>& events() const { return events_; }

  private:
    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace md
