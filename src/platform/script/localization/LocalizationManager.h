#pragma once
// The localization service: which text locale the player reads in, and the switch between locales.
//
// game.json:
//   "localization": {
//     "sourceLocale": "zh-CN",            the language the scripts are written in (default "en")
//     "defaultLocale": "zh-CN",           selected until the player chooses (default: sourceLocale)
//     "locales": ["zh-CN", "en", "ja"]    every other selectable locale; the source is always one
//   }
// A locale code is letters, digits, '-' and '_' ("pt-BR"); it names a folder of the content.
//
// When things happen:
//   - SelectLocaleAsync changes SelectedLocale() at once, inside the call, then runs every
//     registered locale-change task (the managed texts reload there) and only then raises
//     OnLocaleChanged. With the engine's own tasks, which load synchronously, all of it completes
//     inside the call. When a newer selection starts while an older one still waits on its tasks,
//     only the newer one raises the notification.
//   - The selected locale is part of the settings save. LoadSettingsState selects the saved locale
//     (or the default when there is none or it is no longer available), with the same
//     notification when that changes the locale.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/StatefulService.h"
#include "platform/ui/Event.h"

namespace engine {

struct LocalizationConfiguration {
    std::string sourceLocale = "en";
    std::string defaultLocale = "en";
    std::vector<std::string> locales{"en"};  // available, the source first, no repeats

    // Reads the "localization" section. A value of the wrong type or an unusable locale code is
    // logged (naming game.json and the JSON path) and left at its default.
    [[nodiscard]] static LocalizationConfiguration FromConfiguration(const EngineConfiguration& config);
    [[nodiscard]] static bool IsValidLocaleCode(std::string_view locale);
};

class LocalizationManager : public EngineService, public StatefulService {
public:
    // The record in the settings save.
    struct State {
        std::string selectedLocale;
    };
    using LocaleChangedEvent = Event<const std::string&>;
    // Work that must be done for the new locale before the locale-changed notification.
    using LocaleChangeTask = std::function<Task<>(const std::string& locale)>;
    using TaskId = int;

    explicit LocalizationManager(const EngineConfiguration& config);
    explicit LocalizationManager(LocalizationConfiguration configuration);
    ~LocalizationManager() override;

    [[nodiscard]] const std::vector<std::string>& AvailableLocales() const { return configuration_.locales; }
    [[nodiscard]] bool LocaleAvailable(std::string_view locale) const;
    [[nodiscard]] const std::string& SourceLocale() const { return configuration_.sourceLocale; }
    [[nodiscard]] const std::string& DefaultLocale() const { return configuration_.defaultLocale; }
    [[nodiscard]] const std::string& SelectedLocale() const { return selected_; }
    [[nodiscard]] bool IsSourceLocaleSelected() const { return selected_ == configuration_.sourceLocale; }

    // An unknown locale is logged as a warning and changes nothing. Selecting the locale that is
    // already selected changes nothing and raises nothing.
    Task<> SelectLocaleAsync(std::string locale);

    [[nodiscard]] LocaleChangedEvent& OnLocaleChanged() { return *localeChanged_; }
    // For listeners that may outlive the service (components across an engine reload): lock it to
    // remove the listener, and find it expired once the service is gone.
    [[nodiscard]] std::weak_ptr<LocaleChangedEvent> LocaleChangedEventRef() const { return localeChanged_; }

    // Tasks run in the order they were added. One that throws is logged; the others still run.
    TaskId AddChangeLocaleTask(LocaleChangeTask task);
    void RemoveChangeLocaleTask(TaskId id);

    void SaveSettingsState(StateMap& settings) override;
    void LoadSettingsState(const StateMap& settings) override;
    void DestroyService() override;

private:
    LocalizationConfiguration configuration_;
    std::string selected_;
    unsigned selection_ = 0;  // bumped by every selection that changes the locale
    std::shared_ptr<LocaleChangedEvent> localeChanged_ = std::make_shared<LocaleChangedEvent>();
    std::vector<std::pair<TaskId, LocaleChangeTask>> tasks_;
    TaskId nextTask_ = 1;
    // Lets a selection that waits on a task find out that the service went away meanwhile.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Both JSON flavours: the save files keep their members in order (ordered_json).
template <typename Json>
void to_json(Json& json, const LocalizationManager::State& state) {
    json = Json{{"selectedLocale", state.selectedLocale}};
}
template <typename Json>
void from_json(const Json& json, LocalizationManager::State& state) {
    state.selectedLocale = json.at("selectedLocale").template get<std::string>();
}

}  // namespace engine
