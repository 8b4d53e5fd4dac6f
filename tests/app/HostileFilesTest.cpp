// Broken and hostile files given to each reader: a number past a double's range, a FIFO where a
// file should be, deep nesting and sizes past what the game can hold. Each gives its reader's
// usual clear error or recovery, never an abort, a hang or a lost file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/Runner.h"
#include "app/SaveCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Bindings.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Settings.h"
#include "support/NrbfFixtures.h"

namespace md {
namespace {

namespace fs = std::filesystem;

// How to lay down one hostile file.
using Maker = std::function<void(const std::string& path)>;

Maker text(std::string content) {
    return [content](const std::string& path) { std::ofstream(path, std::ios::binary) << content; };
}
Maker fifo() {
    return [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; };
}
// A file of `bytes` zero bytes, without writing them (the readers refuse it by its size).
Maker sized(std::uintmax_t bytes) {
    return [bytes](const std::string& path) {
        std::ofstream(path, std::ios::binary).put('{');
        fs::resize_file(path, bytes);
    };
}
std::string nestedArrays(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}
// Objects inside objects, `levels` deep, as a scene's or template's object.
std::string nestedObjects(int levels, const std::string& innermost = "{\"name\": \"leaf\"}") {
    std::string s;
    for (int i = 1; i < levels; ++i) s += "{\"name\": \"n\", \"children\": [";
    s += innermost;
    for (int i = 1; i < levels; ++i) s += "]}";
    return s;
}

struct Case {
    const char* name;
    Maker make;
    const char* expected;  // part of the error
};

// Every entry below dir, with its kind and (for regular files) its bytes.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        if (e.is_fifo())
            out[rel] = "fifo";
        else if (e.is_regular_file())
            out[rel] = files::read(e.path().string(), 64u << 20).value_or("<unreadable>");
        else
            out[rel] = "other";
    }
    return out;
}

class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = (fs::temp_directory_path() /
                ("md-hostile-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::setConsoleLevel(LogLevel::Error);
        previous_ = Log::setListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
        root_ = Assets::root();
    }
    void TearDown() override {
        Assets::setRoot(root_);
        Log::setListener(previous_);
        Log::setFile("");
        Log::setConsoleLevel(LogLevel::Info);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // A fresh folder for one case.
    std::string fresh(const std::string& name) const {
        const std::string d = path(name);
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }
    bool logged(const std::string& part) const {
        for (const auto& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    std::string allErrors() const {
        std::string out;
        for (const auto& e : errors_) out += e.substr(0, 300) + "\n";
        return out;
    }
    RunOptions headless(const std::string& data) const {
        RunOptions o;
        o.scene = "CoreDemo";
        o.headless = true;
        o.frames = 2;
        o.dataDir = data;
        return o;
    }

    std::string dir_;
    std::string root_;
    std::vector<std::string> errors_;
    Log::Listener previous_;
};

// settings.json: reported, kept aside as .bad with its content, and the store starts empty.
TEST_F(HostileFiles, SettingsKeepADamagedFileAsideAndStartFromDefaults) {
    const Case cases[] = {
        {"overflow", text(R"({"volume": 1e400, "langCode": 1})"),
         "number overflow parsing '1e400'"},
        {"negative overflow", text(R"({"volume": -1e400})"), "(at volume)"},
        {"fifo", fifo(), "not a regular file (a FIFO)"},
        {"deep", text("{\"a\": " + nestedArrays(5000) + "}"), "nested deeper than"},
        {"huge", sized((1u << 20) + 1), "more than the 1048576 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        const std::string data = fresh(c.name);
        const std::string file = data + "/settings.json";
        c.make(file);
        const auto before = snapshot(data);
        Settings s(file);
        EXPECT_TRUE(logged("settings file " + file + " is damaged")) << allErrors();
        EXPECT_TRUE(logged(c.expected)) << allErrors();
        EXPECT_EQ(s.getFloat("volume", 0.25f), 0.25f);
        EXPECT_FALSE(s.hasKey("langCode"));
        s.setInt("langCode", 2);
        EXPECT_TRUE(s.save());
        // The damaged original is there, unchanged, under its .bad name.
        auto after = snapshot(data);
        ASSERT_EQ(after.count("settings.json.bad"), 1u);
        EXPECT_EQ(after["settings.json.bad"], before.at("settings.json"));
        EXPECT_EQ(Settings(file).getInt("langCode"), 2);
    }
}

// bindings.json: the same recovery inside a whole run, which goes on with the defaults.
TEST_F(HostileFiles, BindingsKeepADamagedFileAsideAndTheRunGoesOn) {
    const Case cases[] = {
        {"overflow", text(R"({"deadZone": 1e400})"),
         "number overflow parsing '1e400' (at deadZone)"},
        {"fifo", fifo(), "not a regular file (a FIFO)"},
        {"deep", text("{\"keyboard\": {\"fire\": " + nestedArrays(5000) + "}}"),
         "nested deeper than"},
        {"huge", sized((1u << 16) + 1), "allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        const std::string data = fresh(c.name);
        c.make(data + "/bindings.json");
        const auto before = snapshot(data);
        EXPECT_EQ(runGame(headless(data)), 0);
        EXPECT_TRUE(logged("the key bindings " + data + "/bindings.json is damaged"))
            << allErrors();
        EXPECT_TRUE(logged(c.expected)) << allErrors();
        auto after = snapshot(data);
        ASSERT_EQ(after.count("bindings.json.bad"), 1u);
        EXPECT_EQ(after["bindings.json.bad"], before.at("bindings.json"));
        // The defaults were written in its place and read back as they are.
        std::vector<std::string> problems;
        auto written = files::read(data + "/bindings.json", 1 << 16);
        ASSERT_TRUE(written);
        Bindings::fromJson(Json::parse(*written), &problems);
        EXPECT_TRUE(problems.empty());
    }
}

// Scenes and templates: the run ends with exit code 1 and an error naming the file, the place
// and the field; the asset folder is left exactly as it was.
TEST_F(HostileFiles, ScenesAndTemplatesFailToLoadWithTheFileLineAndField) {
    // The game's locale tables are read once per process: read them from the real assets now,
    // before the scratch asset folder stands in for them.
    Localization::shared();
    const std::string scene = "{\"objects\": [%]}";
    auto sceneWith = [&](const std::string& objects) {
        std::string s = scene;
        return text(s.replace(s.find('%'), 1, objects));
    };
    std::string chain;  // templates copying each other, 300 files deep
    const Case cases[] = {
        {"overflow", sceneWith("{\"name\": \"A\",\n \"transform\": {\"position\": [0, 1e400]}}"),
         "assets/scenes/Hostile.json: line 2, column 36: number overflow parsing '1e400' (at "
         "objects[0].transform.position[1])"},
        {"float range", sceneWith("{\"name\": \"A\", \"transform\": {\"rotation\": 1e300}}"),
         "assets/scenes/Hostile.json: /A: transform.rotation: number 1e+300 is out of range"},
        {"fifo", fifo(), "Hostile.json: not a regular file (a FIFO)"},
        {"huge", sized((16u << 20) + 1), "more than the 16777216 allowed"},
        {"deep json", sceneWith(nestedObjects(100000)),
         "assets/scenes/Hostile.json: line 1, column"},
        {"deep objects", sceneWith(nestedObjects(300)), "children nested deeper than 256 levels"},
        {"floor size", sceneWith(R"({"name": "Floor", "components": [{"type": "DemoFloor",
                      "width": 100000, "height": 100000, "frames": ["Floor_Cave_0"]}]})"),
         "assets/scenes/Hostile.json: /Floor: DemoFloor.width: expected a whole number from 1 to "
         "256, got 100000"},
        {"template overflow", sceneWith(R"({"template": "prefabs/Overflow"})"),
         "assets/templates/prefabs/Overflow.json: line 1, column 28: number overflow parsing "
         "'1e400' (at layer)"},
        {"template too deep here", sceneWith(nestedObjects(100, R"({"template": "prefabs/Deep"})")),
         "template \"prefabs/Deep\" here nests objects deeper than 256 levels"},
        {"template chain", sceneWith(R"({"template": "chain/0"})"),
         "templates copied inside each other deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        const std::string assets = fresh(std::string(c.name) + "/assets");
        fs::create_directories(assets + "/scenes");
        fs::create_directories(assets + "/templates/prefabs");
        fs::create_directories(assets + "/templates/chain");
        text("{\"name\": \"O\", \"layer\": 1e400}")(assets + "/templates/prefabs/Overflow.json");
        text(nestedObjects(200))(assets + "/templates/prefabs/Deep.json");
        for (int i = 0; i < 300; ++i)
            text("{\"name\": \"c\", \"children\": [{\"template\": \"chain/" +
                 std::to_string(i + 1) +
                 "\"}]}")(assets + "/templates/chain/" + std::to_string(i) + ".json");
        text("{\"name\": \"end\"}")(assets + "/templates/chain/300.json");
        c.make(assets + "/scenes/Hostile.json");
        const auto before = snapshot(assets);
        Assets::setRoot(assets);
        RunOptions o = headless(fresh(std::string(c.name) + "/data"));
        o.scene = "Hostile";
        EXPECT_EQ(runGame(o), 1);
        Engine::get().reset();
        Assets::setRoot(root_);
        EXPECT_TRUE(logged(c.expected)) << allErrors();
        EXPECT_LT(allErrors().size(), 4000u);
        EXPECT_EQ(snapshot(assets), before);
    }
}

// Input scripts: exit code 1 with FILE:LINE where a line names it; the script is left alone.
TEST_F(HostileFiles, InputScriptsEndTheRunWithOneClearError) {
    std::string touches;
    for (int i = 0; i < 100000; ++i) touches += "1 touch down " + std::to_string(i) + " 10 10\n";
    const Case cases[] = {
        {"overflow", text("1 mouse move 1e400 5\n"), "script.txt:1: expected: mouse move X Y"},
        {"frame", text("99999999999999999999 key w down\n"),
         "script.txt:1: expected a frame number"},
        {"finger id", text("1 touch down 99999999999 10 10\n"), "script.txt:1: expected: touch"},
        {"fingers", text(touches), "script.txt:11: more than 10 fingers down at once"},
        {"fifo", fifo(), "script.txt: not a regular file (a FIFO)"},
        {"huge", sized((8u << 20) + 1), "more than the 8388608 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        const std::string folder = fresh(c.name);
        c.make(folder + "/script.txt");
        const auto before = snapshot(folder);
        RunOptions o = headless(folder + "/data");
        o.inputFile = folder + "/script.txt";
        EXPECT_EQ(runGame(o), 1);
        ASSERT_EQ(errors_.size(), 1u) << allErrors();
        EXPECT_NE(errors_[0].find(c.expected), std::string::npos) << errors_[0];
        auto after = snapshot(folder);
        EXPECT_EQ(after.at("script.txt"), before.at("script.txt"));
    }
}

// save write: exit code 1 and one line; the profile it would have replaced is untouched.
TEST_F(HostileFiles, SaveWriteRefusesWithOneLineAndKeepsTheOldProfile) {
    const Case cases[] = {
        {"overflow", text(R"({"gems": 1e400})"), "number overflow parsing '1e400' (at gems)"},
        {"fifo", fifo(), "not a regular file (a FIFO)"},
        {"deep", text("{\"charExp\": " + nestedArrays(100000) + "}"), "nested deeper than"},
        {"huge", sized((16u << 20) + 1), "allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = fresh(c.name);
        c.make(folder + "/profile.json");
        ASSERT_TRUE(files::writeAtomic(folder + "/player.data", "old profile"));
        const auto before = snapshot(folder);
        std::ostringstream out, err;
        EXPECT_EQ(
            runSaveCommand({"write", folder + "/profile.json", folder + "/player.data"}, out, err),
            1);
        EXPECT_TRUE(out.str().empty());
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
        EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
        EXPECT_EQ(snapshot(folder), before);
    }
}

}  // namespace
}  // namespace md
