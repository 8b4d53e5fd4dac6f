#pragma once
// The facts many behaviours share, kept in one place: the physics layers the code names, the
// sets of layers a move or a state switches together, and the scenes the code knows by name.
// Which object sits on which layer is scene and template data; what is here is which pairs the
// game turns on and off.
#include <string_view>

namespace md::rules {

// ---- physics layers ----

inline constexpr int kPlayerLayer = 6;
// The enemies' bullets fly on their own layer and pass one another.
inline constexpr int kEnemyBulletLayer = 8;
// Player bullets neither meet each other nor the player.
inline constexpr int kPlayerBulletLayer = 12;
// Pickups lie on a layer of their own that meets only the player: bullets fly over them and
// nothing else is stopped or pushed by them.
inline constexpr int kPickupLayer = 14;

// Puddles lie on a layer of their own that bullets, the player's and the enemies', fly over.
inline constexpr int kPuddleLayer = 4;

// A gun enemy's sight box lies on a layer of its own that meets only the walls' layer (0): shots
// and the player pass through it, and only the walls it overlaps matter.
inline constexpr int kSightLayer = 21;
inline constexpr int kWallLayer = 0;

struct LayerPair {
    int a, b;
};

// Whatever the last scene ignored, this pair collides again at every scene start.
inline constexpr LayerPair kSceneStartPair{8, 7};
// Collides again when the camp starts.
inline constexpr LayerPair kCampPair{8, 15};
// Collides only where a companion defends (defense scenes with a companion).
inline constexpr LayerPair kDefendingCompanionPair{19, 8};

// Layers the player passes while dashing; burrowing and spinning pass the burrow layers too.
inline constexpr int kDashLayers[] = {8, 9, 16, 15, 17};
inline constexpr int kBurrowLayers[] = {3, 20};
// Layers whose contacts with the player a new avatar turns back on, and the ones an invincible
// player passes through (enemy bodies and their attacks).
inline constexpr int kAvatarStartLayers[] = {8, 9};
inline constexpr int kInvincibleLayers[] = {9, 15};
// Layers that stop meeting the player once it has entered a level exit.
inline constexpr int kExitStoppedLayers[] = {9, 8, 10};
// A mini boss's own layer; a dash takes it through the first set, its invincibility through
// the second, and the delayed call after a dash restores the third.
inline constexpr int kMiniBossLayer = 17;
inline constexpr int kMiniBossDashLayers[] = {8, 7, 16, 15};
inline constexpr int kMiniBossInvincibleLayers[] = {7, 15};
inline constexpr int kMiniBossCollideAgainLayers[] = {8, 7, 16, 12, 15};

// Companions walk on a layer of their own. They pass through the player, the pickups and one
// another, and the player's shots (their own among them) fly through them. A jump takes the
// layer over the second set for as long as it lasts: enemy shots and bosses, player shots, and
// layers 7, 15 and 16.
inline constexpr int kCompanionLayer = 18;
inline constexpr int kCompanionPassLayers[] = {6, 12, 14, 18};
inline constexpr int kCompanionJumpLayers[] = {8, 7, 16, 12, 15};
// A companion's detection circle senses only what it may target: enemies (0), bosses (9) and
// mini bosses (17). Never the enemies' bullets (8): a bullet ends on whatever it touches, and
// the circle would swallow every shot fired near the companion.
inline constexpr int kCompanionSenseLayer = 21;
inline constexpr int kCompanionSensedLayers[] = {0, 9, 17};

// ---- scenes known by name ----

inline constexpr const char* kTitleScene = "Title Scene";
inline constexpr const char* kCampScene = "0";
inline constexpr const char* kFirstCutscene = "Cutscene1";
inline constexpr const char* kTutorialScene = "Tutorial";

inline bool isTitle(std::string_view scene) {
    return scene == kTitleScene;
}
// The camp starts every run; a level whose next level is the camp is the last of the run.
inline bool isCamp(std::string_view scene) {
    return scene == kCampScene;
}
inline bool isTutorial(std::string_view scene) {
    return scene == kTutorialScene;
}
// A scene of the run proper, where the per-frame HUD steps run: not the camp, the tutorial or
// the title.
inline bool isTimedScene(std::string_view scene) {
    return !isCamp(scene) && !isTutorial(scene) && !isTitle(scene);
}

// The run timer keeps its clock in the camp and in scenes whose name carries this mark (the
// raids and the defenses).
inline constexpr std::string_view kRaidNameMark = "Raid";

// Character indices, shared by the profile's per-character lists.
inline constexpr int kBunny = 0, kMole = 1, kRaccoon = 2, kCaptain = 3, kFox = 4;

}  // namespace md::rules
