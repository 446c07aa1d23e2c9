#include "app/AndroidManager.h"

#include <cmath>
#include <exception>

#include "platform/async/FrameWait.h"
#include "platform/bridge/JavaValue.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "saves/SaveData.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

using engine::Log;
using engine::ScriptEngine;
using engine::SystemLanguage;

namespace {

constexpr std::string_view kFirstPlayKey = "FirstPlayveyra";

std::string RecordName(std::size_t k) { return "Save_" + std::to_string(k); }

}  // namespace

// --- configuration ---------------------------------------------------------------------------------

double AndroidManager::CloudLoadTimeoutFrom(const engine::EngineConfiguration& config) {
    const nlohmann::json& section = config.Section("gameService");
    const auto it = section.find("cloudLoadTimeoutSeconds");
    if (it == section.end()) return defaultCloudLoadTimeoutSeconds;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0) {
        Log::Error("game.json: /gameService/cloudLoadTimeoutSeconds must be a positive number of seconds; using " +
                   std::to_string(static_cast<int>(defaultCloudLoadTimeoutSeconds)));
        return defaultCloudLoadTimeoutSeconds;
    }
    return it->get<double>();
}

// --- lifecycle ---------------------------------------------------------------------------------------

void AndroidManager::Awake() {
    engine::World& w = world();
    std::string error;
    const auto config = engine::EngineConfiguration::Load(w.application().contentPath(), error);
    if (config) {
        VellAndroidHelper::Configure(*config);
        timeoutSeconds_ = CloudLoadTimeoutFrom(*config);
    } else {
        Log::Error("AndroidManager: " + error);
    }
    SaveData::LocateSaveFolder(w);

    login_ = VellAndroidHelper::OnLoginStatus.AddListener([this](bool status) { OnGoogleLogin(status); });
    loaded_ = VellAndroidHelper::OnLoaded.AddListener([this](const std::vector<std::uint8_t>* bytes) { OnCloudLoaded(bytes); });
    loadFailed_ = VellAndroidHelper::OnLoadFailed.AddListener([this](const std::string& reason) {
        if (downloading_) GiveUpDownload(reason);
    });
    joined_ = true;

    // A download collects records from nothing; an upload of this process may have left its own.
    SaveData::byteList.clear();
    SaveData::index = 0;
    downloading_ = true;
    WatchForSilence(engine::Ref<AndroidManager>(this)).Forget();
    RequestRecord(SaveData::index);
}

void AndroidManager::OnDestroy() {
    if (joined_) {
        VellAndroidHelper::OnLoginStatus.RemoveListener(login_);
        VellAndroidHelper::OnLoaded.RemoveListener(loaded_);
        VellAndroidHelper::OnLoadFailed.RemoveListener(loadFailed_);
        joined_ = false;
    }
    downloading_ = false;
    if (reloadListener_ != 0) {
        ScriptEngine::RemoveInitializationFinishedListener(reloadListener_);
        reloadListener_ = 0;
    }
}

void AndroidManager::ResetProcessState() {
    processInitEngine = false;
    GoogleLoginStatus = false;
    achievementLoadHook = nullptr;
    if (reloadListener_ != 0) ScriptEngine::RemoveInitializationFinishedListener(reloadListener_);
    reloadListener_ = 0;
}

// --- download ----------------------------------------------------------------------------------------

void AndroidManager::LoadCloud(int id) { VellAndroidHelper::LoadSaveData(RecordName(static_cast<std::size_t>(id))); }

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
    SaveData::LoadGameTime(world().preferences());
    if (!curBytes || curBytes->empty()) {
        SaveData::index = 0;
        SaveData::byteList.clear();
        FinishDownload();
        return;
    }
    SaveData::byteList.push_back(*curBytes);
    if (curBytes->back() != static_cast<std::uint8_t>(SaveData::end[0])) {
        Log::Debug("VellOrvo-> curBytes");
        ++SaveData::index;
        RequestRecord(SaveData::index);
        return;
    }
    SaveData::Reassemble();
    (void)SaveData::RestoreFiles();  // every outcome is logged; the engine starts either way
    FinishDownload();
}

void AndroidManager::GiveUpDownload(const std::string& reason) {
    Log::Error("Cloud save: " + reason + "; starting with the local saves");
    SaveData::index = 0;
    SaveData::byteList.clear();
    // The played-time counter still needs its start point for this session.
    SaveData::LoadGameTime(world().preferences());
    FinishDownload();
}

void AndroidManager::FinishDownload() {
    downloading_ = false;
    InitEngine().Forget();
}

engine::Task<> AndroidManager::WatchForSilence(engine::Ref<AndroidManager> self) {
    engine::World* w = engine::World::Current();
    if (!w) co_return;
    for (;;) {
        AndroidManager* me = self.get();
        if (!me || !me->downloading_) co_return;
        const unsigned answers = me->answers_;
        const double deadline = w->time().realtimeSinceStartup() + me->timeoutSeconds_;
        co_await engine::WaitUntil([&] {
            const AndroidManager* m = self.get();
            return !m || !m->downloading_ || m->answers_ != answers || w->time().realtimeSinceStartup() >= deadline;
        });
        me = self.get();
        if (!me || !me->downloading_) co_return;
        if (me->answers_ != answers) continue;
        me->GiveUpDownload("the game service did not answer within " + std::to_string(me->timeoutSeconds_) + " s");
        co_return;
    }
}

void AndroidManager::OnGoogleLogin(bool status) {
    GoogleLoginStatus = status;
    SaveData::byteList.clear();
    SaveData::index = 0;
}

// --- engine start ------------------------------------------------------------------------------------

engine::Task<> AndroidManager::InitEngine() { return StartEngine(world()); }

engine::Task<> AndroidManager::StartEngine(engine::World& world) {
    if (processInitEngine) co_return;
    processInitEngine = true;
    if (ScriptEngine::Initialized()) {
        Log::Info("Orvo->InitEngine: the script engine is already initialised");
        co_return;
    }
    Log::Info("Orvo->InitEngine: initialising the script engine");
    reloadListener_ = ScriptEngine::AddInitializationFinishedListener(&AndroidManager::ApplicationReload);
    co_await ScriptEngine::InitializeAsync(world, world.application().contentPath());
}

void AndroidManager::ApplicationReload() {
    InitDefaultLanguage().Forget();
    if (achievementLoadHook) {
        try {
            achievementLoadHook();
        } catch (const std::exception& e) {
            Log::Error(std::string("AndroidManager: the achievement load failed to start: ") + e.what());
        }
    }
    ScriptEngine::RemoveInitializationFinishedListener(reloadListener_);
    reloadListener_ = 0;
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
    Log::Debug("Orvo->First EnterGame SetDefaultLanguage  FirstPlayveyra: " + w->preferences().GetString(kFirstPlayKey));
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
    if (state) state->SaveSettingsAsync().Forget();
}

engine::Task<> AndroidManager::ReLoadEngine() {
    Log::Debug("ReLoadEngine");
    co_await engine::Delay(500, engine::DelayType::Realtime);
    ScriptEngine::Destroy();
    engine::World* w = engine::World::Current();
    if (!w) co_return;
    co_await ScriptEngine::InitializeAsync(*w, w->application().contentPath());
}

// --- upload ------------------------------------------------------------------------------------------

namespace {

// Both uploads first store the played time and find the save folder; false when there is no game.
bool PrepareUpload() {
    engine::World* w = engine::World::Current();
    if (!w) {
        Log::Error("Cloud save: no world is running; nothing is uploaded");
        return false;
    }
    SaveData::SaveGameTime(w->preferences());
    SaveData::LocateSaveFolder(*w);
    return true;
}

}  // namespace

void AndroidManager::SaveCloud() {
    if (!PrepareUpload() || !SaveData::JsonFileToByteArray()) return;
    for (std::size_t i = 0; i < SaveData::byteList.size(); ++i) {
        try {
            VellAndroidHelper::SaveDataExtra(RecordName(i), SaveData::gameTime, SaveData::byteList[i], SaveData::LocalTimeText());
        } catch (const std::exception& e) {
            // The records after it would form a package without its beginning.
            Log::Error("Cloud save: uploading " + RecordName(i) + " failed: " + e.what());
            return;
        }
    }
}

void AndroidManager::DeleteSave() {
    if (!PrepareUpload() || !SaveData::BuildPackage(2)) return;
    Log::Debug("VellDelete" + SaveData::PackageText());
    try {
        VellAndroidHelper::SaveDataExtra(RecordName(0), SaveData::gameTime, SaveData::bytes, SaveData::LocalTimeText());
    } catch (const std::exception& e) {
        Log::Error("Cloud save: uploading " + RecordName(0) + " failed: " + e.what());
    }
}

}  // namespace veyra
