// The canvas drawn over the world: images (plain, sprite, filled), labels (alignment, best fit),
// panels shown and hidden, and a button's pressed tint.
#include <gtest/gtest.h>

#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/RenderTest.h"

namespace md {
namespace {

// A 200 x 100 screen with a canvas of the same reference size (one canvas unit per pixel).
class UiDrawTest : public test::RenderTest {
  protected:
    void SetUp() override {
        test::RenderTest::SetUp();
        openScreen(200, 100);
        canvas_ = Engine::get().createObject("Canvas");
        canvas_->AddComponent<Canvas>()->referenceResolution = {200, 100};
    }
    // An element by its lower-left corner and size, in screen pixels (y up).
    GameObject* box(const char* name, float x, float y, float w, float h,
                    GameObject* parent = nullptr) {
        GameObject* o = Engine::get().createObject(name, &(parent ? parent : canvas_)->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {w, h};
        rt->setAnchoredPosition({x, y});
        return o;
    }
    // Whether any pixel in the rows and columns given (target pixels, y down) is lit.
    bool litIn(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (rgb(x, y)[0] > 60) return true;
        return false;
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(UiDrawTest, ImagesPlainSpriteAndFilled) {
    auto* plain = box("Plain", 10, 10, 40, 20)->AddComponent<Image>();
    plain->color = {0, 0, 1, 1};
    auto* pic = box("Picture", 60, 10, 40, 40)->AddComponent<Image>();
    pic->sprite = "T_LeftRight";
    auto* bar = box("Bar", 110, 10, 80, 20)->AddComponent<Image>();
    bar->imageType = "Filled";
    bar->fillAmount = 0.25f;
    bar->color = {1, 1, 1, 1};
    draw();
    // y up 10..30 is rows 70..89.
    EXPECT_EQ(rgb(30, 80), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(rgb(30, 60), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(65, 70), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgb(95, 70), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgb(120, 80)[0], 255);  // the first quarter of the bar
    EXPECT_EQ(rgb(140, 80)[0], 0);

    // A radial fill of a quarter, clockwise from the bottom, covers the lower-left quarter.
    bar->fillMethod = "Radial360";
    bar->transform().gameObject()->GetComponent<RectTransform>()->setSizeDelta({40, 40});
    draw();
    EXPECT_EQ(rgb(115, 85)[0], 255);  // lower left
    EXPECT_EQ(rgb(145, 85)[0], 0);    // lower right
    EXPECT_EQ(rgb(115, 55)[0], 0);    // upper left

    plain->setEnabled(false);
    pic->gameObject()->SetActive(false);
    draw();
    EXPECT_EQ(rgb(30, 80), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(65, 70), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirBordersAndButtonsCanSwapSprites) {
    // T_Hollow is a 4x4 red frame with a one-pixel border.
    auto* panel = box("Panel", 10, 10, 80, 40)->AddComponent<Image>();
    panel->sprite = "T_Hollow";
    panel->imageType = "Sliced";
    panel->sliceBorder = 1;
    panel->sliceScale = 3;  // the border is 3 canvas units thick at any size
    draw();
    // Rows 50..89 and columns 10..89 hold the panel.
    EXPECT_EQ(rgb(11, 70)[0], 255);
    EXPECT_EQ(rgb(12, 70)[0], 255);
    EXPECT_EQ(rgb(14, 70)[0], 0);  // past the border: the frame's clear middle
    EXPECT_EQ(rgb(50, 70)[0], 0);
    EXPECT_EQ(rgb(87, 70)[0], 255);
    EXPECT_EQ(rgb(50, 51)[0], 255);
    EXPECT_EQ(rgb(50, 54)[0], 0);

    auto* face = box("Button", 110, 10, 40, 40)->AddComponent<Image>();
    face->sprite = "T_Blue";
    auto* b = face->gameObject()->AddComponent<Button>();
    b->transition = "SpriteSwap";
    b->pressedSprite = "T_Red";
    frames(1);
    draw();
    EXPECT_EQ(rgb(130, 70), (std::array<int, 3>{0, 0, 255}));
    b->OnPointerDown({});
    frames(1);
    draw();
    EXPECT_EQ(rgb(130, 70), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(face->sprite, "T_Blue");  // the game still reads its own sprite
    b->OnPointerUp({});
    frames(1);
    draw();
    EXPECT_EQ(rgb(130, 70), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(UiDrawTest, LabelsAlignWrapAndShrinkToFit) {
    GameObject* o = box("Label", 10, 40, 180, 40);
    auto* t = o->AddComponent<Text>();
    t->text = "MMM";
    t->fontSize = 20;
    t->color = {1, 1, 1, 1};
    draw();
    // Rows 20..59 hold the rectangle; upper-left alignment puts the text at its left.
    EXPECT_TRUE(litIn(10, 20, 60, 60));
    EXPECT_FALSE(litIn(120, 0, 200, 100));
    t->alignment = TextAlign::MiddleRight;
    draw();
    EXPECT_FALSE(litIn(0, 0, 100, 100));
    EXPECT_TRUE(litIn(140, 20, 190, 60));

    // Too long for the rectangle at 30: best fit shrinks it until every line fits inside.
    t->alignment = TextAlign::UpperLeft;
    t->text = "A LONG LINE THAT HAS TO WRAP AND STILL FIT";
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = 30;
    t->resizeTextMinSize = 4;
    draw();
    EXPECT_TRUE(litIn(10, 20, 190, 60));
    EXPECT_FALSE(litIn(0, 61, 200, 100));  // nothing spills below the rectangle
    EXPECT_FALSE(litIn(191, 0, 200, 100));

    // Hiding the label is the component's flag.
    t->setEnabled(false);
    draw();
    EXPECT_FALSE(litIn(0, 0, 200, 100));
}

TEST_F(UiDrawTest, EveryLocalesScriptDrawsInAnyLocale) {
    // A language menu shows each language in its own script, whatever the current locale: text
    // the locale's font cannot show is drawn with the first font that can, so "日本語" in the
    // English locale looks exactly as it does in the Japanese one.
    auto* t = box("Japanese", 10, 40, 180, 40)->AddComponent<Text>();
    t->text = "日本語";
    t->fontSize = 24;
    auto region = [this] {
        std::vector<std::array<int, 3>> px;
        for (int y = 20; y < 60; ++y)
            for (int x = 10; x < 190; ++x) px.push_back(rgb(x, y));
        return px;
    };
    Fonts::setLocaleIndex(1);
    draw();
    const auto native = region();
    EXPECT_TRUE(litIn(10, 20, 190, 60));
    Fonts::setLocaleIndex(0);
    draw();
    EXPECT_EQ(region(), native);
    EXPECT_EQ(Fonts::resolve("")->name, "DejaVu Sans");
    Fonts::setLocaleIndex(2);
    EXPECT_EQ(Fonts::resolve("")->name, "Noto Sans CJK KR");
    Fonts::setLocaleIndex(0);
}

TEST_F(UiDrawTest, APanelHidesItsChildrenAndAPressedButtonIsTinted) {
    GameObject* panel = box("Panel", 0, 0, 200, 100);
    auto* img = box("Button", 80, 30, 40, 40, panel)->AddComponent<Image>();
    auto* b = img->gameObject()->AddComponent<Button>();
    draw();
    EXPECT_EQ(rgb(100, 50)[0], 255);
    b->OnPointerDown({});
    frames(1);  // the tint follows the state in the next layout
    draw();
    EXPECT_NEAR(rgb(100, 50)[0], 199, 1);
    b->OnPointerUp({});
    b->interactable = false;
    frames(1);
    draw();
    EXPECT_NEAR(pixel(100, 50)[0], 100, 2);  // the disabled tint, half transparent over black

    panel->SetActive(false);
    draw();
    EXPECT_EQ(rgb(100, 50)[0], 0);
}

}  // namespace
}  // namespace md
