// Labels that take their text from the locale tables follow the selected locale.
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

namespace md {
namespace {

using LocalizedTextTest = test::EngineTest;

TEST_F(LocalizedTextTest, LabelsReTextThemselvesWhenTheLocaleChanges) {
    Localization& table = Localization::shared();
    table.selectLocale(0);
    GameObject* shown = Engine::get().createObject("Title");
    auto* label = shown->AddComponent<Text>();
    shown->AddComponent<LocalizedText>()->key = "pause.title";
    // The key was set after the component woke; a refresh by name picks it up.
    shown->GetComponent<LocalizedText>()->Refresh();
    EXPECT_EQ(label->text, "Paused");

    GameObject* hidden = Engine::get().createObject("Hidden");
    auto* hiddenLabel = hidden->AddComponent<Text>();
    hidden->AddComponent<LocalizedText>()->key = "pause.resume";
    hidden->GetComponent<LocalizedText>()->Refresh();
    hidden->SetActive(false);

    table.selectLocale(1);
    EXPECT_EQ(table.selectedLocale().code, "ja");
    EXPECT_NE(label->text, "Paused");
    EXPECT_EQ(label->text, table.getText("pause.title"));
    EXPECT_EQ(hiddenLabel->text, "Resume") << "an inactive label waits";
    hidden->SetActive(true);
    EXPECT_EQ(hiddenLabel->text, table.getText("pause.resume")) << "and catches up when shown";

    table.selectLocale(7);  // outside the table: locale 0
    EXPECT_EQ(label->text, "Paused");
}

}  // namespace
}  // namespace md
