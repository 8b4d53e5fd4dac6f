#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

using namespace md;

// A touch screen reports a handful of fingers; past the cap a new finger is ignored until one is
// lifted, so a flood of touches costs no more than a full hand.
TEST(Input, FingersHeldAtOnceAreCapped) {
    Input::reset();
    Input::beginFrame();
    for (int id = 0; id < 1000; ++id) Input::touchDown(id, {1, 1});
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    Input::touchDown(3, {5, 5});  // a finger already down moves
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    Input::touchUp(0, {1, 1});
    Input::beginFrame();
    Input::touchDown(500, {2, 2});
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_EQ(Input::touches().back().fingerId, 500);
    Input::reset();
}

TEST(InputScript, FingersDownAtOnceAreCountedInPlayOrder) {
    std::string ten;
    for (int id = 0; id < Input::kMaxTouches; ++id)
        ten += "5 touch down " + std::to_string(id) + " 1 1\n";
    const struct {
        std::string text;
        const char* error;  // nullptr: parses
    } cases[] = {
        {ten, nullptr},
        {ten + "5 touch down 3 2 2\n", nullptr},                     // down again: a move
        {ten + "6 touch up 0 1 1\n6 touch down 99 1 1\n", nullptr},  // one lifted first
        {ten + "6 touch down 99 1 1\n", "s.txt:11: more than 10 fingers down at once"},
        // Written out of order, played in order: the lift comes before the eleventh finger.
        {"7 touch down 99 1 1\n" + ten + "6 touch up 0 1 1\n", nullptr},
        {"4 touch down 99 1 1\n" + ten, "s.txt:11: more than 10 fingers down at once"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_EQ(script.parse(c.text, "s.txt", &error), c.error == nullptr) << c.text;
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
}
