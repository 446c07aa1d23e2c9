#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "settings/GameSettingsMenu.h"
#include "story/DemoEngineFixture.h"

namespace veyra::testing {
namespace {

// The demo's settings screen as a player sees it: what lies on top where a finger lands.
class SettingsLayoutTest : public DemoEngineFixture {
protected:
    GameSettingsMenu& Open() {
        auto& menu = Panel<GameSettingsMenu>();
        menu.ChangeVisibilityAsync(true, 0.0f).Forget();
        Step(2);
        return menu;
    }
    static engine::Vec2 Centre(const engine::GameObject& object) {
        const engine::Rect r = *engine::ScreenRect(object);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // The object that takes a tap at the centre of `object`, or null.
    engine::GameObject* TopmostAt(const engine::GameObject& object) {
        const auto hits = engine::EventSystem::RaycastAll(world(), Centre(object));
        return hits.empty() ? nullptr : hits.front().gameObject;
    }
};

// The character's page shows its own languages and voices; the player's controls under it must not
// show through it, or its labels sit over the screen-mode toggles.
TEST_F(SettingsLayoutTest, TheCharactersPageCoversThePlayersControlsAndTheirsComeBack) {
    auto& menu = Open();
    const engine::GameObject& characterView = *menu.CharacterView;
    std::vector<engine::Toggle*> screenModes;
    for (auto* toggle : menu.gameObject().Find("ScreenMode")->GetComponentsInChildren<engine::Toggle>())
        screenModes.push_back(toggle);
    ASSERT_EQ(screenModes.size(), 3u);
    for (const bool characterPage : {true, false}) {
        SCOPED_TRACE(characterPage ? "the character's page" : "the player's page");
        (characterPage ? menu.button_Player : menu.button_Character)->Click();
        Step(2);
        ASSERT_EQ(characterView.activeInHierarchy(), characterPage);
        for (engine::Toggle* toggle : screenModes) {
            engine::GameObject* top = TopmostAt(toggle->gameObject());
            ASSERT_NE(top, nullptr) << toggle->gameObject().name();
            EXPECT_EQ(top == &characterView || top->IsChildOf(characterView), characterPage)
                << toggle->gameObject().name();
            if (!characterPage) {
                EXPECT_TRUE(top == &toggle->gameObject() || top->IsChildOf(toggle->gameObject()))
                    << toggle->gameObject().name();
            }
        }
        // The buttons that switch pages and close the menu stay in reach on either page.
        for (const char* path : {"ButtonPlayer", "ButtonCharacter", "Return", "Reset"}) {
            const engine::GameObject& button = *menu.gameObject().Find(path);
            engine::GameObject* top = TopmostAt(button);
            EXPECT_TRUE(top && (top == &button || top->IsChildOf(button))) << path;
        }
        menu.button_Player->interactable = menu.button_Character->interactable = true;
    }
}

// On a first launch the language default sets the text speed after the settings screen was built
// (and read the speed); a mute button or a script may change a volume while it is built too.
TEST_F(SettingsLayoutTest, TheSlidersShowTheValuesInForceWhenChangedBehindThem) {
    auto& menu = Open();
    auto& speed = *menu.gameObject().Find("MessageSpeed")->GetComponent<engine::Slider>();
    auto& music = *menu.gameObject().Find("MusicVolume")->GetComponent<engine::Slider>();
    Service<engine::TextPrinterManager>().SetBaseRevealSpeed(0.75f);
    Service<engine::AudioManager>().SetBgmVolume(0.25f);
    Step(2);
    EXPECT_FLOAT_EQ(speed.value(), 0.75f);
    EXPECT_FLOAT_EQ(menu.gameObject().Find("SpeedDial")->GetComponent<engine::Image>()->fillAmount(),
                    speed.normalizedValue())
        << "the dial beside it too";
    EXPECT_FLOAT_EQ(music.value(), 0.25f);
    EXPECT_FLOAT_EQ(Service<engine::TextPrinterManager>().BaseRevealSpeed(), 0.75f) << "following is not a change";
}

}  // namespace
}  // namespace veyra::testing
