#pragma once
// What the game knows about the process it runs in: the platform, the device language, its data
// folders, and the request to quit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform : std::uint8_t { Android, IPhonePlayer, Editor, Desktop };

// The languages a device reports. Chinese without a script is a language of its own, as some
// devices report it that way.
enum class SystemLanguage : std::uint8_t {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Hindi,
};

[[nodiscard]] std::string_view SystemLanguageName(SystemLanguage language);
// Accepts the enumeration names ("ChineseSimplified") and common locale tags ("zh-Hans", "zh-CN",
// "zh-TW", "zh-HK", "zh", "pt-BR", "en-US" …); case-insensitive.
[[nodiscard]] std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
[[nodiscard]] std::string_view RuntimePlatformName(RuntimePlatform platform);
[[nodiscard]] std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name);

class Application {
public:
    explicit Application(std::string persistentDataPath) : persistentDataPath_(std::move(persistentDataPath)) {}

    [[nodiscard]] RuntimePlatform platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }
    [[nodiscard]] bool isEditor() const { return platform_ == RuntimePlatform::Editor; }
    [[nodiscard]] bool isMobilePlatform() const {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
    }
    // True while the game runs (as opposed to an editor inspecting a scene).
    [[nodiscard]] bool isPlaying() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }

    [[nodiscard]] SystemLanguage systemLanguage() const { return systemLanguage_; }
    void SetSystemLanguage(SystemLanguage language) { systemLanguage_ = language; }

    // Where the game keeps its files (preferences, saves, screenshots).
    [[nodiscard]] const std::string& persistentDataPath() const { return persistentDataPath_; }
    // The folder the game is installed in (desktop store builds write beside it).
    [[nodiscard]] const std::string& installPath() const { return installPath_; }
    void SetInstallPath(std::string path) { installPath_ = std::move(path); }
    // The read-only content the game ships with.
    [[nodiscard]] const std::string& contentPath() const { return contentPath_; }
    void SetContentPath(std::string path) { contentPath_ = std::move(path); }

    // Asks the front end to end the process after the current frame.
    void Quit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    [[nodiscard]] int exitCode() const { return exitCode_; }

private:
    std::string persistentDataPath_;
    std::string installPath_;
    std::string contentPath_;
    RuntimePlatform platform_ = RuntimePlatform::Android;
    SystemLanguage systemLanguage_ = SystemLanguage::English;
    bool playing_ = true;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
