#include "app/AndroidManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "notices/NoticeService.h"
#include "platform/async/FrameWait.h"
#include "platform/bridge/JavaValue.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "saves/SaveData.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

using engine::Log;
using engine::ScriptEngine;
using engine::SystemLanguage;

namespace {

constexpr std::string_view kFirstPlayKey = "FirstPlayveyra";

// Upload and download both take their names from here, so record k is requested under the name it
// was stored under.
std::string RecordName(std::size_t k) { return "Save_" + std::to_string(k); }

}  // namespace

// --- configuration ---------------------------------------------------------------------------------

double AndroidManager::CloudLoadTimeoutFrom(const engine::EngineConfiguration& config, bool firstLaunch) {
    const char* key = firstLaunch ? "firstLaunchCloudLoadTimeoutSeconds" : "cloudLoadTimeoutSeconds";
    const double fallback = firstLaunch ? defaultFirstLaunchCloudLoadTimeoutSeconds : defaultCloudLoadTimeoutSeconds;
    const nlohmann::json& section = config.Section("gameService");
    const auto it = section.find(key);
    // A missing key is normal and silent; only a value that is present but unusable gets logged.
    if (it == section.end()) return fallback;
    // The type test comes first because get<double>() throws on a string or an object. Zero and
    // negative values are refused since WatchForSilence would find its deadline already past on
    // the first look.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0) {
        Log::Error(std::string("game.json: /gameService/") + key + " must be a positive number of seconds; using " +
                   std::to_string(static_cast<int>(fallback)));
        return fallback;
    }
    return it->get<double>();
}

// --- the sync state in the preferences -------------------------------------------------------------

namespace {

// Null when no world is running; callers test for it and then record nothing.
engine::Preferences* CurrentPreferences() {
    engine::World* w = engine::World::Current();
    return w ? &w->preferences() : nullptr;
}

// An empty text stands for "never synced". Awake takes the longer first-launch wait from it, and
// CompleteDownload will not trust such a device's saves over the cloud.
std::string SyncedDigest(const engine::Preferences& preferences) {
    return preferences.GetString(SaveData::syncDigestKey);
}

bool LocalSavesMade(const engine::Preferences& preferences) {
    return preferences.GetString(SaveData::localSavesMadeKey) == "True";
}

// Written at once, not at the end of the frame: a kill right after must not forget it.
void MarkLocalSavesMadeNow() {
    engine::Preferences* preferences = CurrentPreferences();
    if (!preferences || LocalSavesMade(*preferences)) return;
    preferences->SetString(SaveData::localSavesMadeKey, "True");
    preferences->Save();
}

void RecordSynced(const std::string& digest) {
    engine::Preferences* preferences = CurrentPreferences();
    if (!preferences) return;
    preferences->SetString(SaveData::syncDigestKey, digest);
    preferences->DeleteKey(SaveData::localSavesMadeKey);
    preferences->DeleteKey(SaveData::sentDigestsKey);
    preferences->Save();
}

std::vector<std::string> SentDigests(const engine::Preferences& preferences) {
    std::vector<std::string> out;
    const std::string text = preferences.GetString(SaveData::sentDigestsKey);
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t at = std::min(text.find(' ', from), text.size());
        if (at > from) out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

// Written before the records go out, at once: a kill before the answers must not forget that the
// cloud may now hold this package.
void RecordSent(const std::string& digest) {
    engine::Preferences* preferences = CurrentPreferences();
    if (!preferences) return;
    std::vector<std::string> sent = SentDigests(*preferences);
    std::erase(sent, digest);
    sent.push_back(digest);
    if (sent.size() > SaveData::sentDigestsKept)
        sent.erase(sent.begin(), sent.end() - static_cast<std::ptrdiff_t>(SaveData::sentDigestsKept));
    std::string text;
    for (const std::string& d : sent) text += (text.empty() ? "" : " ") + d;
    preferences->SetString(SaveData::sentDigestsKey, text);
    preferences->Save();
}

}  // namespace

void AndroidManager::MarkLocalSavesMade() { MarkLocalSavesMadeNow(); }

// --- lifecycle ---------------------------------------------------------------------------------------

void AndroidManager::Awake() {
    engine::World& w = world();
    const auto config = engine::EngineConfiguration::Load(w.application().contentPath());
    // Nothing synced yet: a first launch, where a cloud copy is worth a longer wait.
    const bool firstLaunch = SyncedDigest(w.preferences()).empty();
    if (config) {
        VellAndroidHelper::Configure(*config);
        timeoutSeconds_ = CloudLoadTimeoutFrom(*config, firstLaunch);
    } else {
        if (firstLaunch) timeoutSeconds_ = defaultFirstLaunchCloudLoadTimeoutSeconds;
        Log::Error("AndroidManager: " + config.message());
    }
    SaveData::LocateSaveFolder(w);

    login_ = VellAndroidHelper::OnLoginStatus.AddListener([this](bool status) { OnGoogleLogin(status); });
    loaded_ = VellAndroidHelper::OnLoaded.AddListener(
        [this](const std::vector<std::uint8_t>* bytes) { OnCloudLoaded(bytes); });
    loadFailed_ = VellAndroidHelper::OnLoadFailed.AddListener([this](const std::string& reason) {
        if (downloading_) GiveUpDownload(reason);
    });
    saved_ = VellAndroidHelper::OnSaveResult.AddListener([](bool stored) { OnUploadAnswered(stored); });
    joined_ = true;

    // A download collects records from nothing; an upload of this process may have left its own.
    SaveData::byteList().clear();
    SaveData::index() = 0;
    downloading_ = true;
    SetWaitingForCloud(true);
    Log::Info("Cloud save: waiting for the cloud saves (up to " +
              std::to_string(static_cast<int>(std::ceil(timeoutSeconds_))) + " s for each answer)");
    WatchForSilence().Forget(lifetime_.Token());
    RequestRecord(SaveData::index());
}

void AndroidManager::OnDestroy() {
    if (joined_) {
        VellAndroidHelper::OnLoginStatus.RemoveListener(login_);
        VellAndroidHelper::OnLoaded.RemoveListener(loaded_);
        VellAndroidHelper::OnLoadFailed.RemoveListener(loadFailed_);
        VellAndroidHelper::OnSaveResult.RemoveListener(saved_);
        joined_ = false;
    }
    if (downloading_) SetWaitingForCloud(false);
    downloading_ = false;
    if (runState().reloadListener != 0) {
        ScriptEngine::RemoveInitializationFinishedListener(runState().reloadListener);
        runState().reloadListener = 0;
    }
}

AndroidManager::RunState& AndroidManager::runState() { return engine::WorldContext::Current().Get<RunState>(); }

engine::Event<bool>& AndroidManager::cloudStatusChanged() {
    struct CloudStatus {
        engine::Event<bool> changed;
    };
    return engine::WorldContext::Current().Get<CloudStatus>().changed;
}

void AndroidManager::SetWaitingForCloud(bool waiting) {
    if (runState().waitingForCloud == waiting) return;
    runState().waitingForCloud = waiting;
    cloudStatusChanged().Invoke(waiting);
}

void AndroidManager::HoldBackUploads(const std::string& why) {
    runState().uploadsHeldBack = true;
    // Whatever this process saves from now on is newer than what the cloud was last known to hold.
    MarkLocalSavesMadeNow();
    Log::Warning("Cloud save: " + why + "; nothing is uploaded until the next start reads the cloud again");
    NoticeService::Raise(NoticeService::kUploadsHeldBack);
    runState().toldHeldBack = true;
}

// --- download ----------------------------------------------------------------------------------------

void AndroidManager::LoadCloud(int id) { VellAndroidHelper::LoadSaveData(RecordName(static_cast<std::size_t>(id))); }

// A request that throws is treated like a failed answer. Left to escape, it would leave the
// download open and the engine waiting until the timeout.
void AndroidManager::RequestRecord(int id) {
    try {
        LoadCloud(id);
    } catch (const std::exception& e) {
        GiveUpDownload(std::string("requesting ") + RecordName(static_cast<std::size_t>(id)) + " failed: " + e.what());
    }
}

void AndroidManager::OnCloudLoaded(const std::vector<std::uint8_t>* curBytes) {
    if (!downloading_) {
        Log::Warning("Cloud save: a cloud record arrived after the download had ended; ignored");
        return;
    }
    ++answers_;
    if (restartDownload_) {
        // The answer to a request made before the sign-in changed; the records so far may belong to
        // another player or be incomplete.
        restartDownload_ = false;
        SaveData::byteList().clear();
        SaveData::index() = 0;
        Log::Info("Cloud save: the sign-in changed during the download; reading the cloud again from Save_0");
        RequestRecord(SaveData::index());
        return;
    }
    SaveData::LoadGameTime(world().preferences());
    if (!curBytes || curBytes->empty()) {
        if (SaveData::index() > 0) {
            // Records without their end: a package cut short, not an empty cloud.
            const int missing = SaveData::index();
            GiveUpDownload("the cloud package is incomplete: " + std::to_string(missing) +
                               " record(s) without the closing \"$\", and " +
                               RecordName(static_cast<std::size_t>(missing)) + " is missing",
                           true);
            return;
        }
        SaveData::index() = 0;
        SaveData::byteList().clear();
        // An empty cloud is a completed read; remember it only if nothing better is known.
        if (SyncedDigest(world().preferences()).empty()) RecordSynced(std::string(SaveData::emptyCloudDigest));
        FinishDownload();
        return;
    }
    SaveData::byteList().push_back(*curBytes);
    if (curBytes->back() != static_cast<std::uint8_t>(SaveData::end[0])) {
        Log::Debug("VellOrvo-> curBytes");
        ++SaveData::index();
        RequestRecord(SaveData::index());
        return;
    }
    CompleteDownload();
}

void AndroidManager::CompleteDownload() {
    engine::Preferences& preferences = world().preferences();
    const std::string cloud = SaveData::Digest(SaveData::byteList());
    const std::string synced = SyncedDigest(preferences);
    SaveData::Reassemble();
    if (LocalSavesMade(preferences)) {
        const auto sent = SentDigests(preferences);
        const bool unchanged = !synced.empty() && synced == cloud;
        // An upload of this device whose answers never came (a kill, the player quitting right
        // after an ending): nobody else changed the cloud, and the local saves are at least as new.
        const bool ownUpload = !unchanged && std::find(sent.begin(), sent.end(), cloud) != sent.end();
        if (unchanged || ownUpload) {
            Log::Info(std::string("Cloud save: the cloud ") +
                      (unchanged ? "has not changed since this device last synced"
                                 : "holds an upload of this device whose answer never came") +
                      " and the local saves are newer; they are kept and uploaded");
            FinishDownload();
            SaveCloud();
            return;
        }
        // The cloud holds what this device has (its own upload whose answer never came, a kill
        // right after it): nothing to keep aside.
        auto kept = SaveData::LocalSavesMatchPackage()
                        ? engine::Expected<std::filesystem::path>(std::filesystem::path())
                        : SaveData::KeepLocalAside();
        if (!kept) {
            Log::Error("Cloud save: the local saves could not be kept aside (" + kept.message() +
                       "); the cloud copy is not restored");
            HoldBackUploads("the cloud copy differs from the local saves and could not be restored");
            FinishDownload();
            return;
        }
        if (!kept->empty())
            Log::Warning(
                "Cloud save: the cloud copy " + std::string(synced.empty() ? "may be newer than" : "changed since") +
                " the local saves; the local saves are kept in " + kept->string() + " and the cloud copy is restored");
    }
    switch (SaveData::RestoreFiles()) {
        case SaveData::RestoreOutcome::Restored:
        case SaveData::RestoreOutcome::Partial:
        case SaveData::RestoreOutcome::NothingToRestore:
            // The cloud copy is what this device now started from (pieces it refused are logged).
            RecordSynced(cloud);
            // Copies kept aside at earlier starts that hold nothing the folder does not hold now
            // would otherwise pile up with every start after an unanswered upload.
            SaveData::PruneKeptCopies();
            break;
        case SaveData::RestoreOutcome::Refused:
        case SaveData::RestoreOutcome::WriteFailed:
            // The local saves stay and differ from the cloud: uploading them would replace a cloud
            // copy that was never taken in.
            HoldBackUploads("the cloud copy could not be restored");
            break;
    }
    FinishDownload();
}

void AndroidManager::GiveUpDownload(const std::string& reason, bool warning) {
    const std::string line = "Cloud save: " + reason + "; starting with the local saves";
    if (warning)
        Log::Warning(line);
    else
        Log::Error(line);
    SaveData::index() = 0;
    SaveData::byteList().clear();
    // The played-time counter still needs its start point for this session.
    SaveData::LoadGameTime(world().preferences());
    HoldBackUploads("the cloud saves could not be read at start");
    FinishDownload();
}

void AndroidManager::FinishDownload() {
    // Cleared first, so that late answers are ignored and the watch ends, whatever the status
    // listeners or the engine start do next.
    downloading_ = false;
    restartDownload_ = false;
    SetWaitingForCloud(false);
    InitEngine().Forget();
}

engine::Task<> AndroidManager::WatchForSilence() {
    engine::World* w = engine::World::Current();
    if (!w) co_return;
    const engine::CancellationToken alive = lifetime_.Token();
    for (;;) {
        if (!downloading_) co_return;
        const unsigned answers = answers_;
        const double deadline = w->time().realtimeSinceStartup() + timeoutSeconds_;
        co_await engine::WaitUntil(
            [&] { return !downloading_ || answers_ != answers || w->time().realtimeSinceStartup() >= deadline; },
            alive);
        if (!downloading_) co_return;
        if (answers_ != answers) continue;
        GiveUpDownload("the game service did not answer within " + std::to_string(timeoutSeconds_) + " s");
        co_return;
    }
}

void AndroidManager::OnGoogleLogin(bool status) {
    GoogleLoginStatus() = status;
    if (!downloading_) {
        SaveData::byteList().clear();
        SaveData::index() = 0;
        return;
    }
    if (!status) {
        GiveUpDownload("the player was signed out during the cloud download");
        return;
    }
    // Emptying the records here would have the next answer read as the package's first record;
    // the answer on its way is dropped instead and the download begins again.
    restartDownload_ = true;
}

// --- engine start ------------------------------------------------------------------------------------

engine::Task<> AndroidManager::InitEngine() { return StartEngine(world()); }

engine::Task<> AndroidManager::StartEngine(engine::World& world) {
    if (processInitEngine()) co_return;
    processInitEngine() = true;
    if (ScriptEngine::Initialized()) {
        Log::Info("Orvo->InitEngine: the script engine is already initialised");
        co_return;
    }
    Log::Info("Orvo->InitEngine: initialising the script engine");
    runState().reloadListener = ScriptEngine::AddInitializationFinishedListener(&AndroidManager::ApplicationReload);
    // Every engine of the process (reloads too): a game save is a local save made since the sync.
    if (runState().saveWatchListener == 0)
        runState().saveWatchListener = ScriptEngine::AddInitializationFinishedListener([] {
            if (auto* state = ScriptEngine::GetService<engine::StateManager>())
                (void)state->onGameSaveFinished.AddListener(
                    [](const engine::GameStateMap&) { MarkLocalSavesMadeNow(); });
        });
    co_await ScriptEngine::InitializeAsync(world, world.application().contentPath());
}

void AndroidManager::ApplicationReload() {
    InitDefaultLanguage().Forget();
    if (achievementLoadHook()) {
        try {
            achievementLoadHook()();
        } catch (const std::exception& e) {
            Log::Error(std::string("AndroidManager: the achievement load failed to start: ") + e.what());
        }
    }
    ScriptEngine::RemoveInitializationFinishedListener(runState().reloadListener);
    runState().reloadListener = 0;
}

engine::Task<> AndroidManager::InitDefaultLanguage() {
    engine::World* w = engine::World::Current();
    if (!w) co_return;
    engine::Preferences& preferences = w->preferences();
    if (preferences.HasKey(kFirstPlayKey) && preferences.GetString(kFirstPlayKey) == "False") {
        Log::Debug("Orvo->Not FirstPlayveyra: " + preferences.GetString(kFirstPlayKey));
        co_return;
    }
    preferences.SetString(kFirstPlayKey, "True");
    Log::Debug("Orvo-> FirstPlayveyra True");
    co_await engine::WaitUntil([] { return ScriptEngine::Initialized(); });
    w = engine::World::Current();
    if (!w) co_return;
    w->preferences().SetString(kFirstPlayKey, "False");
    Log::Debug("Orvo->First EnterGame SetDefaultLanguage  FirstPlayveyra: " +
               w->preferences().GetString(kFirstPlayKey));
    SetDefaultLanguage();
}

AndroidManager::DefaultLanguage AndroidManager::DefaultLanguageFor(SystemLanguage language) {
    constexpr float kReading = 0.55f;
    switch (language) {
        case SystemLanguage::French: return {"fr", kReading};
        case SystemLanguage::Indonesian: return {"id", kReading};
        case SystemLanguage::Italian: return {"it", kReading};
        case SystemLanguage::Japanese: return {"ja", kReading};
        case SystemLanguage::Korean: return {"ko", kReading};
        case SystemLanguage::Portuguese: return {"pt-BR", kReading};
        case SystemLanguage::Russian: return {"ru", kReading};
        case SystemLanguage::Spanish: return {"es", kReading};
        case SystemLanguage::Turkish: return {"tr", kReading};
        case SystemLanguage::Ukrainian: return {"uk", kReading};
        case SystemLanguage::Vietnamese: return {"vi", kReading};
        case SystemLanguage::ChineseSimplified: return {"zh-CN", kReading};
        case SystemLanguage::ChineseTraditional: return {"zh-HK", kReading};
        default: return {"en", 0.75f};
    }
}

void AndroidManager::SetDefaultLanguage() {
    auto* localization = ScriptEngine::GetService<engine::LocalizationManager>();
    auto* printers = ScriptEngine::GetService<engine::TextPrinterManager>();
    auto* state = ScriptEngine::GetService<engine::StateManager>();
    if (!localization || !printers) return;
    engine::World* w = engine::World::Current();
    if (!w) return;
    const SystemLanguage language = w->application().systemLanguage();
    Log::Debug("Orvo->System Language:" + std::string(engine::SystemLanguageName(language)));
    const DefaultLanguage choice = DefaultLanguageFor(language);
    localization->SelectLocaleAsync(std::string(choice.locale)).Forget();
    printers->SetBaseRevealSpeed(choice.revealSpeed);
    if (state) NoticeService::TellIfNotSaved(state->SaveSettingsAsync(), NoticeService::kSettingsNotSaved).Forget();
}

engine::Task<> AndroidManager::ReLoadEngine() {
    Log::Debug("ReLoadEngine");
    // The title is already shown for the reload: a game started from it now would be torn down by
    // the reload and leave the rebuilt title over the story. Nothing is clickable until the new
    // engine has brought its own UI up (the block ends with the old UI service).
    engine::UIManager::InteractionBlock block;
    if (auto* ui = ScriptEngine::GetService<engine::UIManager>()) block = ui->ScopedBlock();
    co_await engine::Delay(500, engine::DelayType::Realtime);
    ScriptEngine::Destroy();
    engine::World* w = engine::World::Current();
    if (!w) co_return;
    co_await ScriptEngine::InitializeAsync(*w, w->application().contentPath());
}

// --- upload ------------------------------------------------------------------------------------------

namespace {

// Both uploads first store the played time and find the save folder; false when there is no game
// or when this process holds uploads back.
bool PrepareUpload(bool heldBack, bool& told) {
    engine::World* w = engine::World::Current();
    if (!w) {
        Log::Error("Cloud save: no world is running; nothing is uploaded");
        return false;
    }
    SaveData::SaveGameTime(w->preferences());
    SaveData::LocateSaveFolder(*w);
    MarkLocalSavesMadeNow();
    if (heldBack) {
        if (!told)
            Log::Warning("Cloud save: uploads are held back in this process; the local saves go up at a later start");
        told = true;
        return false;
    }
    return true;
}

}  // namespace

void AndroidManager::BeginUpload(const std::string& digest, std::size_t records) {
    // Answers of an earlier upload still on their way are counted with this one's: only when all
    // have come back stored is the newest package the one the cloud holds.
    runState().uploadDigest = digest;
    runState().uploadAnswersDue += records;
    RecordSent(digest);
}

void AndroidManager::OnUploadAnswered(bool ok) {
    if (runState().uploadAnswersDue == 0) return;
    if (!ok) runState().uploadFailed = true;
    if (--runState().uploadAnswersDue > 0) return;
    if (!runState().uploadFailed) RecordSynced(runState().uploadDigest);
    runState().uploadFailed = false;
}

void AndroidManager::SaveCloud() {
    if (!PrepareUpload(runState().uploadsHeldBack, runState().toldHeldBack) || !SaveData::JsonFileToByteArray()) return;
    BeginUpload(SaveData::Digest(SaveData::byteList()), 0);
    for (std::size_t i = 0; i < SaveData::byteList().size(); ++i) {
        try {
            VellAndroidHelper::SaveDataExtra(RecordName(i), SaveData::gameTime(), SaveData::byteList()[i],
                                             SaveData::LocalTimeText());
            ++runState().uploadAnswersDue;
        } catch (const std::exception& e) {
            // The records after it would form a package without its beginning.
            Log::Error("Cloud save: uploading " + RecordName(i) + " failed: " + e.what());
            if (runState().uploadAnswersDue > 0) runState().uploadFailed = true;
            return;
        }
    }
}

void AndroidManager::DeleteSave() {
    if (!PrepareUpload(runState().uploadsHeldBack, runState().toldHeldBack) || !SaveData::BuildPackage(2)) return;
    Log::Debug("VellDelete" + SaveData::PackageText());
    BeginUpload(SaveData::Digest(SaveData::PackageText()), 0);
    try {
        VellAndroidHelper::SaveDataExtra(RecordName(0), SaveData::gameTime(), SaveData::bytes(),
                                         SaveData::LocalTimeText());
        ++runState().uploadAnswersDue;
    } catch (const std::exception& e) {
        Log::Error("Cloud save: uploading " + RecordName(0) + " failed: " + e.what());
        if (runState().uploadAnswersDue > 0) runState().uploadFailed = true;
    }
}

}  // namespace veyra
