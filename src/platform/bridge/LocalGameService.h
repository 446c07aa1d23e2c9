#pragma once
// The phone's game-service Java class, simulated on this machine so the whole bridge runs without a
// phone: sign-in, achievements and saved games, kept as files in the data folder's cloud/.
//
// It answers the static methods the game calls through JavaBridge::CallStatic under the class name
// it was given. Each call does its work at once (a save is on disk when the call returns) and every
// answer is a message to the callback object, sent through JavaBridge::SendMessage on a later frame
// (the next one unless slowed down), never from inside the call:
//
//   loginGooglePlay()                                  -> GoogleLoginResult "1" | "0"
//   loadAchievements()                                 -> LoadAchievementSuccess <objects joined by ";">
//                                                         | LoadAchievementFail <reason>
//   unlockAchievement(String id)                       (no answer)
//   unlockIncrementAchievement(String id, String n)    (no answer)
//   saveGameData(String name, byte[] data, String desc)
//   saveGameData(String name, long playedMs, byte[] data, String desc)
//                                                      -> SaveDataResult "1" | "0"
//   loadGameData(String name)                          -> LoadSaveDataResult "1" | "0"
//   getSaveDataByte() : byte[]                         the bytes of the last load answered (null if none)
//   releaseSaveDataByte()                              (no answer)
//   showSaveDataUiGoogle()                             -> SaveDataUiShowResult {"showUiState":…,"currentSaveName":…}
//
// Files: cloud/<name> holds a record's bytes unchanged, cloud/<name>.meta.json its played time and
// description, cloud/achievements.json the achievement states (0 = unlocked, 1 = not yet). All are
// written whole or not at all. Record names are confined to cloud/: see IsValidRecordName.
//
// The test controls (slow, silent, failing, lost records, offline) change what later calls do; an
// answer already on its way is not affected.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/bridge/DeferredAnswers.h"
#include "platform/bridge/JavaSide.h"
#include "platform/core/Expected.h"

namespace engine {

enum class GameServiceState : std::uint8_t { SignedIn, SignedOut, Offline };

// What game.json's "gameService" section configures, plus where the service keeps its files.
struct GameServiceSettings {
    std::string javaBridgeClass;
    std::string callbackObject = "VellAndroidHelper";
    // The game-service ids the service knows; loadAchievements lists each, unlocked or not.
    std::vector<std::string> achievementIds;

    // Reads the "gameService" section; a failure names game.json and the JSON path.
    [[nodiscard]] static Expected<GameServiceSettings> FromJson(const nlohmann::json& section);
};

class LocalGameService final : public JavaSide {
public:
    // Names every method of the simulated class at once in the controls below.
    static constexpr const char* kAllMethods = "*";

    LocalGameService(std::string className, std::filesystem::path dataPath,
                     std::string callbackObject = "VellAndroidHelper",
                     GameServiceState state = GameServiceState::SignedIn);
    LocalGameService(const GameServiceSettings& settings, std::filesystem::path dataPath, GameServiceState state);

    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;

    // The phone's back key: "OnAndroidBack" to the callback object on the next frame. Not subject to
    // the answer controls; the key is the phone's, not the service's.
    void PressBack();

    // --- state ----------------------------------------------------------------------------------
    [[nodiscard]] GameServiceState state() const;
    [[nodiscard]] bool signedIn() const { return signedIn_; }
    [[nodiscard]] bool online() const { return online_; }
    void SetOnline(bool online) { online_ = online; }
    void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
    // While refused, a sign-in request of a signed-out player answers "0".
    void SetRefuseSignIn(bool refuse) { refuseSignIn_ = refuse; }

    // --- test controls ----------------------------------------------------------------------------
    void SetAnswerDelay(AnswerDelay delay) { delay_ = delay; }
    void SetAnswerDelayFrames(int frames) { delay_ = AnswerDelay{frames, 0}; }
    void SetAnswerDelaySeconds(double seconds) { delay_ = AnswerDelay{1, seconds}; }
    // The call still does its work; only its answer is swallowed. kAllMethods silences every method.
    void SetNeverAnswer(const std::string& method, bool never = true);
    // The call throws a JavaException before doing anything. kAllMethods fails every method.
    void SetFailing(const std::string& method, bool failing = true);
    // The record reads as absent ("0") although its file exists.
    void SetRecordLost(const std::string& name, bool lost = true);

    // Calls that reached this class, by method name (failed and refused ones included).
    [[nodiscard]] int CallCount(const std::string& method) const;
    // Answers sent on their way but not yet delivered.
    [[nodiscard]] int PendingAnswers() const { return answers_.pending(); }

    [[nodiscard]] const std::string& className() const { return className_; }
    [[nodiscard]] const std::string& callbackObject() const { return callbackObject_; }
    [[nodiscard]] std::filesystem::path cloudPath() const { return dataPath_ / "cloud"; }

    // A name a record may have: 1–100 of A–Z a–z 0–9 - _ . ~, no leading dot, no "..", and none of
    // the service's own file names. Anything else could reach outside cloud/ or over another file.
    [[nodiscard]] static bool IsValidRecordName(const std::string& name);

private:
    using Args = std::vector<JavaValue>;

    void Answer(const std::string& method, const std::string& callback, std::string argument);
    [[nodiscard]] bool Available() const { return online_ && signedIn_; }

    JavaValue LoginGooglePlay();
    JavaValue LoadAchievements();
    JavaValue UnlockAchievement(const std::string& id);
    JavaValue UnlockIncrementAchievement(const std::string& id, const std::string& amount);
    JavaValue SaveGameData(const std::string& name, std::optional<std::int64_t> playedMs,
                           const std::vector<std::uint8_t>& data, const std::string& description);
    JavaValue LoadGameData(const std::string& name);
    JavaValue GetSaveDataByte() const;
    JavaValue ReleaseSaveDataByte();
    JavaValue ShowSaveDataUi();

    // The achievement states on disk; a damaged file reads as empty (and is kept aside).
    [[nodiscard]] nlohmann::json ReadAchievements() const;
    bool WriteAchievements(const nlohmann::json& states) const;

    std::string className_;
    std::filesystem::path dataPath_;
    std::string callbackObject_;
    std::vector<std::string> achievementIds_;
    bool online_ = true;
    bool signedIn_ = true;
    bool refuseSignIn_ = false;

    AnswerDelay delay_;
    std::set<std::string> silent_;
    std::set<std::string> failing_;
    std::set<std::string> lost_;
    std::map<std::string, int> calls_;

    std::optional<std::vector<std::uint8_t>> held_;
    DeferredAnswers answers_;
};

}  // namespace engine
