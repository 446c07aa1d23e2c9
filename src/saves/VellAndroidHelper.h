#pragma once
// The game's end of the Java bridge to the phone's game service (sign-in, achievements, saved
// games). Two halves:
//   - static wrappers, one per Java static method of the bridge class named in game.json
//     (gameService.javaBridgeClass). They return at once; a failing Java call throws
//     engine::JavaException to the caller, nothing is logged.
//   - the component, put on the scene object the Java side addresses (gameService.callbackObject,
//     "VellAndroidHelper" by default). The Java side's answers arrive as messages to it, on the main
//     thread on a later frame, and it raises them as the static notifications below, which other
//     components join when created and leave when destroyed.
// A callback whose result code is not a decimal integer fails (and is logged by the bridge) before
// any notification is raised.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/IMessageReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/WorldContext.h"
#include "platform/ui/Event.h"
#include "platform/ui/WorldEvent.h"

namespace engine {
struct EngineConfiguration;
}

namespace veyra {

// One achievement as the game service reports it; state 0 means unlocked.
struct VellAchievementEntity {
    std::string achievementId;
    int achievementState = -1;
};

// What the service's saved-games screen reported.
struct VellGoogleSaveDataUiInfo {
    int showUiState = 0;
    std::string currentSaveName;
};

class VellAndroidHelper : public engine::Component, public engine::IMessageReceiver {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Null when the query failed.
    using AchievementListHandler = std::function<void(const std::vector<VellAchievementEntity>* list)>;

    // --- notifications ---------------------------------------------------------------------------
    // The running world's: a new world starts with no listeners and no achievement handler.
    struct LoginActionTag;
    struct LoginStatusTag;
    struct LoadedTag;
    struct LoadFailedTag;
    struct SaveResultTag;
    struct BackPressedTag;
    // Sign-in result (true = signed in); loginAction is raised first.
    static constexpr engine::WorldEvent<LoginActionTag, bool> loginAction{};
    static constexpr engine::WorldEvent<LoginStatusTag, bool> OnLoginStatus{};
    // One cloud record, or null when the service has no data for it.
    static constexpr engine::WorldEvent<LoadedTag, const Bytes*> OnLoaded{};
    // The service said it had the record, but its bytes could not be fetched; the reason is given.
    static constexpr engine::WorldEvent<LoadFailedTag, const std::string&> OnLoadFailed{};
    // The answer to one record upload (true = stored).
    static constexpr engine::WorldEvent<SaveResultTag, bool> OnSaveResult{};
    // Assigned (not joined) before each achievement query.
    [[nodiscard]] static AchievementListHandler& loadAchievementAction() {
        return engine::WorldStatic<VellAndroidHelper, AchievementListHandler>();
    }
    static constexpr engine::WorldEvent<BackPressedTag> OnBackPressed{};

    // --- configuration ---------------------------------------------------------------------------
    // Reads gameService.javaBridgeClass; logged and left as it was when the section is unusable.
    static void Configure(const engine::EngineConfiguration& config);
    static void SetJavaClass(std::string javaClass) { bridge()._javaClass = std::move(javaClass); }
    [[nodiscard]] static const std::string& javaClass() { return bridge()._javaClass; }

    // --- calls into Java ---------------------------------------------------------------------------
    static void LoginGooglePlay();
    static void LoadAchievementsGooglePlay();
    static void UnlockAchievement(const std::string& achievementId);
    static void UnlockIncrementAchievement(const std::string& achievementId, int amount);
    static void SaveData(const std::string& fileName, const Bytes& data, const std::string& desc);
    static void SaveDataExtra(const std::string& fileName, std::int64_t gameTimes, const Bytes& data,
                              const std::string& desc);
    static void ShowSaveDataUiByGoogle();
    static void ShowGoogleSaveDataUI();
    static void LoadSaveData(const std::string& fileName);
    // The data of the record last loaded; none when the Java side holds nothing.
    [[nodiscard]] static std::optional<Bytes> GetSaveDataByte();
    static void ReleaseSaveDataByte();

    // --- callbacks from Java (the methods the Java side names) ------------------------------------
    void GoogleLoginResult(const std::string& resultCode);
    void LoadAchievementSuccess(const std::string& achievemtsArr);
    void LoadAchievementFail(const std::string& fail);
    void SaveDataResult(const std::string& resultCode);
    void LoadSaveDataResult(const std::string& resultCode);
    void SaveDataUiShowResult(const std::string& infoJson);
    void OnAndroidBack();

    bool ReceiveMessage(const std::string& method, const std::string& argument) override;

    // Entities of a LoadAchievementSuccess argument, in order. Empty pieces (a trailing ";") are
    // skipped; a piece that is not a JSON object is logged and skipped.
    [[nodiscard]] static std::vector<VellAchievementEntity> ParseAchievements(const std::string& achievemtsArr);
    // The last saved-games screen result.
    [[nodiscard]] static const VellGoogleSaveDataUiInfo& lastSaveDataUiInfo() { return bridge().lastUiInfo_; }

private:
    // The running world's (WorldContext): a new world starts unconfigured.
    struct Bridge {
        std::string _javaClass;
        VellGoogleSaveDataUiInfo lastUiInfo_;
    };
    static Bridge& bridge();
};

}  // namespace veyra
