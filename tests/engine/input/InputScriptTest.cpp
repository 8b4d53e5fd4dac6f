// The input script takes only the key and pad names that real input produces, so that a typo
// stops the run with its line instead of pressing nothing.
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/input/KeyNames.h"

namespace md {
namespace {

TEST(InputScript, UnknownKeyAndPadNamesAreRefusedWithTheirLine) {
    struct Case {
        const char* line;
        const char* error;  // after "run.input:2: "; empty when the line is taken
    };
    const Case cases[] = {
        {"key w down", ""},
        {"key left_shift down", ""},
        {"key space up", ""},
        {"key f12 down", ""},
        {"key 1 down", ""},
        {"key escape down", ""},
        {"pad button a down", ""},
        {"pad button dpup up", ""},
        {"pad axis righttrigger 1", ""},
        {"pad axis leftx -0.5", ""},
        {"key not_a_key down", "unknown key \"not_a_key\""},
        {"key W down", "unknown key \"W\""},
        {"key Left_Shift down", "unknown key \"Left_Shift\""},
        {"key left shift down", "expected: key NAME down|up"},
        {"pad button nosuch down", "unknown pad button \"nosuch\""},
        {"pad button A down", "unknown pad button \"A\""},
        {"pad button leftx down", "unknown pad button \"leftx\""},
        {"pad axis LEFTX 0.5", "unknown pad axis \"LEFTX\""},
        {"pad axis a 0.5", "unknown pad axis \"a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InputScript script;
        std::string error;
        const bool ok =
            script.parse(std::string("1 key w down\n3 ") + c.line + "\n", "run.input", &error);
        if (*c.error == '\0') {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(script.events().size(), 2u);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.rfind(std::string("run.input:2: ") + c.error, 0), 0u) << error;
            EXPECT_TRUE(script.events().empty());
        }
    }
}

TEST(InputScript, EveryNameThePresenterGivesAKeyIsOneTheScriptTakes) {
    // The key codes of letters, digits, the function keys and the named keys.
    const int codes[] = {'a',
                         'z',
                         '0',
                         '9',
                         ' ',
                         '\r',
                         27,
                         '\t',
                         1073741882 /* F1 */,
                         1073742049 /* left shift */,
                         1073741906 /* up */};
    for (int code : codes)
        EXPECT_TRUE(Input::isKeyName(Input::keyNameOf(code))) << Input::keyNameOf(code);
}

}  // namespace
}  // namespace md
