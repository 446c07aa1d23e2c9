/*
 * Keeps two language pickers in step with the selected locale: a row of toggles and a carousel of
 * labels with two arrows. Turning a toggle on goes through OnValueChange, which requests the
 * locale and also sets the print speed and the stored preference; an arrow goes through Step,
 * which requests the locale alone. The localization manager's change event then reaches
 * FollowLocale, which updates both pickers without raising the toggle handlers. lanIndex holds the
 * carousel position and has to match the label on show, since it tells which one to hide next.
 */
#include "text/GameSettingLanguageToggleGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace veyra {

// These spellings are what OnValueChange stores as the preference, so changing one changes the
// saved value. They differ from the locale tags: pt_BR here, pt-BR in LanguageLocale.
std::string_view LanguageName(Language language) {
    switch (language) {
        case Language::ChineseS: return "ChineseS";
        case Language::ChineseHK: return "ChineseHK";
        case Language::English: return "English";
        case Language::Japan: return "Japan";
        case Language::id: return "id";
        case Language::pt_BR: return "pt_BR";
        case Language::ru: return "ru";
    }
    return "";
}

// The tags are compared as exact text with the manager's selected locale and are passed to it as
// they stand. A value outside the enumeration gives an empty string.
std::string_view LanguageLocale(Language language) {
    switch (language) {
        case Language::ChineseS: return "zh-CN";
        case Language::ChineseHK: return "zh-HK";
        case Language::English: return "en";
        case Language::Japan: return "ja";
        case Language::id: return "id";
        case Language::pt_BR: return "pt-BR";
        case Language::ru: return "ru";
    }
    return "";
}

// The position in kCarouselLocales doubles as the index into textList and chaTextList, so the
// three must keep the same order. The match is exact, and an unlisted locale gives nullopt.
std::optional<int> GameSettingLanguageToggleGroup::CarouselIndex(std::string_view locale) {
    for (std::size_t i = 0; i < kCarouselLocales.size(); ++i)
        if (kCarouselLocales[i] == locale) return static_cast<int>(i);
    return std::nullopt;
}

// Does not wait for the switch; its completion is noticed through the change event that Awake
// joins.
void GameSettingLanguageToggleGroup::SelectLocale(const std::string& locale) {
    if (auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>())
        localization->SelectLocaleAsync(locale).Forget();
}

void GameSettingLanguageToggleGroup::Awake() {
    _localizationManager = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    // Without the manager the locale is empty and matches no tag, so the toggles go off and no
    // carousel label is lit.
    const std::string locale = _localizationManager ? _localizationManager->SelectedLocale() : std::string();
    for (std::size_t k = 0; k < 4; ++k) {
        const bool on = locale == LanguageLocale(static_cast<Language>(k));
        // Notifying is harmless here: this group's handlers join in Start, so setting the initial
        // state does not request a locale or overwrite the preference.
        if (engine::Toggle* toggle = toggles[k].get()) toggle->SetIsOn(on);
        if (engine::Toggle* toggle = characterToggles[k].get()) toggle->SetIsOn(on);
    }
    NewInit(locale);
    if (_localizationManager) {
        // The event is also kept by a reference that OnDestroy locks, so leaving it works even if
        // the manager has gone first.
        localeEvent_ = _localizationManager->LocaleChangedEventRef();
        localeHandle_ = _localizationManager->OnLocaleChanged().AddListener(
            [this](const std::string& selected) { FollowLocale(selected); });
    }
}

void GameSettingLanguageToggleGroup::FollowLocale(const std::string& locale) {
    // The toggles are set without notice: their handler would set the message speed and the
    // preference, which the carousel's arrows leave alone.
    for (std::size_t k = 0; k < 4; ++k) {
        const bool on = locale == LanguageLocale(static_cast<Language>(k));
        if (engine::Toggle* toggle = toggles[k].get()) toggle->SetIsOnWithoutNotify(on);
        if (engine::Toggle* toggle = characterToggles[k].get()) toggle->SetIsOnWithoutNotify(on);
    }
    const auto index = CarouselIndex(locale);
    // Step moves lanIndex before it requests the locale, so the event that follows usually finds
    // the carousel in place. A locale the carousel lacks leaves the current label standing.
    if (!index || *index == lanIndex) return;
    ShowLabel(lanIndex, false);
    ShowLabel(*index, true);
    lanIndex = *index;
}

// Only `toggles` gets handlers; characterToggles merely mirror the choice. The language is
// captured by value, as the loop variable is gone when the handler runs.
void GameSettingLanguageToggleGroup::Start() {
    for (std::size_t k = 0; k < 4; ++k)
        if (engine::Toggle* toggle = toggles[k].get()) {
            const auto language = static_cast<Language>(k);
            toggleHandles_[k] =
                toggle->onValueChanged.AddListener([this, language](bool isOn) { OnValueChange(isOn, language); });
        }
}

void GameSettingLanguageToggleGroup::OnDestroy() {
    if (auto event = localeEvent_.lock()) event->RemoveListener(localeHandle_);
    for (std::size_t k = 0; k < 4; ++k)
        if (engine::Toggle* toggle = toggles[k].get()) toggle->onValueChanged.RemoveListener(toggleHandles_[k]);
    // Clears the arrows completely, including listeners that others may have added to these
    // buttons.
    if (engine::Button* left = button_L.get()) left->onClick.RemoveAllListeners();
    if (engine::Button* right = button_R.get()) right->onClick.RemoveAllListeners();
}

void GameSettingLanguageToggleGroup::OnValueChange(bool isOn, Language language) {
    // Switching language can raise two notices, one for the toggle going off and one for the
    // toggle going on; acting on the second alone avoids doing the work twice.
    if (!isOn) return;
    const std::string_view locale = LanguageLocale(language);
    if (!locale.empty()) {
        SelectLocale(std::string(locale));
        if (engine::Slider* slider = printSpeedSlider.get())
            slider->SetValue(language == Language::English ? kEnglishSpeed : kOtherSpeed);
    }
    world().preferences().SetString(kPreferenceKey, LanguageName(language));
    // Clears the mirrors before lighting one. A language whose value is 4 or more has no mirror,
    // so they all stay off.
    for (auto& toggle : characterToggles)
        if (engine::Toggle* t = toggle.get()) t->SetIsOn(false);
    const auto index = static_cast<std::int32_t>(language);
    if (index >= 0 && index < 4)
        if (engine::Toggle* t = characterToggles[static_cast<std::size_t>(index)].get()) t->SetIsOn(true);
}

// The two lists are checked separately, so they may differ in length: with 7 and 4 entries, index
// 5 touches the first list only. A negative index does nothing.
void GameSettingLanguageToggleGroup::ShowLabel(int index, bool shown) {
    const auto i = static_cast<std::size_t>(index);
    if (index < 0) return;
    if (i < textList.size())
        if (engine::GameObject* label = textList[i].get()) label->SetActive(shown);
    if (i < chaTextList.size())
        if (engine::GameObject* label = chaTextList[i].get()) label->SetActive(shown);
}

// Old listeners are removed before the new one is added, or a second call would make one click
// move two places. With an unlisted locale no label is shown and lanIndex keeps its value.
void GameSettingLanguageToggleGroup::NewInit(const std::string& locale) {
    if (engine::Button* left = button_L.get()) {
        left->onClick.RemoveAllListeners();
        left->onClick.AddListener([this] { LeftLan(); });
    }
    if (engine::Button* right = button_R.get()) {
        right->onClick.RemoveAllListeners();
        right->onClick.AddListener([this] { RightLan(); });
    }
    for (auto& label : textList)
        if (engine::GameObject* o = label.get()) o->SetActive(false);
    for (auto& label : chaTextList)
        if (engine::GameObject* o = label.get()) o->SetActive(false);
    if (const auto index = CarouselIndex(locale)) {
        ShowLabel(*index, true);
        lanIndex = *index;
    }
}

// Wraps at both ends: with 7 labels, left from 0 gives -1 and becomes 6, and right from 6 gives 7
// and becomes 0. An empty list returns early, before anything is indexed.
void GameSettingLanguageToggleGroup::Step(int direction) {
    const int count = static_cast<int>(textList.size());
    if (count == 0) return;
    ShowLabel(lanIndex, false);
    int i = lanIndex + direction;
    if (i < 0) i = count - 1;
    if (i >= count) i = 0;
    ShowLabel(i, true);
    lanIndex = i;
    // The label object's name is used as the locale, so these objects must be named by tag, such
    // as "en", in the scene.
    if (engine::GameObject* label = textList[static_cast<std::size_t>(i)].get()) SelectLocale(label->name());
}

void GameSettingLanguageToggleGroup::LeftLan() { Step(-1); }
void GameSettingLanguageToggleGroup::RightLan() { Step(+1); }

// Works through the toggle rather than requesting the locale itself, so that OnValueChange also
// sets the speed, the preference and the mirrors. Values outside 0 to 3 have no toggle and are
// ignored.
void GameSettingLanguageToggleGroup::SetLanguage(Language language) {
    const auto index = static_cast<std::int32_t>(language);
    if (index < 0 || index > 3) return;
    if (engine::Toggle* toggle = toggles[static_cast<std::size_t>(index)].get()) toggle->SetIsOn(true);
}

}  // namespace veyra
