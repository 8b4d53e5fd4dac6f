// Scene data that cannot give a playable scene fails to load, naming the object and the field,
// and every scene and template that ships loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/SceneLoader.h"
#include "support/GameTest.h"

namespace md {
namespace {

namespace fs = std::filesystem;

// Feeds the scene loader small JSON scenes and checks its error text word for word, then loads
// every JSON file under the asset root's scenes and templates folders. player() and session() each
// return one object as text; the table test joins them into an objects array for
// SceneBuilder::buildSceneFromText. Scenes come back as raw root pointers, and the tests delete
// them with SceneBuilder::deleteTree after each load. The table test switches to the run/assets
// test data first, while the other one reads whatever root the fixture provides.
class SceneDataTest : public test::GameTest {};

// A player with everything it needs; each case takes one piece away or adds a session.
std::string player(const std::string& without = "") {
    std::string fields;
    // The match runs over the whole entry, key and value alike, so the argument has to occur in
    // just the one entry to drop: "theRB" removes one, "the" would remove two. The check for an
    // empty argument is needed because find("") succeeds at position 0, which would drop every
    // field.
    for (const char* f :
         {R"("theRB": ".")", R"("theBody": "Body")", R"("gunArm": "Arm")", R"("mainCam": "Cam")"})
        if (without.empty() || std::string(f).find(without) == std::string::npos)
            fields += std::string(fields.empty() ? "" : ", ") + f;
    // Body, Arm and Cam stay in the scene whichever field is dropped, so the loader complains of
    // the reference that was not given and not of an object it cannot find. At least one field
    // must remain, since the comma after the type is fixed.
    return R"({"name": "Player", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                {"type": "PlayerController", )" +
           fields +
           R"(}], "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]},
                {"name": "Arm"}, {"name": "Cam"}]})";
}

std::string session(const std::string& fields) {
    // The fields go in as raw JSON after the type, and the comma is added only when there are
    // some, so session("") is still valid text. Start and End exist in every session for the cases
    // to refer to by name.
    return R"({"name": "Session", "components": [{"type": "LevelManager")" +
           (fields.empty() ? "" : ", " + fields) +
           R"(}], "children": [{"name": "Start"}, {"name": "End"}]})";
}

TEST_F(SceneDataTest, ASceneThatCannotWorkFailsToLoadWithTheLoadersMessage) {
    useTestAssets("run/assets");
    struct Case {
        std::string objects;
        std::string error;  // empty: the scene loads
    };
    const std::string start = R"("startPoint": "Start")";
    const Case cases[] = {
        {player() + ", " + session(start), ""},
        {session(R"("randomStartPoint": ["Start"])"), ""},
        {session(R"("randomEndPoint": ["End"], "levelExit": {"template": "Exit"})"), ""},
        {session(R"("isTitle": true)"), ""},
        // No player: a spawn whose avatar template was reduced to {} or is not given.
        {R"({"name": "Spawn", "components": [{"type": "PlayerSpawn", "player": {"template": "Empty"}}]})",
         "scene.json: /Spawn: PlayerSpawn.player: template \"Empty\" carries no PlayerController"},
        {R"({"name": "Spawn", "components": [{"type": "PlayerSpawn"}]})",
         "scene.json: /Spawn: PlayerSpawn.player: required, but not given"},
        // No way on.
        {session(""),
         "scene.json: /Session: LevelManager: needs a start point (startPoint or randomStartPoint) "
         "or end points (randomEndPoint): a scene without them has no place for the player and "
         "no way on"},
        {session(R"("randomEndPoint": ["End"])"),
         "scene.json: /Session: LevelManager: randomEndPoint needs levelExit, the exit placed at "
         "one of them"},
        {session(
             R"("isTitle": true, "randomEndPoint": ["End"], "levelExit": {"template": "Exit"})"),
         "scene.json: /Session: LevelManager: randomEndPoint: the title scene has no player, so "
         "it has no end points"},
        {session(R"("randomStartPoint": ["Start", null])"),
         "scene.json: /Session: LevelManager: randomStartPoint: every entry must be a point"},
        // A player without the parts it moves, aims and is seen with.
        {player("theRB"), "scene.json: /Player: PlayerController.theRB: required, but not given"},
        {player("theBody"),
         "scene.json: /Player: PlayerController.theBody: required, but not given"},
        {player("gunArm"), "scene.json: /Player: PlayerController.gunArm: required, but not given"},
        {player("mainCam"),
         "scene.json: /Player: PlayerController.mainCam: required, but not given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        std::vector<GameObject*> roots;
        std::string errors;
        // "scene.json" is only the name given to this text; it returns as the prefix of each
        // expected message.
        const bool ok = SceneBuilder::buildSceneFromText(R"({"objects": [)" + c.objects + "]}",
                                                         "scene.json", roots, errors);
        EXPECT_EQ(ok, c.error.empty()) << errors;
        // Equality works both ways: a scene that loads must leave the error text empty, and a
        // failing one must give this message and nothing more.
        EXPECT_EQ(errors, c.error);
        // Whatever roots came back are deleted whether the load succeeded or not, so that no case
        // leaves objects behind for the next.
        for (GameObject* r : roots) SceneBuilder::deleteTree(r);
    }
}

TEST_F(SceneDataTest, EveryShippedSceneAndTemplateLoads) {
    const fs::path root = Assets::root();
    int scenes = 0, templates = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "scenes")) {
        if (e.path().extension() != ".json") continue;
        // The loader takes a name relative to the folder and without its extension:
        // scenes/a/b.json is asked for as a/b.
        std::string name =
            e.path().lexically_relative(root / "scenes").replace_extension().string();
        SCOPED_TRACE(name);
        std::vector<GameObject*> roots;
        std::string errors;
        EXPECT_TRUE(SceneBuilder::buildScene(name, roots, errors)) << errors;
        for (GameObject* r : roots) SceneBuilder::deleteTree(r);
        ++scenes;
    }
    for (const auto& e : fs::recursive_directory_iterator(root / "templates")) {
        if (e.path().extension() != ".json") continue;
        std::string path =
            e.path().lexically_relative(root / "templates").replace_extension().string();
        std::string error;
        EXPECT_NE(Resources::LoadOrError(path, error), nullptr) << error;
        ++templates;
    }
    // Without these floors an empty folder would pass, since neither loop would then check
    // anything. Files that fail to load are counted too, because EXPECT does not stop the loop.
    EXPECT_GT(scenes, 20);
    EXPECT_GT(templates, 100);
}

}  // namespace
}  // namespace md
