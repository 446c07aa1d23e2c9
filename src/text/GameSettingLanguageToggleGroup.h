#pragma once
// The text-language choice of the settings menu, two ways: four toggles for the four main
// languages (which also set the message speed, store the choice under the preference "languague"
// and mirror it on a second row of toggles) and a left/right carousel over all fourteen text
// languages. The carousel's labels must stand in carousel order, each label's object named with
// its locale, because the arrows select the locale by that name.
//
// Both ways follow the selected locale wherever it was chosen from: a toggle moves the carousel to
// its language, an arrow ticks the toggle of a main language (without setting the message speed or
// the preference, which only a toggle does), so the two never name different languages.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace engine {
class Button;
class LocalizationManager;
class Slider;
class Toggle;
}  // namespace engine

namespace veyra {

enum class Language : std::int32_t { ChineseS = 0, ChineseHK = 1, English = 2, Japan = 3, id = 4, pt_BR = 5, ru = 6 };

[[nodiscard]] std::string_view LanguageName(Language language);
// The locale code of a language; empty for a value outside the seven.
[[nodiscard]] std::string_view LanguageLocale(Language language);

class GameSettingLanguageToggleGroup : public engine::Component {
public:
    static constexpr std::string_view kPreferenceKey = "languague";
    static constexpr std::array<std::string_view, 14> kCarouselLocales{
        "zh-CN", "zh-HK", "en", "ja", "id", "pt-BR", "ru", "es", "uk", "tr", "ko", "vi", "fr", "it"};
    static constexpr float kEnglishSpeed = 0.75f;
    static constexpr float kOtherSpeed = 0.55f;

    // --- set by the designer -------------------------------------------------------------------
    std::array<engine::Ref<engine::Toggle>, 4> toggles;  // ChineseS, ChineseHK, English, Japan
    engine::Ref<engine::Slider> printSpeedSlider;
    std::array<engine::Ref<engine::Toggle>, 4> characterToggles;
    std::vector<engine::Ref<engine::GameObject>> textList;
    std::vector<engine::Ref<engine::GameObject>> chaTextList;
    engine::Ref<engine::Button> button_L;
    engine::Ref<engine::Button> button_R;

    engine::LocalizationManager* _localizationManager = nullptr;
    int lanIndex = 0;

    void OnValueChange(bool isOn, Language language);
    void NewInit(const std::string& locale);
    void LeftLan();
    void RightLan();
    void SetLanguage(Language language);

    // The carousel index of a locale, or nullopt.
    [[nodiscard]] static std::optional<int> CarouselIndex(std::string_view locale);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLabel(int index, bool shown);
    void FollowLocale(const std::string& locale);
    void Step(int direction);
    static void SelectLocale(const std::string& locale);

    std::array<engine::ListenerHandle, 4> toggleHandles_{};
    engine::ListenerHandle localeHandle_;
    std::weak_ptr<engine::Event<const std::string&>> localeEvent_;
};

}  // namespace veyra
