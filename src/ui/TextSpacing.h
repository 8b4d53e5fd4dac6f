#pragma once
// Fits a localized label to the selected language. English shows the label as designed; the
// other languages may move it (Japanese only: `rePosY` puts its anchored y at `newY`), open the
// line spacing to 1.2 (unless the label has a face of its own for them), shrink a large gun
// name (`gunsJP`: 20 smaller and 5 higher from size 80 up), switch to `newFont` (`hasNumber`:
// labels mixing digits with text), realign it (`newAlign` lower centre, `midAlign` middle
// centre) and let best fit grow to 90 (`resize`). Switching the language back undoes it all.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace md {

class TextSpacing : public Component {
    MD_COMPONENT(TextSpacing, Component)
    bool gunsJP = false;
    bool hasNumber = false;
    bool newAlign = false;
    bool midAlign = false;
    bool rePosY = false;
    bool resize = false;
    std::string newFont;  // empty: none
    float newY = 0;

    static constexpr int kGunsShrinkFrom = 80;
    static constexpr int kGunsShrink = 20;
    static constexpr float kGunsRaise = 5;
    static constexpr float kOpenLineSpacing = 1.2f;
    static constexpr int kResizeMax = 90;

    static void describe(ClassBuilder<TextSpacing>& b);
    void Awake() override;
    void Update() override;

    // Shows the label for the selected locale (what the frame update does).
    void apply();

  private:
    struct Design {
        int fontSize = 0;
        float lineSpacing = 1;
        std::string font;
        TextAlign alignment = TextAlign::UpperLeft;
        int resizeTextMaxSize = 0;
        float y = 0;
    };
    Design design_;
    bool recorded_ = false;
};

}  // namespace md
