#include "app/GameBoot.h"

#include <filesystem>
#include <memory>

#include "app/AndroidManager.h"
#include "app/GameComponents.h"
#include "app/PlatManager.h"
#include "display/DisplayComponents.h"
#include "input/InputComponents.h"
#include "minigames/MiniGameCommands.h"
#include "notices/NoticeService.h"
#include "platform/async/FrameWait.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameCenter.h"
#include "platform/bridge/SocialPlatform.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptManager.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/ui/UIManager.h"
#include "progress/ProgressCommands.h"
#include "saves/ExitToTitle.h"
#include "saves/SaveCommands.h"
#include "saves/SaveData.h"
#include "story/ControlPanel.h"
#include "story/GameUIManager.h"
#include "story/StoryCommands.h"
#include "story/StoryPanelCommands.h"
#include "story/StoryPanelComponents.h"
#include "title/TitleComponents.h"
#include "title/TitleMenu.h"
#include "title/TitleNewGameButton.h"

namespace veyra {

namespace {

// The phone's side of the game service; on this machine the local stand-ins answer.
std::string InstallGameService(engine::World& world, const BootOptions& options) {
    std::string callbackObject = "VellAndroidHelper";
    const auto config = engine::EngineConfiguration::Load(options.contentPath);
    if (!config) return callbackObject;
    // Without usable settings there is no game service: the bridge's own component reports that.
    const auto settings = engine::GameServiceSettings::FromJson(config->Section("gameService"));
    if (!settings) return callbackObject;
    callbackObject = settings->callbackObject;
    auto service = std::make_shared<engine::LocalGameService>(*settings, world.dataPath(), options.cloud);
    if (options.cloudDelaySeconds > 0) service->SetAnswerDelaySeconds(options.cloudDelaySeconds);
    engine::JavaBridge::SetJavaSide(std::move(service));
    if (world.application().platform() == engine::RuntimePlatform::IPhonePlayer)
        engine::SocialPlatform::Install(std::make_shared<engine::LocalGameCenter>(world.dataPath()));
    return callbackObject;
}

// Joined once per world: every initialisation of the engine, the first and each reload after a
// playthrough, ends on the title screen.
struct TitleListener {
    engine::ScriptEngine::ListenerId id = 0;
};
engine::ScriptEngine::ListenerId& titleListener() { return engine::WorldContext::Current().Get<TitleListener>().id; }

void OnEngineInitialized() {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (auto* title = ui ? ui->GetUI<TitleMenu>() : nullptr) {
        if (!title->Visible()) title->Show();
        return;
    }
    // Content without a title screen goes straight into the story.
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    auto* scripts = engine::ScriptEngine::GetService<engine::ScriptManager>();
    if (!player || !scripts || scripts->startGameScriptName().empty()) {
        engine::Log::Error(TitleNewGameButton::kNoStartScript);
        return;
    }
    player->PreloadAndPlayAsync(scripts->startGameScriptName()).Forget();
}

}  // namespace

engine::Expected<void> CheckGameConfiguration(const engine::EngineConfiguration& config) {
    const auto scripts = config.json.find("scripts");
    if (scripts == config.json.end()) return engine::Ok();
    if (!scripts->is_object())
        return engine::Fail("game.json: /scripts must be an object naming the titleScript and the startGameScript");
    if (scripts->contains("startGameScript") && engine::IsBlank(config.startGameScript))
        return engine::Fail("game.json: /scripts/startGameScript is empty; name the script a new game starts with");
    return engine::Ok();
}

void RegisterGame() {
    // The engine's services, commands and listeners are the world's: each new world gets the
    // game's again. Its component types come first: the game's derive from them.
    engine::ConfigureScriptEngine();
    // Component types are the process's: scene files name them, whatever world reads them.
    static const bool registered = [] {
        RegisterGameComponents(engine::ComponentRegistry::Shared());
        RegisterTitleComponents(engine::ComponentRegistry::Shared());
        RegisterStoryPanelComponents(engine::ComponentRegistry::Shared());
        RegisterStory();
        return true;
    }();
    (void)registered;
    struct Joined {
        bool done = false;
    };
    if (auto& joined = engine::WorldContext::Current().Get<Joined>(); !joined.done) {
        joined.done = true;
        engine::UIManagerFactory() = [](engine::World& w, const engine::EngineConfiguration& config) {
            return std::unique_ptr<engine::EngineService>(std::make_unique<GameUIManager>(w, config));
        };
        engine::ScriptPlayer::AddCommandRegistrar(&RegisterProgressCommands);
        engine::ScriptPlayer::AddCommandRegistrar(&RegisterMiniGameCommands);
        engine::ScriptPlayer::AddCommandRegistrar(&RegisterSaveCommands);
        ExitToTitle::ShowTitle() = [](engine::UIManager& panels) {
            if (auto* controls = panels.GetUI<ControlPanel>())
                controls->SetState(ControlPanel::kHidden, ControlPanel::kHidden);
            if (auto* title = panels.GetUI<TitleMenu>()) title->Show();
        };
        engine::ScriptPlayer::AddCommandRegistrar(&RegisterStoryPanelCommands);
        engine::ScriptPlayer::AddCommandRegistrar(&RegisterStoryCommands);
        engine::ScriptPlayer::SetSavedSpotGoneHandler(
            [](const engine::PlaybackSpot&, int) { NoticeService::Raise(NoticeService::kSavedPlaceGone); });
        JoinStoryListeners();
        JoinInputListeners();
    }
}

engine::Task<> BootGame(engine::World& world, BootOptions options) {
    RegisterGame();
    auto& app = world.application();
    if (app.contentPath().empty()) app.SetContentPath(std::filesystem::absolute(options.contentPath).string());
    // A scene started in place of the story (the developer harness) gets no title screen.
    if (titleListener() == 0 && options.scene.empty())
        titleListener() = engine::ScriptEngine::AddInitializationFinishedListener(&OnEngineInitialized);
    CreatePlatformObjects(world, InstallGameService(world, options));
    CreateDisplayObjects(world);
    if (!options.scene.empty()) {
        const auto built =
            engine::SceneLoader(app.contentPath()).Instantiate(world, engine::SceneSource::Named(options.scene));
        if (!built.ok()) co_return;  // logged by the loader
    }

    if (app.platform() == engine::RuntimePlatform::Android) {
        // AndroidManager restores the cloud saves first and then starts the engine; it gives up on
        // a silent game service after its time-out, so this wait ends.
        co_await engine::WaitUntil([] {
            return engine::ScriptEngine::Initialized() ||
                   (AndroidManager::processInitEngine() && !engine::ScriptEngine::Initializing());
        });
    } else {
        co_await engine::ScriptEngine::InitializeAsync(world, app.contentPath());
    }
    if (!engine::ScriptEngine::Initialized()) co_return;
    engine::Log::Info("Script engine initialised");
    if (!options.scene.empty()) engine::Log::Info("Scene " + options.scene + " started");
}

}  // namespace veyra
