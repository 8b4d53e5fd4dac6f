// Gameplay shows things on the HUD through ui/Hud.h only: no game file outside src/ui/ reaches
// into UIController's widgets. The check reads the sources, so a new write fails here at once.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace md {
namespace {

namespace fs = std::filesystem;

// The ways a file could reach the HUD's widgets: through the instance (taking the handle whole
// is allowed), through a pointer, reference or member pointer of the controller, or through a
// kept handle.
const std::regex& widgetReach() {
    static const std::regex re(
        R"(UIController::instance\s*(->|\.|\)|,)|UIController\s*(::)?\s*[*&]|uiScript\s*(->|\.get\b))");
    return re;
}

// "line N: text" for every line of `source` that reaches a widget.
std::vector<std::string> widgetWrites(const std::string& source) {
    std::vector<std::string> found;
    std::size_t start = 0;
    for (int line = 1; start <= source.size(); ++line) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        const std::string text = source.substr(start, end - start);
        if (std::regex_search(text, widgetReach()))
            found.push_back("line " + std::to_string(line) + ": " + text);
        start = end + 1;
    }
    return found;
}

TEST(HudBoundary, TheCheckSeesEveryWayToAWidget) {
    const char* reaching[] = {
        "UIController::instance->gems->text = \"x3\";",
        "if (UIController* ui = UIController::instance.get()) setText(ui->coins, s);",
        "UIController& ui = *found;",
        "SetActive(UIController::instance->partsUI, true);",
        "if (UIController* ui = uiScript.get()) ui->NoAdWarning();",
        "uiScript->deathScreen->SetActive(true);",
        "Vec2 stickDirection(Ref<Joystick> UIController::*which) {",
    };
    for (const char* line : reaching) EXPECT_EQ(widgetWrites(line).size(), 1u) << line;
    const char* allowed[] = {
        "uiScript = UIController::instance;",
        "Hud::get().showGems(currentGems);",
        "Hud::of(uiScript).NoAdWarning();",
        "Ref<UIController> uiScript;",
        "class UIController;",
    };
    for (const char* line : allowed) EXPECT_TRUE(widgetWrites(line).empty()) << line;
}

TEST(HudBoundary, NoGameFileOutsideTheUiWritesAHudWidget) {
    const fs::path src = fs::path(MD_TEST_DIR) / ".." / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), src);
        const std::string top = rel.begin()->string();
        if (top == "ui" || top == "engine") continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path());
        const std::string source((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        ++files;
        for (const std::string& hit : widgetWrites(source))
            ADD_FAILURE() << "src/" << rel.string() << " " << hit
                          << "\n  show it through ui/Hud.h instead";
    }
    EXPECT_GT(files, 50) << "the game's sources were not found under " << src;
}

}  // namespace
}  // namespace md
