#pragma once
// One animation as data: how long it runs, whether it loops, the properties it keys (sprite
// frames, colours, active flags, local position/scale/rotation, component enabled flags, other
// reflected fields) and the events it fires at given times. Clips are shared, read-only data;
// everything that changes while one plays lives in the Animator. The file format is described in
// docs/animation.md.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace md {

enum class AnimProperty { Field, Active, Enabled, Position, Scale, Rotation };
enum class AnimValueKind { Bool, Number, Vector2, Vector3, Color, String };

struct AnimKey {
    double time = 0;
    float v[4] = {0, 0, 0, 0};  // Number: v[0]; Vector2/3 and Color: the components
    bool b = false;
    std::string s;
};

struct AnimTrack {
    std::string where;  // "tracks[2]", for messages
    std::string path;   // child path from the animator's object ("Arm/Flash"); empty: the object
    AnimProperty property = AnimProperty::Field;
    std::string component;  // class name for Field and Enabled
    std::string field;      // Field: the reflected field's name
    AnimValueKind kind = AnimValueKind::Number;
    bool linear = false;
    std::vector<AnimKey> keys;  // ascending times

    // The key in force at time t (the first key before it starts).
    std::size_t keyAt(double t) const;
    // The value at t, interpolated between keys when the track is linear.
    void sample(double t, float out[4]) const;
};

struct AnimEvent {
    double time = 0;
    std::string function;
    OpArg arg;
};

struct AnimationClip {
    std::string name;  // resource path, or "<controller path>: <state>" for a clip written inline
    std::string file;  // the file it was read from, for messages
    double length = 0;
    bool loop = false;
    float sampleRate = 12;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // by time; equal times keep file order

    // Reads a clip. Problems are added to `errors` as "<file>: <where>: <what>" lines; the clip
    // is only usable when none were added.
    static std::shared_ptr<AnimationClip> fromJson(const Json& j, const std::string& file,
                                                   const std::string& where,
                                                   std::vector<std::string>& errors);
    // A clip file by resource path ("Guns/Pistol_Recoil" is
    // assets/animations/Guns/Pistol_Recoil.clip.json), read once per session.
    static std::shared_ptr<const AnimationClip> load(const std::string& path, std::string& error);
    static void clearCache();
};

// True for a resource path that stays below its folder ("Guns/Pistol", no "..", no leading "/").
bool isSafeAnimationPath(const std::string& path);
// The folder holding animation data: <assets>/animations.
std::string animationsFolder();

}  // namespace md
