// One font set per locale, found at the Debian paths, with a clear message when a file is
// missing.
#include <gtest/gtest.h>

#include "engine/render/Fonts.h"
#include "support/EngineTest.h"

namespace md {
namespace {

class FontsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Fonts::reset();
    }
    void TearDown() override {
        Fonts::reset();
        test::EngineTest::TearDown();
    }
};

TEST_F(FontsTest, EachLocaleHasItsFontSetAndRolesResolveWithinIt) {
    struct Case {
        int locale;
        const char* font;
        const char* face;
    };
    for (Case c : {Case{0, "", "DejaVu Sans"}, Case{0, "Bold", "DejaVu Sans Bold"},
                   Case{1, "", "Noto Sans CJK JP"}, Case{2, "Bold", "Noto Sans CJK KR Bold"},
                   Case{2, "DejaVu Sans Mono", "DejaVu Sans Mono"}}) {
        SCOPED_TRACE(std::to_string(c.locale) + " " + c.font);
        Fonts::setLocaleIndex(c.locale);
        const Fonts::Face* f = Fonts::resolve(c.font);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->name, c.face);
    }
    // The fallbacks start with the locale's own face and cover the others.
    Fonts::setLocaleIndex(0);
    ASSERT_GE(Fonts::fallbacks().size(), 3u);
    EXPECT_EQ(Fonts::fallbacks()[0]->name, "DejaVu Sans");
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(FontsTest, AMissingFontNamesItsPackageAndTheLocaleFallsBack) {
    useTestAssets("engine/render/assets");
    Fonts::setLocale("ja");
    const Fonts::Face* f = Fonts::resolve("");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, "DejaVu Sans");
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("/nonexistent/fonts/Gone.ttf"), std::string::npos);
    EXPECT_NE(loggedErrors()[0].find("fonts-gone"), std::string::npos);
    Fonts::resolve("");  // reported once, not every frame
    Fonts::resolve("Nope");
    EXPECT_EQ(loggedErrors().size(), 2u);
    EXPECT_NE(loggedErrors()[1].find("unknown font \"Nope\""), std::string::npos);
}

}  // namespace
}  // namespace md
