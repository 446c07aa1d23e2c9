/*
 * Stands in for a Java class behind the bridge. CallStatic matches the method name and argument
 * types to one handler, which works on the files in the cloud folder at once and queues its answer
 * through Answer, or through its own closure for a load. The sign-in flags decide whether a
 * handler may touch the store, while the sets of method and record names let tests silence, fail
 * or lose things. Loaded bytes travel in three steps: loadGameData reads them, its delayed answer
 * puts them in held_, and getSaveDataByte then hands out a copy until they are released or
 * replaced.
 */
#include "platform/bridge/LocalGameService.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/bridge/JavaBridge.h"
#include "platform/core/FileIO.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr const char* kAchievementsFile = "achievements.json";
// Counted in bytes, which equals characters here because IsValidRecordName accepts only ASCII.
constexpr std::size_t kMaxRecordName = 100;

// The size test must come first: without it the subtraction would wrap around for a text shorter
// than the suffix.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// std::get throws std::bad_variant_access for any other alternative, so call this only once the
// argument's type has been matched, as CallStatic does.
const std::string& Text(const JavaValue& v) { return std::get<std::string>(v); }

}  // namespace

// --- settings -------------------------------------------------------------------------------------

Expected<GameServiceSettings> GameServiceSettings::FromJson(const nlohmann::json& section) {
    if (!section.is_object()) {
        return Fail("game.json: /gameService must be an object");
    }
    GameServiceSettings settings;
    // The type is tested before get, which would throw on a value that is not a string. Every
    // problem in the section thus comes back as a Fail, not as a JSON exception.
    const auto bridge = section.find("javaBridgeClass");
    if (bridge == section.end() || !bridge->is_string() || bridge->get<std::string>().empty()) {
        return Fail("game.json: /gameService/javaBridgeClass must be a non-empty string");
    }
    settings.javaBridgeClass = bridge->get<std::string>();
    // An absent key keeps the default from the struct, but a key that is present and wrong is an
    // error, not a fallback.
    if (const auto it = section.find("callbackObject"); it != section.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            return Fail("game.json: /gameService/callbackObject must be a non-empty string");
        }
        settings.callbackObject = it->get<std::string>();
    }
    if (const auto it = section.find("achievementIds"); it != section.end()) {
        if (!it->is_array()) {
            return Fail("game.json: /gameService/achievementIds must be an array of strings");
        }
        // The first bad element ends the read and its index goes into the path: ["a", ""] fails at
        // /gameService/achievementIds/1. An empty array is accepted.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& id = (*it)[i];
            if (!id.is_string() || id.get<std::string>().empty()) {
                return Fail("game.json: /gameService/achievementIds/" + std::to_string(i) +
                            " must be a non-empty string");
            }
            settings.achievementIds.push_back(id.get<std::string>());
        }
    }
    return settings;
}

// --- construction and state -----------------------------------------------------------------------

LocalGameService::LocalGameService(std::string className, std::filesystem::path dataPath, std::string callbackObject,
                                   GameServiceState state)
    : className_(std::move(className)), dataPath_(std::move(dataPath)), callbackObject_(std::move(callbackObject)) {
    // Offline clears both flags, so a service started offline and then set online is signed out,
    // not signed in.
    online_ = state != GameServiceState::Offline;
    signedIn_ = state == GameServiceState::SignedIn;
}

LocalGameService::LocalGameService(const GameServiceSettings& settings, std::filesystem::path dataPath,
                                   GameServiceState state)
    : LocalGameService(settings.javaBridgeClass, std::move(dataPath), settings.callbackObject, state) {
    // A delegating constructor cannot initialise members as well, so the ids are set in the body.
    // With the other constructor the list stays empty, and loadAchievements reports only the ids
    // found in the store.
    achievementIds_ = settings.achievementIds;
}

// Being offline hides the sign-in flag without clearing it: SetOnline(false) followed by
// SetOnline(true) brings back SignedIn for a signed-in player.
GameServiceState LocalGameService::state() const {
    if (!online_) return GameServiceState::Offline;
    return signedIn_ ? GameServiceState::SignedIn : GameServiceState::SignedOut;
}

// kAllMethods is stored like any other name. Removing it lifts only the blanket silence; methods
// silenced by their own name stay silent. SetFailing works the same way.
void LocalGameService::SetNeverAnswer(const std::string& method, bool never) {
    if (never)
        silent_.insert(method);
    else
        silent_.erase(method);
}

void LocalGameService::SetFailing(const std::string& method, bool failing) {
    if (failing)
        failing_.insert(method);
    else
        failing_.erase(method);
}

void LocalGameService::SetRecordLost(const std::string& name, bool lost) {
    if (lost)
        lost_.insert(name);
    else
        lost_.erase(name);
}

// Looks the name up without inserting it, so a method never called gives 0. kAllMethods is no
// total here, as calls are counted under their real names.
int LocalGameService::CallCount(const std::string& method) const {
    const auto it = calls_.find(method);
    return it == calls_.end() ? 0 : it->second;
}

// Keeps a record inside the cloud folder and off the service's own files. The character list
// leaves out slashes, backslashes and colons, so a name cannot form a path. Both SaveGameData and
// LoadGameData must ask this before they join a name to cloudPath().
bool LocalGameService::IsValidRecordName(const std::string& name) {
    if (name.empty() || name.size() > kMaxRecordName || name.front() == '.') return false;
    // Dots are allowed one at a time, so "slot.1" passes while "a..b" is refused.
    if (name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.' || c == '~';
        if (!ok) return false;
    }
    // The service's own files (and what is kept of them when damaged) live beside the records; a
    // record must never land on one of them.
    if (name.starts_with(kAchievementsFile) || name.starts_with("gamecenter.json")) return false;
    // A record called "a.meta.json" would land on the description file that SaveGameData writes
    // for the record "a".
    return !EndsWith(name, ".meta.json") && !EndsWith(name, ".tmp");
}

// --- answers --------------------------------------------------------------------------------------

void LocalGameService::Answer(const std::string& method, const std::string& callback, std::string argument) {
    // Silence is decided when the answer is queued, not when it is due, so lifting it later does
    // not bring back an answer already dropped.
    if (silent_.contains(method) || silent_.contains(kAllMethods)) return;
    // The closure owns copies of its strings, because the caller's method arguments are gone by
    // the time it runs.
    answers_.Post(delay_, [object = callbackObject_, callback, argument = std::move(argument)] {
        JavaBridge::SendMessage(object, callback, argument);
    });
}

void LocalGameService::PressBack() {
    answers_.Post(AnswerDelay{}, [object = callbackObject_] { JavaBridge::SendMessage(object, "OnAndroidBack", ""); });
}

// --- the Java class -------------------------------------------------------------------------------

JavaValue LocalGameService::CallStatic(const std::string& className, const std::string& method, const Args& args) {
    if (className != className_) throw JavaException("java.lang.ClassNotFoundException: " + className);
    // Counted after the class check but before the signature check, so a call with wrong arguments
    // counts and one to another class does not.
    ++calls_[method];
    const auto noSuchMethod = [&]() -> JavaException {
        return JavaException("java.lang.NoSuchMethodError: no static method " + method + JavaSignature(args) + " in " +
                             className_);
    };
    // Compares the number of arguments and then each one's variant index; an empty list matches
    // only a call without arguments.
    const auto is = [&](std::initializer_list<std::size_t> types) {
        if (args.size() != types.size()) return false;
        std::size_t i = 0;
        for (const std::size_t t : types)
            if (args[i++].index() != t) return false;
        return true;
    };
    // Positions of String, long and byte[] in the JavaValue variant; they must change with its
    // order. Index 0, null, is in no signature below, so a null argument ends in
    // NoSuchMethodError.
    constexpr std::size_t S = 1, L = 2, B = 3;

    using Handler = std::function<JavaValue()>;
    // The handler is only chosen here and run at the end, so that the signature and the simulated
    // failure are settled before any work is done. The lambdas capture by reference, which holds
    // because they run before this call returns.
    Handler handler;
    if (method == "loginGooglePlay" && is({}))
        handler = [&] { return LoginGooglePlay(); };
    else if (method == "loadAchievements" && is({}))
        handler = [&] { return LoadAchievements(); };
    else if (method == "unlockAchievement" && is({S}))
        handler = [&] { return UnlockAchievement(Text(args[0])); };
    else if (method == "unlockIncrementAchievement" && is({S, S}))
        handler = [&] { return UnlockIncrementAchievement(Text(args[0]), Text(args[1])); };
    else if (method == "saveGameData" && is({S, B, S}))
        handler = [&] {
            // The short form passes no played time, which tells SaveGameData to keep the stored
            // one.
            return SaveGameData(Text(args[0]), std::nullopt, std::get<std::vector<std::uint8_t>>(args[1]),
                                Text(args[2]));
        };
    else if (method == "saveGameData" && is({S, L, B, S}))
        handler = [&] {
            return SaveGameData(Text(args[0]), std::get<std::int64_t>(args[1]),
                                std::get<std::vector<std::uint8_t>>(args[2]), Text(args[3]));
        };
    else if (method == "loadGameData" && is({S}))
        handler = [&] { return LoadGameData(Text(args[0])); };
    else if (method == "getSaveDataByte" && is({}))
        handler = [&] { return GetSaveDataByte(); };
    else if (method == "releaseSaveDataByte" && is({}))
        handler = [&] { return ReleaseSaveDataByte(); };
    else if (method == "showSaveDataUiGoogle" && is({}))
        handler = [&] { return ShowSaveDataUi(); };
    if (!handler) throw noSuchMethod();

    // Comes after the signature check, so an unknown method still reports NoSuchMethodError even
    // when every method is set to fail.
    if (failing_.contains(method) || failing_.contains(kAllMethods))
        throw JavaException("java.lang.RuntimeException: " + className_ + "." + method + " failed (simulated)");
    return handler();
}

JavaValue LocalGameService::LoginGooglePlay() {
    // A refusal blocks only a new sign-in: a player who is already signed in and online still
    // answers "1".
    if (online_ && !signedIn_ && !refuseSignIn_) signedIn_ = true;
    Answer("loginGooglePlay", "GoogleLoginResult", Available() ? "1" : "0");
    return {};
}

JavaValue LocalGameService::LoadAchievements() {
    if (!online_) {
        Answer("loadAchievements", "LoadAchievementFail", "offline");
        return {};
    }
    if (!signedIn_) {
        Answer("loadAchievements", "LoadAchievementFail", "not signed in");
        return {};
    }
    const nlohmann::json states = ReadAchievements();
    // Every configured id in its configured order, then any other id the store has seen. A set
    // keeps this linear in the number of ids.
    std::vector<std::string> ids = achievementIds_;
    // The views point into achievementIds_, not into ids, because ids grows in the loop below and
    // may move its strings.
    const std::unordered_set<std::string_view> listed(achievementIds_.begin(), achievementIds_.end());
    for (const auto& [id, entry] : states.items())
        if (!listed.contains(id)) ids.push_back(id);
    std::string joined;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // An entry that is not an object, or has no state of 0, is not unlocked.
        int state = 1;
        if (const auto it = states.find(ids[i]); it != states.end() && it->is_object()) {
            const auto found = it->find("achievementState");
            if (found != it->end() && found->is_number_integer() && *found == 0) state = 0;
        }
        if (i > 0) joined += ';';
        // Gives one JSON object per id, such as
        // {"achievementId":"a","achievementState":0};{"achievementId":"b","achievementState":1}.
        // The text as a whole is not a JSON array, and with no ids it is empty. The replace
        // handler keeps dump from throwing on invalid UTF-8.
        joined += nlohmann::json{{"achievementId", ids[i]}, {"achievementState", state}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    Answer("loadAchievements", "LoadAchievementSuccess", std::move(joined));
    return {};
}

JavaValue LocalGameService::UnlockAchievement(const std::string& id) {
    if (!Available()) {
        Log::Info("LocalGameService: unlockAchievement " + id +
                  " not sent: " + (online_ ? "not signed in" : "offline"));
        return {};
    }
    if (id.empty()) {
        Log::Warning("LocalGameService: unlockAchievement without an id");
        return {};
    }
    nlohmann::json states = ReadAchievements();
    // operator[] adds a null entry for a new id, which the next line turns into an object. An
    // existing object is kept, so its step count survives the unlock.
    nlohmann::json& entry = states[id];
    if (!entry.is_object()) entry = nlohmann::json::object();
    entry["achievementState"] = 0;
    WriteAchievements(states);
    // What the phone's service would show as a toast; runs and tests watch for it.
    Log::Info("LocalGameService: achievement " + id + " unlocked");
    return {};
}

JavaValue LocalGameService::UnlockIncrementAchievement(const std::string& id, const std::string& amount) {
    if (!Available()) {
        Log::Info("LocalGameService: unlockIncrementAchievement " + id +
                  " not sent: " + (online_ ? "not signed in" : "offline"));
        return {};
    }
    std::int64_t steps = 0;
    // from_chars must use up the whole text: "3" passes, "3x" stops early, "" and "+3" fail to
    // parse, and a number too large for 64 bits sets ec. "0" and "-2" do parse and are turned away
    // by the sign test.
    const auto [end, ec] = std::from_chars(amount.data(), amount.data() + amount.size(), steps);
    if (id.empty() || ec != std::errc{} || end != amount.data() + amount.size() || steps <= 0) {
        Log::Warning("LocalGameService: unlockIncrementAchievement " + id + " by '" + amount +
                     "' ignored: needs an id and a positive whole number of steps");
        return {};
    }
    // The simulated service knows no step totals, so it only keeps the count; the state stays.
    nlohmann::json states = ReadAchievements();
    nlohmann::json& entry = states[id];
    if (!entry.is_object()) entry = nlohmann::json::object();
    if (!entry.contains("achievementState")) entry["achievementState"] = 1;
    // Steps add up over calls: 4 stored and an amount of "3" give 7. A missing count starts at 0.
    const std::int64_t before = entry.value("steps", std::int64_t{0});
    entry["steps"] = before + steps;
    WriteAchievements(states);
    return {};
}

JavaValue LocalGameService::SaveGameData(const std::string& name, std::optional<std::int64_t> playedMs,
                                         const std::vector<std::uint8_t>& data, const std::string& description) {
    // Every failed save leaves through here, so each one logs its reason and queues "0". It
    // returns the void value, which lets the caller write return fail(...).
    const auto fail = [&](const std::string& why) {
        Log::Warning("LocalGameService: saveGameData '" + name + "' failed: " + why);
        Answer("saveGameData", "SaveDataResult", "0");
        return JavaValue{};
    };
    if (!IsValidRecordName(name)) return fail("not a record name the service accepts");
    if (!Available()) return fail(online_ ? "not signed in" : "offline");

    const std::filesystem::path file = cloudPath() / name;
    const std::filesystem::path metaFile = cloudPath() / (name + ".meta.json");
    nlohmann::json meta = nlohmann::json::object();
    if (!playedMs) {
        // The short form leaves the played time as it was, as the service does for an unset field.
        if (const auto old = FileIO::Read(metaFile); old && JsonDepthProblem(*old).empty()) {
            // Parsing without exceptions gives a discarded value for broken text, which is no
            // object, so the played time is then simply left out of the new file.
            const auto parsed = nlohmann::json::parse(*old, nullptr, false);
            if (parsed.is_object() && parsed.contains("playedTimeMillis"))
                meta["playedTimeMillis"] = parsed["playedTimeMillis"];
        }
    } else {
        meta["playedTimeMillis"] = *playedMs;
    }
    meta["description"] = description;
    // The bytes are written first, so a failure here leaves the old description file untouched.
    // "1" is queued only after both writes have succeeded.
    if (const auto written = FileIO::WriteAtomic(file, data); !written) return fail(written.message());
    if (const auto written =
            FileIO::WriteAtomic(metaFile, meta.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
        !written)
        return fail(written.message());
    Answer("saveGameData", "SaveDataResult", "1");
    return {};
}

JavaValue LocalGameService::LoadGameData(const std::string& name) {
    // Stays empty for a refused name, a player who is offline or signed out, a lost record or a
    // failed read; all of these answer "0".
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!IsValidRecordName(name))
        Log::Warning("LocalGameService: loadGameData '" + name + "' refused: not a record name the service accepts");
    else if (Available() && !lost_.contains(name))
        if (auto read = FileIO::ReadBytes(cloudPath() / name)) bytes = std::move(read).value();

    // Answer is not used for a load because the closure must also set held_, so the silence test
    // is repeated here. A silenced load leaves the bytes held before as they were.
    if (silent_.contains("loadGameData") || silent_.contains(kAllMethods)) return {};
    // The bytes become the held ones when the read completes, which is when its answer arrives.
    answers_.Post(delay_, [this, object = callbackObject_, bytes = std::move(bytes)] {
        // Set before the message goes out, so a receiver can call getSaveDataByte while it handles
        // LoadSaveDataResult. A failed load empties held_ too. The closure uses this, so it must
        // not run after the service is gone.
        held_ = bytes;
        JavaBridge::SendMessage(object, "LoadSaveDataResult", bytes ? "1" : "0");
    });
    return {};
}

JavaValue LocalGameService::GetSaveDataByte() const {
    // Null means that nothing is held, which differs from a record of zero bytes: that one comes
    // back as an empty byte[].
    if (!held_) return {};
    return *held_;
}

JavaValue LocalGameService::ReleaseSaveDataByte() {
    held_.reset();
    return {};
}

JavaValue LocalGameService::ShowSaveDataUi() {
    // No screen to show here: the player closes it at once without choosing a save.
    const int shown = Available() ? 1 : 0;
    // While offline or signed out the answer still comes, with showUiState 0; the save name is
    // empty in both cases.
    Answer("showSaveDataUiGoogle", "SaveDataUiShowResult",
           nlohmann::json{{"showUiState", shown}, {"currentSaveName", ""}}.dump());
    return {};
}

// --- achievement store ----------------------------------------------------------------------------

nlohmann::json LocalGameService::ReadAchievements() const {
    const std::filesystem::path file = cloudPath() / kAchievementsFile;
    const auto text = FileIO::Read(file);
    if (!text) return nlohmann::json::object();
    // Text that fails the depth check is never parsed and becomes null. Null, a failed parse and a
    // valid document that is not an object, such as an array, all count as damaged below.
    const std::string tooDeep = JsonDepthProblem(*text);
    auto parsed = tooDeep.empty() ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!parsed.is_object()) {
        Log::Error("LocalGameService: " + file.string() + " is damaged" +
                   (tooDeep.empty() ? "" : " (" + tooDeep + ")") + "; the achievements start again");
        // Moving the file away keeps its contents from being replaced by the next
        // WriteAchievements, which writes to the same path.
        if (!FileIO::MoveAside(file, "damaged"))
            Log::Error("LocalGameService: cannot move " + file.string() + " aside");
        return nlohmann::json::object();
    }
    return parsed;
}

// Replaces the whole file, so callers must pass everything ReadAchievements returned with their
// change made in it, not the changed entry alone.
bool LocalGameService::WriteAchievements(const nlohmann::json& states) const {
    const auto written = FileIO::WriteAtomic(cloudPath() / kAchievementsFile,
                                             states.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    if (written) return true;
    Log::Error("LocalGameService: cannot write the achievements: " + written.message());
    return false;
}

}  // namespace engine
