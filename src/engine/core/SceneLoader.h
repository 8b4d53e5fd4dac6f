#pragma once
// Scenes and templates as data.
//
// A scene file (assets/scenes/<name>.json) is {"objects": [ ... ]}; a template file
// (assets/templates/<resource path>.json) is one object. An object is
//   {"name": "Exit", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x, y, z], "rotation": degrees, "scale": [sx, sy]},
//    "components": [{"type": "LevelExit", "enabled": true, "waitToLoad": 5, ...}],
//    "children": [ ... ]}
// or a copy of a template, with the same keys as overrides:
//   {"template": "prefabs/Enemies/Slime", "name": "Slime 2", "transform": {...},
//    "components": [{"type": "EnemyController", "health": 200}]}
// where each listed component sets fields on the copy's first component of that type (or is
// added when the copy has none). A field that refers to an object holds a path in the same file
// ("/Camp/Exit" from the top, "Arm/Gun" or "../Door" from the object itself), or
// {"template": "prefabs/..."} for a template. Comments are allowed. Objects nest at most 256
// levels deep, the trees of the templates they copy included. Once a file is read, each
// component's required fields must be set and its data checks pass (see ClassBuilder), or the
// file does not load.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace md {

namespace Assets {
// The folder holding scenes/, templates/, sprites/ ... Defaults to the source tree's assets/
// (or $MD_ASSETS_DIR).
const std::string& root();
void setRoot(std::string path);
// A second folder of scenes/ and templates/, searched before the root (empty: none). Tests keep
// scenes and templates that need test-only components beside the tests this way, while every
// other file (sprites, animations, the game's own templates) still comes from the root.
const std::string& overlay();
void setOverlay(std::string path);
// The file of a scene or template ("scenes/0.json", "templates/prefabs/Profile.json"): the
// overlay's when it has one, else the root's.
std::string find(const std::string& relative);
// "assets/scenes/0.json" style name of a file below the root, for messages.
std::string displayName(const std::string& fullPath);
// Parses an asset's JSON text (comments allowed); a syntax error names the file, line and column.
bool parseJsonText(const std::string& text, const std::string& shownName, Json& out,
                   std::string& error);
}  // namespace Assets

class SceneBuilder {
  public:
    // Reads a scene into dormant objects. On failure nothing is kept and `errors` lists every
    // problem found, one per line.
    static bool buildScene(std::string_view name, std::vector<GameObject*>& roots,
                           std::string& errors);
    // Reads scene data from text (tests, tools). `fileName` is only used in messages.
    static bool buildSceneFromText(const std::string& text, const std::string& fileName,
                                   std::vector<GameObject*>& roots, std::string& errors);
    // A dormant copy of an object tree whose references into the tree point into the copy.
    static GameObject* cloneTree(const GameObject& original);
    // Frees a dormant tree that never joined the world.
    static void deleteTree(GameObject* root);
};

namespace Resources {
// A template by resource path ("prefabs/Items/Weapon Pickups/Pistol"). Templates are read once
// and shared for the session (changes to them show in later copies). nullptr, with a log line,
// when missing or broken.
GameObject* Load(std::string_view path);
template <class T>
T* Load(std::string_view path) {
    GameObject* o = Load(path);
    return o ? o->GetComponent<T>() : nullptr;
}
// Every template below a folder ("prefabs/Items/Weapon Pickups/"), sorted by path.
std::vector<GameObject*> LoadAll(std::string_view folder);
// Like Load, with the reason instead of a log line.
GameObject* LoadOrError(std::string_view path, std::string& error);
// Registers a template built in code under a resource path (tests and tools).
void Add(std::string_view path, GameObject* dormantRoot);
// Forgets every loaded template (Engine::reset calls it).
void clear();
// Each template read so far this session (dormant roots), in path order.
void forEachLoaded(const std::function<void(GameObject*)>& fn);
}  // namespace Resources

}  // namespace md
