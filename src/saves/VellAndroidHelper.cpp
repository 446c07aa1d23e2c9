/*
 * Carries game-service requests to Java by static method name and turns the text messages Java
 * sends back into typed events. Requests go through Call and, except for GetSaveDataByte, drop its
 * return value; outcomes come in later through ReceiveMessage, which picks the callback by name. A
 * cloud load takes both directions: LoadSaveData asks, LoadSaveDataResult is told the outcome, and
 * that callback then fetches the bytes with GetSaveDataByte before raising its event. The Java
 * class name and the last save-screen answer are held per world, so Configure has to run in a
 * world before requests there can use its configured class.
 */
#include "saves/VellAndroidHelper.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "saves/BackKey.h"

namespace veyra {

using engine::JavaBridge;
using engine::JavaValue;
using engine::Log;

namespace {

// The class name is looked up on each call, so a later Configure affects the next request.
// Exceptions from the bridge pass through to the caller.
JavaValue Call(const std::string& method, std::vector<JavaValue> args = {}) {
    return JavaBridge::CallStatic(VellAndroidHelper::javaClass(), method, args);
}

// The Java side sends result codes as decimal integers; anything else is a broken callback.
int ResultCode(const std::string& method, const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // first: " +1 " is trimmed to "+1" and read as 1.
    if (begin < end && text[begin] == '+') ++begin;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Three cases are refused: nothing left after trimming, a value that doesn't fit an int, and
    // trailing characters, as in "1x", where parsing stops before the end.
    if (first == last || ec != std::errc() || ptr != last)
        throw std::invalid_argument(method + ": result code '" + text + "' is not a decimal integer");
    return value;
}

// An exception_ptr can't be inspected directly, so it is rethrown here to get at its message; the
// second catch covers thrown types not derived from std::exception.
void LogBackHandlerFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("OnBackPressed: a handler failed: ") + e.what());
    } catch (...) {
        Log::Error("OnBackPressed: a handler failed");
    }
}

}  // namespace

VellAndroidHelper::Bridge& VellAndroidHelper::bridge() { return engine::WorldContext::Current().Get<Bridge>(); }

void VellAndroidHelper::Configure(const engine::EngineConfiguration& config) {
    const auto settings = engine::GameServiceSettings::FromJson(config.Section("gameService"));
    // Settings that don't parse leave the class name as it was.
    if (!settings) {
        Log::Error(settings.message());
        return;
    }
    bridge()._javaClass = settings->javaBridgeClass;
}

// --- calls into Java -------------------------------------------------------------------------------

void VellAndroidHelper::LoginGooglePlay() { Call("loginGooglePlay"); }

void VellAndroidHelper::LoadAchievementsGooglePlay() { Call("loadAchievements"); }

void VellAndroidHelper::UnlockAchievement(const std::string& achievementId) {
    Call("unlockAchievement", {achievementId});
}

void VellAndroidHelper::UnlockIncrementAchievement(const std::string& achievementId, int amount) {
    // The amount crosses as decimal text, not as a number, so 5 is sent as "5".
    Call("unlockIncrementAchievement", {achievementId, std::to_string(amount)});
}

void VellAndroidHelper::SaveData(const std::string& fileName, const Bytes& data, const std::string& desc) {
    Call("saveGameData", {fileName, data, desc});
}

void VellAndroidHelper::SaveDataExtra(const std::string& fileName, std::int64_t gameTimes, const Bytes& data,
                                      const std::string& desc) {
    // Same Java method name as in SaveData; the extra 64-bit second argument is what sets the two
    // calls apart, so argument order and types matter.
    Call("saveGameData", {fileName, gameTimes, data, desc});
}

void VellAndroidHelper::ShowSaveDataUiByGoogle() { Call("showSaveDataUiGoogle"); }

void VellAndroidHelper::ShowGoogleSaveDataUI() { Call("showSaveDataUiGoogle"); }

void VellAndroidHelper::LoadSaveData(const std::string& fileName) { Call("loadGameData", {fileName}); }

std::optional<VellAndroidHelper::Bytes> VellAndroidHelper::GetSaveDataByte() {
    JavaValue result = Call("getSaveDataByte");
    auto* bytes = std::get_if<Bytes>(&result);
    Log::Debug("Orvo->获取云存档数据:" + std::to_string(bytes ? bytes->size() : 0));
    if (!bytes) {
        // No value at all means there is no record and gives nullopt; a value of another type is
        // an error and throws. The log line above shows 0 for both, and for an empty array too.
        if (!std::holds_alternative<std::monostate>(result))
            throw engine::JavaException(std::string("getSaveDataByte returned a ") + engine::JavaTypeName(result) +
                                        ", not a byte[]");
        return std::nullopt;
    }
    // The pointer refers into the local result, so the array is moved out instead of copied.
    return std::move(*bytes);
}

// LoadSaveDataResult doesn't call this after fetching, so releasing the Java copy is left to
// whoever uses the record.
void VellAndroidHelper::ReleaseSaveDataByte() {
    Call("releaseSaveDataByte");
    Log::Debug("Orvo->释放Android端内存中云存档数据");
}

// --- callbacks from Java ---------------------------------------------------------------------------

void VellAndroidHelper::GoogleLoginResult(const std::string& resultCode) {
    // Parsed before either event is raised: a malformed code throws and no listener hears of a
    // login.
    const bool signedIn = ResultCode("GoogleLoginResult", resultCode) != 0;
    loginAction.Invoke(signedIn);
    OnLoginStatus.Invoke(signedIn);
}

std::vector<VellAchievementEntity> VellAndroidHelper::ParseAchievements(const std::string& achievemtsArr) {
    std::vector<VellAchievementEntity> list;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = achievemtsArr.find(';', from);
        const std::string piece = achievemtsArr.substr(from, at == std::string::npos ? std::string::npos : at - from);
        // On the last piece this wraps to 0, which is harmless because the loop ends before it is
        // used again.
        from = at + 1;
        // Blank pieces are skipped silently, so a list ending in ";" yields no extra entry or
        // warning.
        if (piece.find_first_not_of(" \t\r\n") != std::string::npos) {
            // With exceptions turned off, bad JSON yields a discarded value, which fails the
            // object test below; one bad piece doesn't lose the others.
            const auto json = nlohmann::json::parse(piece, nullptr, false);
            if (!json.is_object()) {
                Log::Warning("LoadAchievementSuccess: skipped a piece that is not a JSON object: " + piece);
            } else {
                VellAchievementEntity entity;
                // A missing or wrongly typed field keeps the entity's default, and the entity is
                // still added.
                if (const auto id = json.find("achievementId"); id != json.end() && id->is_string())
                    entity.achievementId = id->get<std::string>();
                if (const auto state = json.find("achievementState"); state != json.end() && state->is_number_integer())
                    entity.achievementState = state->get<int>();
                list.push_back(std::move(entity));
            }
        }
        if (at == std::string::npos) break;
    }
    return list;
}

void VellAndroidHelper::LoadAchievementSuccess(const std::string& achievemtsArr) {
    const std::vector<VellAchievementEntity> list = ParseAchievements(achievemtsArr);
    // The handler gets a pointer to a local list, valid only during the call. An empty list is
    // still non-null, which keeps it distinct from the null that reports failure.
    if (auto& handler = loadAchievementAction()) handler(&list);
}

void VellAndroidHelper::LoadAchievementFail(const std::string&) {
    if (auto& handler = loadAchievementAction()) handler(nullptr);
}

void VellAndroidHelper::SaveDataResult(const std::string& resultCode) {
    const bool stored = ResultCode("SaveDataResult", resultCode) != 0;
    if (!stored) Log::Debug("Orvo调用Google Play存档，存储失败");
    OnSaveResult.Invoke(stored);
}

void VellAndroidHelper::LoadSaveDataResult(const std::string& resultCode) {
    if (ResultCode("LoadSaveDataResult", resultCode) == 0) {
        Log::Debug("Orvo调用Google Play存档，读取存档-无数据");
        OnLoaded.Invoke(nullptr);
        return;
    }
    Log::Debug("Orvo调用Google Play存档，读取存档-有数据");
    // Declared outside the try so that OnLoaded runs after it: an exception from a listener is
    // then not mistaken for a failed fetch.
    std::optional<Bytes> bytes;
    try {
        bytes = GetSaveDataByte();
    } catch (const std::exception& e) {
        // Left alone, the download would wait for an answer that never comes.
        const std::string reason = std::string("fetching the cloud record failed: ") + e.what();
        Log::Error("Orvo->" + reason);
        OnLoadFailed.Invoke(reason);
        return;
    }
    // Listeners must copy what they keep, since the bytes die with this call. An empty array
    // arrives as a non-null pointer; null means no data.
    OnLoaded.Invoke(bytes ? &*bytes : nullptr);
    Log::Debug("Orvo调用 Google Play 存档，数据转换：");
}

void VellAndroidHelper::SaveDataUiShowResult(const std::string& infoJson) {
    const auto json = nlohmann::json::parse(infoJson, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("SaveDataUiShowResult: not a JSON object: " + infoJson);
        return;
    }
    VellGoogleSaveDataUiInfo info;
    if (const auto state = json.find("showUiState"); state != json.end() && state->is_number_integer())
        info.showUiState = state->get<int>();
    if (const auto name = json.find("currentSaveName"); name != json.end() && name->is_string())
        info.currentSaveName = name->get<std::string>();
    // Replaces the whole previous answer, so fields absent from this message fall back to
    // defaults; a message rejected above leaves the earlier answer in place.
    bridge().lastUiInfo_ = std::move(info);
}

void VellAndroidHelper::OnAndroidBack() {
    Log::Debug("Orvo OnAndroidBack");
    // The press belongs to the panel in front at this moment (BackKey), and one handler's failure
    // must not cost the others their press.
    const auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    // Without a UI service the modal root is looked up by its path in the world. The scope object
    // must outlive the InvokeEach below, so that handlers run within the press.
    const BackKey::PressScope press(ui ? ui->ModalRoot() : world().Find("/UI/ModalUI"));
    OnBackPressed.InvokeEach([](const std::exception_ptr& error) { LogBackHandlerFailure(error); });
}

bool VellAndroidHelper::ReceiveMessage(const std::string& method, const std::string& argument) {
    if (method == "GoogleLoginResult")
        GoogleLoginResult(argument);
    else if (method == "LoadAchievementSuccess")
        LoadAchievementSuccess(argument);
    else if (method == "LoadAchievementFail")
        LoadAchievementFail(argument);
    else if (method == "SaveDataResult")
        SaveDataResult(argument);
    else if (method == "LoadSaveDataResult")
        LoadSaveDataResult(argument);
    else if (method == "SaveDataUiShowResult")
        SaveDataUiShowResult(argument);
    else if (method == "OnAndroidBack")
        OnAndroidBack();
    else
        return false;
    // True means the name was known, not that the operation succeeded; exceptions from a callback,
    // such as a malformed result code, reach the caller.
    return true;
}

}  // namespace veyra
