/*
 * Reads the locale settings, holds the selected locale and carries out the switch to another one.
 * Both constructors end in a configuration whose default becomes the selection. Loading the
 * settings goes through SelectLocaleAsync like any other change, so the registered tasks and the
 * notification follow there too. That coroutine may wait on a task while the tasks, the selection
 * or the whole service change, so it checks each of them again when it resumes.
 */
#include "platform/script/localization/LocalizationManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"

namespace engine {

bool LocalizationConfiguration::IsValidLocaleCode(std::string_view locale) {
    // Refuses an empty code and one over 32 characters. With '.', '/' and '\' also refused below,
    // a code stays a single folder name.
    if (locale.empty() || locale.size() > 32) return false;
    return std::all_of(locale.begin(), locale.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

LocalizationConfiguration LocalizationConfiguration::FromConfiguration(const EngineConfiguration& config) {
    LocalizationConfiguration out;
    const std::string file = (std::filesystem::path(config.contentPath) / "game.json").string();
    const auto fileIt = config.json.find("localization");
    // A section of the wrong type is reported here and the built-in defaults are returned. A
    // section that is absent is not an error.
    if (fileIt != config.json.end() && !fileIt->is_object()) {
        Log::Error(file + ": /localization must be an object");
        return out;
    }
    const nlohmann::json& section = config.Section("localization");

    // A locale at `path`, or nullopt (logged) when it is not a usable code.
    auto readLocale = [&](const nlohmann::json& value, const std::string& path) -> std::optional<std::string> {
        if (!value.is_string()) {
            Log::Error(file + ": " + path + " must be a string");
            return std::nullopt;
        }
        std::string locale = value.get<std::string>();
        if (!IsValidLocaleCode(locale)) {
            Log::Error(file + ": " + path + " '" + locale + "' is not a locale code (letters, digits, '-' and '_')");
            return std::nullopt;
        }
        return locale;
    };

    if (const auto it = section.find("sourceLocale"); it != section.end())
        if (auto locale = readLocale(*it, "/localization/sourceLocale")) out.sourceLocale = std::move(*locale);
    // Replaces the built-in list, so "en" stays available only when it is the source or listed.
    // With source "zh-CN" and locales "zh-CN", "en", "ja", the result is zh-CN, en, ja: the
    // repeated source is dropped without a message.
    out.locales = {out.sourceLocale};
    if (const auto it = section.find("locales"); it != section.end()) {
        if (!it->is_array()) {
            Log::Error(file + ": /localization/locales must be an array of strings");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                auto locale = readLocale((*it)[i], "/localization/locales/" + std::to_string(i));
                if (locale && std::find(out.locales.begin(), out.locales.end(), *locale) == out.locales.end())
                    out.locales.push_back(std::move(*locale));
            }
        }
    }
    // Settled last, because the configured default is checked against the finished list. A refused
    // one leaves the source locale as the default.
    out.defaultLocale = out.sourceLocale;
    if (const auto it = section.find("defaultLocale"); it != section.end()) {
        if (auto locale = readLocale(*it, "/localization/defaultLocale")) {
            if (std::find(out.locales.begin(), out.locales.end(), *locale) != out.locales.end())
                out.defaultLocale = std::move(*locale);
            else
                Log::Error(file + ": /localization/defaultLocale '" + *locale +
                           "' is neither the source locale nor one of /localization/locales");
        }
    }
    return out;
}

LocalizationManager::LocalizationManager(const EngineConfiguration& config)
    : LocalizationManager(LocalizationConfiguration::FromConfiguration(config)) {}

LocalizationManager::LocalizationManager(LocalizationConfiguration configuration)
    : configuration_(std::move(configuration)) {
    // A configuration handed in directly has not been through FromConfiguration, so an empty list
    // and an unlisted default are corrected here before the selection is made.
    if (configuration_.locales.empty()) configuration_.locales.push_back(configuration_.sourceLocale);
    if (!LocaleAvailable(configuration_.defaultLocale)) configuration_.defaultLocale = configuration_.sourceLocale;
    selected_ = configuration_.defaultLocale;
}

LocalizationManager::~LocalizationManager() = default;

bool LocalizationManager::LocaleAvailable(std::string_view locale) const {
    return std::find(configuration_.locales.begin(), configuration_.locales.end(), locale) !=
           configuration_.locales.end();
}

Task<> LocalizationManager::SelectLocaleAsync(std::string locale) {
    if (!LocaleAvailable(locale)) {
        std::string known;
        for (const auto& available : configuration_.locales) known += (known.empty() ? "" : ", ") + available;
        Log::Warning("Cannot select locale '" + locale + "': it is not one of the available locales (" + known + ")");
        co_return;
    }
    if (locale == selected_) co_return;
    // Set before the tasks run, so a task that asks for SelectedLocale() already gets the new one.
    selected_ = locale;
    // This call keeps its own number to compare after the waits. Numbers are compared rather than
    // names, because going from "en" to "ja" and back to "en" would make an outdated "en"
    // selection look current.
    const unsigned selection = ++selection_;
    // Kept in the coroutine's own frame, so it can still be tested after the service is destroyed.
    const std::weak_ptr<int> alive = alive_;

    // The loop walks a copy, since a task may add or remove tasks while it runs. The copy also
    // keeps the running function alive if its entry is removed, and a task added meanwhile waits
    // for the next locale change.
    const auto tasks = tasks_;
    for (const auto& [id, task] : tasks) {
        // A task removed by an earlier one (its owner went away) must not be called.
        const TaskId taskId = id;
        if (std::none_of(tasks_.begin(), tasks_.end(), [taskId](const auto& entry) { return entry.first == taskId; }))
            continue;
        try {
            co_await task(locale);
        } catch (const OperationCanceledException&) {
            // Cancellation ends the whole selection: later tasks are not run and no notification
            // is raised, but selected_ keeps the new locale.
            throw;
        } catch (const std::exception& e) {
            Log::Error("Locale change to '" + locale + "': a locale-change task failed: " + e.what());
        }
        // Must come before the next pass of the loop or the lines after it, which read members of
        // the service.
        if (alive.expired()) co_return;
    }
    // If selection 1 is still waiting when selection 2 starts, selection 1 resumes, finds 2 in
    // selection_ and leaves the notification to the newer call.
    if (selection != selection_) co_return;
    localeChanged_->Invoke(selected_);
}

LocalizationManager::TaskId LocalizationManager::AddChangeLocaleTask(LocaleChangeTask task) {
    // 0 means that nothing was registered. Ids start at 1, so passing 0 to RemoveChangeLocaleTask
    // removes nothing.
    if (!task) return 0;
    const TaskId id = nextTask_++;
    tasks_.emplace_back(id, std::move(task));
    return id;
}

void LocalizationManager::RemoveChangeLocaleTask(TaskId id) {
    std::erase_if(tasks_, [id](const auto& entry) { return entry.first == id; });
}

void LocalizationManager::SaveSettingsState(StateMap& settings) {
    settings.SetState(State{selected_}, StateMap::DefaultKey<LocalizationManager>());
}

void LocalizationManager::LoadSettingsState(const StateMap& settings) {
    std::string locale = configuration_.defaultLocale;
    if (const auto state = settings.GetState<State>(StateMap::DefaultKey<LocalizationManager>())) {
        if (LocaleAvailable(state->selectedLocale))
            locale = state->selectedLocale;
        else
            Log::Warning("The saved locale '" + state->selectedLocale + "' is not available any more; using '" +
                         locale + "'");
    }
    // Not awaited: if a task has to wait, this method returns before the notification is raised.
    SelectLocaleAsync(std::move(locale)).Forget();
}

// A selection still waiting on a task finds the list empty when it resumes, and so calls none of
// the remaining tasks.
void LocalizationManager::DestroyService() { tasks_.clear(); }

}  // namespace engine
