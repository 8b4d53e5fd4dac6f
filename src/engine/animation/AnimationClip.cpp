/*
 * Turns JSON clip files into checked, cached animation clips and samples their tracks at a given
 * time. A load looks in the cache, reads the file, then builds tracks and events while gathering
 * error lines, so one pass can report several mistakes. A single line is enough to refuse the
 * clip, and the refusal is cached like a success. Sampling does no checks of its own: it relies on
 * the reader having left every track with at least one key and with times that strictly increase.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/animation/AnimationData.h"
#include "engine/core/Files.h"
#include "engine/core/SceneLoader.h"

namespace md {

// Animation files are small; anything bigger is a mistake, not data.
static constexpr std::size_t kMaxAnimationFile = 4u << 20;
// A clip shorter than a millisecond would loop hundreds of times a frame; one longer than a day
// is a typing mistake.
static constexpr double kMinClipLength = 0.001;
static constexpr double kMaxClipLength = 86400;

std::string animationsFolder() {
    return Assets::root() + "/animations";
}

// Splits the path at '/' and refuses empty, "." and ".." segments, because the path is appended to
// the animations folder and ".." would climb out of it. "boss/walk" passes; "boss//walk" and
// "boss/../walk" do not.
bool isSafeAnimationPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // `<=` lets the loop run once more when the path ends in '/'. For "boss/" the second pass
    // starts at 5, the path's size, finds an empty segment and refuses it.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

namespace animdata {

// `path` comes without its suffix. `shownName` is set before the first check, so the caller has a
// name for its messages on failure too, and the path is checked before the disk is touched.
bool readJsonFile(const std::string& path, const std::string& suffix, Json& out,
                  std::string& shownName, std::string& error) {
    const std::string full = animationsFolder() + "/" + path + suffix;
    shownName = Assets::displayName(full);
    if (!isSafeAnimationPath(path)) {
        error = "\"" + path + "\" is not a valid animation resource path";
        return false;
    }
    if (!files::exists(full)) {
        error = shownName + ": not found";
        return false;
    }
    std::string why;
    auto text = files::read(full, kMaxAnimationFile, &why);
    if (!text) {
        error = shownName + ": " + why;
        return false;
    }
    return Assets::parseJsonText(*text, shownName, out, error);
}

// Reports each key outside `allowed`, so a misspelt optional key is an error instead of a setting
// silently left at its default.
void rejectUnknownKeys(const Json& j, std::initializer_list<const char*> allowed,
                       const std::string& where, const Errors& errors) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) errors.add(where, "unknown key \"" + it.key() + "\"");
    }
}

}  // namespace animdata

// ---------------------------------------------------------------------------------------------
// Sampling.

std::size_t AnimTrack::keyAt(double t) const {
    // upper_bound finds the first key later than `t`, and the key before it is the one in force.
    // With keys at 0, 0.5 and 1, t = 0.5 finds index 2 and gives 1, so a key counts from its exact
    // time on. A time before the first key gives 0.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](double v, const AnimKey& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin() - 1);
}

// Needs at least one key. The value is held before the first key, after the last one, and between
// keys on a step track. Otherwise it is blended: with 10 at 1 s and 20 at 3 s, t = 1.5 gives u =
// 0.25 and the value 12.5.
void AnimTrack::sample(double t, float out[4]) const {
    const std::size_t i = keyAt(t);
    const AnimKey& a = keys[i];
    for (int c = 0; c < 4; ++c) out[c] = a.v[c];
    // `t <= a.time` also covers a time before the first key, where `u` would come out negative and
    // push the value backwards past the first one.
    if (!linear || i + 1 >= keys.size() || t <= a.time) return;
    const AnimKey& b = keys[i + 1];
    const double span = b.time - a.time;
    // Keys read from a file have a positive span; the test keeps a track filled in some other way
    // from dividing by zero.
    const float u = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
    for (int c = 0; c < 4; ++c) out[c] = a.v[c] + (b.v[c] - a.v[c]) * u;
}

// ---------------------------------------------------------------------------------------------
// Reading.

namespace {

using animdata::Errors;
using animdata::join;

// The colour codec asks for a load context, but a key has no scene objects to refer to. This one
// answers an object lookup with an error.
class NoReferences final : public LoadContext {
  public:
    GameObject* resolveObject(const Json&, std::string& err) override {
        err = "object references cannot be animated";
        return nullptr;
    }
};

// The texts carry their article because they are placed straight into "expected ..., got ..."
// messages.
const char* kindName(AnimValueKind k) {
    switch (k) {
        case AnimValueKind::Bool:
            return "a boolean";
        case AnimValueKind::Number:
            return "a number";
        case AnimValueKind::Vector2:
            return "an array of 2 numbers";
        case AnimValueKind::Vector3:
            return "an array of 3 numbers";
        case AnimValueKind::Color:
            return "a colour";
        case AnimValueKind::String:
            return "a string";
    }
    return "a value";
}

// The value kind a generic field track holds, from its first value.
bool inferKind(const Json& v, AnimValueKind& kind) {
    // Each successful return sets `kind` and then yields true through the comma operator; on
    // failure `kind` is left as it was.
    if (v.is_boolean()) return kind = AnimValueKind::Bool, true;
    if (v.is_string()) return kind = AnimValueKind::String, true;
    if (v.is_number()) return kind = AnimValueKind::Number, true;
    // An empty array passes all_of but matches none of the sizes, so it is refused. Four numbers
    // are taken as a colour.
    if (v.is_array() &&
        std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); })) {
        if (v.size() == 2) return kind = AnimValueKind::Vector2, true;
        if (v.size() == 3) return kind = AnimValueKind::Vector3, true;
        if (v.size() == 4) return kind = AnimValueKind::Color, true;
    }
    return false;
}

// Fills the part of `key` that belongs to `kind`: numbers go into `v` from the front, a string
// only into `s`. A failure can leave some components already written, so the caller must drop the
// key, as readTrack does.
bool readValue(const Json& v, AnimValueKind kind, AnimKey& key, std::string& err) {
    auto expected = [&] {
        err = std::string("expected ") + kindName(kind) + ", got " +
              (v.is_array() ? "an array of " + std::to_string(v.size()) : jsonKindName(v));
        return false;
    };
    switch (kind) {
        case AnimValueKind::Bool:
            if (!v.is_boolean()) return expected();
            key.b = v.get<bool>();
            // The boolean is mirrored as 1 or 0 because sample() copies only `v`.
            key.v[0] = key.b ? 1.0f : 0.0f;
            return true;
        case AnimValueKind::String:
            if (!v.is_string()) return expected();
            key.s = v.get<std::string>();
            return true;
        case AnimValueKind::Number:
            if (!v.is_number()) return expected();
            key.v[0] = v.get<float>();
            return true;
        case AnimValueKind::Vector2:
        case AnimValueKind::Vector3: {
            const int n = kind == AnimValueKind::Vector2 ? 2 : 3;
            if (!v.is_array() || static_cast<int>(v.size()) != n) return expected();
            for (int c = 0; c < n; ++c) {
                if (!v[static_cast<std::size_t>(c)].is_number()) return expected();
                key.v[c] = v[static_cast<std::size_t>(c)].get<float>();
            }
            return true;
        }
        // The colour codec decides which forms are accepted and writes its own error text. Four
        // plain numbers chosen by inferKind also come through here.
        case AnimValueKind::Color: {
            Color c;
            NoReferences ctx;
            if (!Codec<Color>::load(c, v, ctx, err)) return false;
            key.v[0] = c.r, key.v[1] = c.g, key.v[2] = c.b, key.v[3] = c.a;
            return true;
        }
    }
    return false;
}

// Zero and the upper limit are both accepted. `out` is written before the range test, so its value
// means nothing when this returns false.
bool readTime(const Json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return out >= 0 && out <= kMaxClipLength;
}

struct TrackRead {
    AnimTrack track;
    bool ok = true;
};

// One track; returns false when it is unusable (the reasons are in `errors`).
bool readTrack(const Json& j, float sampleRate, const std::string& where, const Errors& errors,
               AnimTrack& t) {
    if (!j.is_object()) {
        errors.add(where, "expected an object, got " + jsonKindName(j));
        return false;
    }
    animdata::rejectUnknownKeys(
        j, {"property", "path", "component", "field", "interpolation", "keys", "frames"}, where,
        errors);
    // Counted after the key check, so an unknown key alone does not make the track unusable. The
    // clip is still refused, because fromJson counts from before its first check.
    const std::size_t before = errors.lines.size();
    t.where = where;

    auto prop = j.find("property");
    if (prop == j.end() || !prop->is_string()) {
        errors.add(where,
                   "needs a \"property\" (sprite, color, active, enabled, position, "
                   "scale, rotation or field)");
        return false;
    }
    const std::string p = prop->get<std::string>();
    bool wantsComponent = false, defaultLinear = false;
    // Shorthand for a field track: "sprite" and "color" name the field as well as the property.
    // The renderer is only a preset, so a "component" key may replace it, while "field" is refused
    // further down.
    if (p == "sprite" || p == "color") {
        t.property = AnimProperty::Field;
        t.component = "SpriteRenderer";
        t.field = p;
        t.kind = p == "sprite" ? AnimValueKind::String : AnimValueKind::Color;
        wantsComponent = true;
        defaultLinear = p == "color";
    } else if (p == "active") {
        t.property = AnimProperty::Active;
        t.kind = AnimValueKind::Bool;
    } else if (p == "enabled") {
        t.property = AnimProperty::Enabled;
        t.kind = AnimValueKind::Bool;
        wantsComponent = true;
    } else if (p == "position" || p == "scale") {
        t.property = p == "position" ? AnimProperty::Position : AnimProperty::Scale;
        t.kind = AnimValueKind::Vector3;  // 2 or 3 numbers, settled by the first key
        defaultLinear = true;
    } else if (p == "rotation") {
        t.property = AnimProperty::Rotation;
        t.kind = AnimValueKind::Number;
        defaultLinear = true;
    } else if (p == "field") {
        // The value kind stays open here and is inferred from the first value. Such a track steps
        // between keys unless the file asks for "linear".
        t.property = AnimProperty::Field;
        wantsComponent = true;
    } else {
        errors.add(where, "unknown property \"" + p +
                              "\" (expected sprite, color, active, enabled, position, scale, "
                              "rotation or field)");
        return false;
    }

    if (auto it = j.find("path"); it != j.end()) {
        if (!it->is_string())
            errors.add(where, "path: expected a string, got " + jsonKindName(*it));
        else
            t.path = it->get<std::string>();
    }
    // From here to the values, mistakes are recorded without returning, so the keys are still read
    // and their errors show up in the same report.
    if (auto it = j.find("component"); it != j.end()) {
        if (!wantsComponent)
            errors.add(where, "\"" + p + "\" takes no component");
        else if (!it->is_string())
            errors.add(where, "component: expected a class name, got " + jsonKindName(*it));
        else
            t.component = it->get<std::string>();
    } else if (wantsComponent && t.component.empty()) {
        errors.add(where, "\"" + p + "\" needs a \"component\"");
    }
    if (auto it = j.find("field"); it != j.end()) {
        if (p != "field")
            errors.add(where, "\"" + p + "\" takes no field");
        else if (!it->is_string())
            errors.add(where, "field: expected a field name, got " + jsonKindName(*it));
        else
            t.field = it->get<std::string>();
    } else if (p == "field") {
        errors.add(where, "\"field\" needs the field's name in \"field\"");
    }
    // Class and field names are looked up while reading, so a wrong name is reported with its
    // place in the file instead of turning up during playback. The presets for "sprite" and
    // "color" go through the same lookup.
    if (!t.component.empty()) {
        const ClassInfo* cls = findClass(t.component);
        if (!cls)
            errors.add(where, "unknown component \"" + t.component + "\"");
        else if (!t.field.empty() && !cls->findField(t.field))
            errors.add(where, t.component + " has no field \"" + t.field + "\"");
    }

    // The values: [time, value] pairs, or frames one sample apart.
    auto keys = j.find("keys");
    auto frames = j.find("frames");
    // The two tests are equal when both lists are present or both are absent, and either case is
    // an error.
    if ((keys == j.end()) == (frames == j.end())) {
        errors.add(where, "needs either \"keys\" ([[time, value], ...]) or \"frames\"");
        return false;
    }
    const bool byFrames = frames != j.end();
    const Json& list = byFrames ? *frames : *keys;
    const std::string listName = byFrames ? "frames" : "keys";
    if (!list.is_array() || list.empty()) {
        errors.add(where, listName + ": expected a non-empty array");
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = join(where, listName + "[" + std::to_string(i) + "]");
        AnimKey key;
        const Json* value = &list[i];
        if (byFrames) {
            // At a sample rate of 12, frame 3 falls at 3 / 12 = 0.25 s. Times rise with the index,
            // so they meet the order rule below.
            key.time = static_cast<double>(i) / sampleRate;
        } else {
            const Json& pair = list[i];
            if (!pair.is_array() || pair.size() != 2) {
                errors.add(at, "expected [time, value]");
                // Each `continue` in this loop follows a recorded error. A skipped key therefore
                // fails the whole track at the end, and a track that passes has as many keys as
                // its list has entries.
                continue;
            }
            if (!readTime(pair[0], key.time)) {
                errors.add(at, "time: expected a number of seconds from 0, got " + pair[0].dump());
                continue;
            }
            value = &pair[1];
        }
        // The first entry settles the kind for the whole track. If a position starts with [1, 2],
        // a later [1, 2, 3] is an error, not a third component added halfway.
        if (i == 0) {
            if (p == "field" && !inferKind(*value, t.kind)) {
                errors.add(at,
                           "expected a boolean, a number, a string or an array of 2 to 4 "
                           "numbers, got " +
                               value->dump());
                continue;
            }
            if ((p == "position" || p == "scale") && value->is_array() && value->size() == 2)
                t.kind = AnimValueKind::Vector2;
        }
        std::string why;
        if (!readValue(*value, t.kind, key, why)) {
            errors.add(at, why);
            continue;
        }
        // Equal times are refused as well: keyAt() needs sorted keys, and sample() divides by the
        // gap between two neighbours.
        if (!t.keys.empty() && key.time <= t.keys.back().time) {
            errors.add(at, "times must increase from key to key");
            continue;
        }
        t.keys.push_back(std::move(key));
    }

    t.linear = defaultLinear;
    if (auto it = j.find("interpolation"); it != j.end()) {
        // A value that is not a string becomes an empty mode, which matches neither name and ends
        // in the error below.
        const std::string mode = it->is_string() ? it->get<std::string>() : std::string();
        if (mode == "step") {
            t.linear = false;
        } else if (mode == "linear") {
            // Booleans and strings have no value between two keys. The test waits until the keys
            // are read because the kind of a "field" track is not known earlier.
            if (t.kind == AnimValueKind::Bool || t.kind == AnimValueKind::String)
                errors.add(where, std::string("interpolation: ") + kindName(t.kind) +
                                      " value cannot be interpolated; use \"step\"");
            t.linear = true;
        } else {
            errors.add(where, "interpolation: expected \"step\" or \"linear\", got " + it->dump());
        }
    }
    // True only if nothing was reported since `before`. This is what lets fromJson call
    // `keys.back()` on the tracks it keeps.
    return errors.lines.size() == before;
}

bool readEvent(const Json& j, const std::string& where, const Errors& errors, AnimEvent& e) {
    if (!j.is_object()) {
        errors.add(where, "expected an object, got " + jsonKindName(j));
        return false;
    }
    animdata::rejectUnknownKeys(j, {"time", "function", "float", "int", "string"}, where, errors);
    const std::size_t before = errors.lines.size();
    auto time = j.find("time");
    if (time == j.end() || !readTime(*time, e.time))
        errors.add(where, "time: expected a number of seconds from 0");
    auto fn = j.find("function");
    if (fn == j.end() || !fn->is_string() || fn->get<std::string>().empty())
        errors.add(where, "function: expected the name of an operation");
    else
        e.function = fn->get<std::string>();
    // Counts the argument keys that are present, even those with a wrong type. Each valid one
    // overwrites `e.arg`, so two of them would leave only the later one; the count turns that into
    // an error.
    int args = 0;
    if (auto it = j.find("float"); it != j.end()) {
        ++args;
        if (!it->is_number())
            errors.add(where, "float: expected a number, got " + jsonKindName(*it));
        else
            e.arg = OpArg::ofFloat(it->get<float>());
    }
    if (auto it = j.find("int"); it != j.end()) {
        ++args;
        // The range is tested as long long before narrowing to int: 3000000000 is above 2147483647
        // and is reported instead of wrapping to another number.
        if (!it->is_number_integer() || it->get<long long>() < std::numeric_limits<int>::min() ||
            it->get<long long>() > std::numeric_limits<int>::max())
            errors.add(where, "int: expected a whole number, got " + it->dump());
        else
            e.arg = OpArg::ofInt(it->get<int>());
    }
    if (auto it = j.find("string"); it != j.end()) {
        ++args;
        if (!it->is_string())
            errors.add(where, "string: expected a string, got " + jsonKindName(*it));
        else
            e.arg = OpArg::ofString(it->get<std::string>());
    }
    if (args > 1) errors.add(where, "an event takes at most one argument (float, int or string)");
    return errors.lines.size() == before;
}

}  // namespace

// Adds its errors to `lines`, which may already hold some from the caller; only lines added during
// this call make it return null. `where` is the clip's place within the file and prefixes each
// message.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, const std::string& file,
                                                       const std::string& where,
                                                       std::vector<std::string>& lines) {
    const Errors errors{file, lines};
    const std::size_t before = lines.size();
    if (!j.is_object()) {
        errors.add(where, "a clip must be an object, got " + jsonKindName(j));
        return nullptr;
    }
    animdata::rejectUnknownKeys(j, {"length", "loop", "sampleRate", "tracks", "events"}, where,
                                errors);
    auto clip = std::make_shared<AnimationClip>();
    clip->file = file;
    if (auto it = j.find("loop"); it != j.end()) {
        if (it->is_boolean())
            clip->loop = it->get<bool>();
        else
            errors.add(join(where, "loop"), "expected a boolean, got " + jsonKindName(*it));
    }
    // Read before the tracks, because frame times are computed from it. It must be above 0, since
    // frame times and the implied length divide by it. A bad value leaves the default in place, so
    // the tracks can still be read and checked.
    if (auto it = j.find("sampleRate"); it != j.end()) {
        if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 1000)
            clip->sampleRate = it->get<float>();
        else
            errors.add(join(where, "sampleRate"),
                       "expected frames per second above 0 (at most 1000), got " + it->dump());
    }
    bool explicitLength = false;
    if (auto it = j.find("length"); it != j.end()) {
        if (it->is_number() && it->get<double>() >= kMinClipLength &&
            it->get<double>() <= kMaxClipLength) {
            clip->length = it->get<double>();
            explicitLength = true;
        } else {
            errors.add(join(where, "length"),
                       "expected seconds from 0.001 to 86400, got " + it->dump());
        }
    }
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) {
            errors.add(join(where, "tracks"), "expected an array, got " + jsonKindName(*it));
        } else {
            // Unusable tracks are left out, which can shift the positions in `clip->tracks`. Later
            // messages therefore use the place stored in the track, not its index.
            for (std::size_t i = 0; i < it->size(); ++i) {
                AnimTrack t;
                if (readTrack((*it)[i], clip->sampleRate,
                              join(where, "tracks[" + std::to_string(i) + "]"), errors, t))
                    clip->tracks.push_back(std::move(t));
            }
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) {
            errors.add(join(where, "events"), "expected an array, got " + jsonKindName(*it));
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                AnimEvent e;
                if (readEvent((*it)[i], join(where, "events[" + std::to_string(i) + "]"), errors,
                              e))
                    clip->events.push_back(std::move(e));
            }
        }
    }
    // A stable sort keeps events with the same time in file order. The original indices are lost
    // here, so the length check below names an event by its function.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });

    // Without a stated length a clip lasts until its last key has been shown for one sample (so
    // the last sprite frame gets its full frame time), or until its last event.
    if (!explicitLength) {
        // Four frames at 10 per second have their last key at 0.3 s, so the clip lasts 0.4 s; an
        // event at 0.6 s stretches it to 0.6 s. With no tracks and no event later than 0, the
        // length is one sample, never zero.
        double end = 0;
        for (const AnimTrack& t : clip->tracks)
            end = std::max(end, t.keys.back().time + 1.0 / clip->sampleRate);
        for (const AnimEvent& e : clip->events) end = std::max(end, e.time);
        clip->length = end > 0 ? end : 1.0 / clip->sampleRate;
    } else {
        // A key or event exactly at the end is allowed. The small margin absorbs rounding, as a
        // frame time found by division can land a hair above the length written in the file.
        for (const AnimTrack& t : clip->tracks)
            if (t.keys.back().time > clip->length + 1e-9)
                errors.add(t.where, "a key at " + std::to_string(t.keys.back().time) +
                                        " s is past the clip's length");
        for (std::size_t i = 0; i < clip->events.size(); ++i)
            if (clip->events[i].time > clip->length + 1e-9)
                errors.add(join(where, "events"), "the event \"" + clip->events[i].function +
                                                      "\" is past the clip's length");
    }
    if (lines.size() != before) return nullptr;
    return clip;
}

namespace {
// Clips and error texts by resource path. A path is in at most one of the maps, because load()
// adds to either only after missing in both.
struct ClipCache {
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> loaded;
    std::map<std::string, std::string, std::less<>> failed;
};
ClipCache& clipCache() {
    // Created on first use and not deleted, so the cache stays usable while other static objects
    // are destroyed at exit.
    static auto* c = new ClipCache();
    return *c;
}
}  // namespace

// On success `error` is left untouched, so callers should test the returned pointer, not the text.
// The clip is shared: every caller asking for the same path gets the same object until the cache
// is cleared.
std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& path,
                                                         std::string& error) {
    ClipCache& c = clipCache();
    if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second;
    // A failed path returns its stored message without touching the disk, so a clip requested
    // every frame is not read and parsed each time. A corrected file is noticed only after
    // clearCache().
    if (auto it = c.failed.find(path); it != c.failed.end()) {
        error = it->second;
        return nullptr;
    }
    Json doc;
    std::string shown;
    if (!animdata::readJsonFile(path, ".clip.json", doc, shown, error)) {
        c.failed[path] = error;
        return nullptr;
    }
    std::vector<std::string> lines;
    auto clip = fromJson(doc, shown, "", lines);
    if (!clip) {
        error.clear();
        // Joins the lines with a newline between them and none at the end, so the whole report
        // travels as one string.
        for (const std::string& l : lines) error += (error.empty() ? "" : "\n") + l;
        c.failed[path] = error;
        return nullptr;
    }
    // The name is set while the clip can still be changed; the cache and the callers hold it as
    // const.
    clip->name = path;
    c.loaded[path] = clip;
    return clip;
}

// Clips already handed out live on through their shared pointers. The next load of a path reads
// the file again and makes a new object, so old and new versions can exist side by side.
void AnimationClip::clearCache() {
    clipCache().loaded.clear();
    clipCache().failed.clear();
}

}  // namespace md
