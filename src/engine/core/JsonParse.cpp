#include "engine/core/JsonParse.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace md {
namespace {

std::string lineColumnOf(std::string_view text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." ->
// "syntax error ...": the position is written by us, from the same byte count, for every kind
// of failure alike.
std::string plainMessage(std::string what) {
    if (auto cut = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && cut != std::string::npos)
        what.erase(0, cut + 2);
    if (what.rfind("parse error", 0) == 0)
        if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    return what;
}

// Builds the document through the library's own builder and watches the events go by: the
// nesting depth, the member being read (for the message) and, when asked, repeated keys.
template <class J>
class Watcher {
  public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    Watcher(J& root, const JsonParseOptions& options) : dom_(root, false), options_(options) {}

    bool null() { return value() && dom_.null() && finished(); }
    bool boolean(bool v) { return value() && dom_.boolean(v) && finished(); }
    bool number_integer(number_integer_t v) {
        return value() && dom_.number_integer(v) && finished();
    }
    bool number_unsigned(number_unsigned_t v) {
        return value() && dom_.number_unsigned(v) && finished();
    }
    bool number_float(number_float_t v, const string_t& s) {
        return value() && dom_.number_float(v, s) && finished();
    }
    bool string(string_t& v) { return value() && dom_.string(v) && finished(); }
    bool binary(binary_t& v) { return value() && dom_.binary(v) && finished(); }

    bool start_object(std::size_t n) {
        if (!value() || !open(false)) return false;
        return dom_.start_object(n);
    }
    bool key(string_t& k) {
        Frame& f = top();
        f.key = k;
        f.done = false;
        if (options_.rejectDuplicateKeys && !f.keys.insert(k).second) {
            failure_ = "key \"" + k + "\" appears twice in one object";
            return false;
        }
        return dom_.key(k);
    }
    bool end_object() {
        --depth_;
        return dom_.end_object() && finished();
    }
    bool start_array(std::size_t n) {
        if (!value() || !open(true)) return false;
        return dom_.start_array(n);
    }
    bool end_array() {
        --depth_;
        return dom_.end_array() && finished();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        position_ = position;
        failure_ = plainMessage(ex.what());
        return false;
    }

    // Empty when the parse failed for a reason the library reported itself.
    const std::string& failure() const { return failure_; }
    std::size_t position() const { return position_; }
    bool hasPosition() const { return position_ != kNoPosition; }

    // The member being read when the parse stopped; a very deep one shows its first and last
    // steps only.
    std::string path() const {
        std::vector<std::string> steps;
        for (std::size_t d = 0; d < depth_; ++d) {
            const Frame& f = frames_[d];
            if (f.array) {
                // The element that failed: the one begun last, or the next when that one is
                // complete (or failed before it could begin, like a number out of range).
                steps.push_back(
                    "[" + std::to_string(f.done || f.count == 0 ? f.count : f.count - 1) + "]");
            } else if (!f.key.empty() && !f.done) {
                steps.push_back("." + f.key);
            }
        }
        constexpr std::size_t kHead = 2, kTail = 6;
        std::string out;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps.size() > kHead + kTail && i == kHead) {
                out += " ... ";
                i = steps.size() - kTail;
                if (steps[i].front() == '.') {
                    out += steps[i].substr(1);
                    continue;
                }
            }
            out += steps[i];
        }
        if (!out.empty() && out.front() == '.') out.erase(0, 1);
        return out;
    }

  private:
    static constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

    struct Frame {
        bool array = false;
        std::size_t count = 0;  // elements begun so far (arrays)
        std::string key;        // the member being read (objects)
        bool done = false;      // the member's value, or the last element, is complete
        std::set<std::string> keys;
    };

    // A complete value is no longer where a later failure lies.
    Frame& top() { return frames_[depth_ - 1]; }
    bool finished() {
        if (depth_ > 0) top().done = true;
        return true;
    }
    // Every value counts as the next element of the array around it.
    bool value() {
        if (depth_ > 0 && top().array) {
            ++top().count;
            top().done = false;
        }
        return true;
    }
    bool open(bool array) {
        if (static_cast<int>(depth_) >= options_.maxDepth) {
            failure_ = "nested deeper than " + std::to_string(options_.maxDepth) + " levels";
            return false;
        }
        // Frames are kept for the next container at the same depth, so that opening one does
        // not allocate.
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& f = frames_[depth_++];
        f.array = array;
        f.count = 0;
        f.key.clear();
        f.done = false;
        f.keys.clear();
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<J> dom_;
    const JsonParseOptions& options_;
    std::vector<Frame> frames_;  // the first depth_ are the open containers, outermost first
    std::size_t depth_ = 0;
    std::string failure_;
    std::size_t position_ = kNoPosition;
};

// The library's text input, reading from a cursor that stays ours: when our watcher stops the
// parse, the cursor is where it stopped.
struct Cursor {
    const char* at;
    const char* end;
};
class CursorInput {
  public:
    using char_type = char;
    explicit CursorInput(Cursor& cursor) : cursor_(&cursor) {}
    std::char_traits<char>::int_type get_character() {
        if (cursor_->at == cursor_->end) return std::char_traits<char>::eof();
        return std::char_traits<char>::to_int_type(*cursor_->at++);
    }

  private:
    Cursor* cursor_;
};

template <class J>
bool parseWith(std::string_view text, J& out, std::string& error, const JsonParseOptions& options) {
    out = J();
    Watcher<J> watcher(out, options);
    bool ok = false;
    Cursor cursor{text.data(), text.data() + text.size()};
    try {
        nlohmann::detail::parser<J, CursorInput> parser(CursorInput(cursor), nullptr, true,
                                                        options.comments);
        ok = parser.sax_parse(&watcher, /*strict=*/true);
    } catch (const std::exception& e) {
        // Nothing in the parse is meant to throw; report it rather than let it end the game.
        error = std::string("cannot be read: ") + e.what();
        out = J();
        return false;
    }
    if (ok) return true;
    const std::size_t at = watcher.hasPosition()
                               ? watcher.position()
                               : static_cast<std::size_t>(cursor.at - text.data());
    std::string where = lineColumnOf(text, at > 0 ? at - 1 : 0);
    std::string what = watcher.failure().empty() ? "not valid JSON" : watcher.failure();
    error = where + ": " + what;
    if (std::string path = watcher.path(); !path.empty()) error += " (at " + path + ")";
    out = J();
    return false;
}

}  // namespace

bool parseJson(std::string_view text, nlohmann::json& out, std::string& error,
               const JsonParseOptions& options) {
    return parseWith(text, out, error, options);
}

bool parseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error,
               const JsonParseOptions& options) {
    return parseWith(text, out, error, options);
}

}  // namespace md
