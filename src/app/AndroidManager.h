#pragma once
// Android startup: fetch the player's cloud saves, put them into the save folder, and only then
// start the script engine, so the engine reads the restored files. Also the cloud upload and the
// cloud-side deletion of the game slot, which the save, ending and achievement paths call.
//
// When things happen:
//   Awake          joins the bridge's sign-in and cloud-record notifications and asks for "Save_0".
//                  Every answer that is not the last record asks for the next one; the last record
//                  (the first ending in "$") has the package checked and its files restored, then
//                  the engine starts. No data, a missing record, a damaged package, a failing call,
//                  or no answer within the time-out: the engine starts on the local files, and an
//                  answer that comes later is ignored.
//   InitEngine     starts the engine at most once per process. When that initialisation finishes,
//                  ApplicationReload starts the first-run language choice and the achievement load,
//                  once; later reloads do not repeat them.
//   OnDestroy      leaves the notifications.
//
// game.json, section "gameService" (besides the bridge's own keys):
//   "cloudLoadTimeoutSeconds": 10   real seconds to wait for each cloud answer (a positive number)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Application.h"
#include "platform/script/ScriptEngine.h"
#include "platform/ui/Event.h"

namespace engine {
struct EngineConfiguration;
class World;
}  // namespace engine

namespace veyra {

class AndroidManager : public engine::Component {
public:
    // Set by the first InitEngine of the process; never cleared.
    static inline bool processInitEngine = false;
    // The last sign-in result the bridge reported.
    static inline bool GoogleLoginStatus = false;
    // Called once, when the engine that InitEngine started has finished initialising: the achievement
    // component's load from the game service goes here (it checks that an instance exists).
    static inline std::function<void()> achievementLoadHook;

    static constexpr double defaultCloudLoadTimeoutSeconds = 10.0;

    // --- cloud upload --------------------------------------------------------------------------
    // Packs the save folder and uploads every record, without waiting for answers.
    static void SaveCloud();
    // Uploads a package of the settings and global saves only, as "Save_0": the game slot is gone
    // from the cloud (older records are never read again, as "Save_0" now ends the package).
    static void DeleteSave();

    // --- download and engine start -------------------------------------------------------------
    // Requests record "Save_<id>"; a failing Java call throws to the caller.
    void LoadCloud(int id);
    // Fire-and-forget.
    engine::Task<> InitEngine();
    // The engine's initialisation-finished handler (joined by InitEngine).
    static void ApplicationReload();
    // First-run language choice; fire-and-forget.
    static engine::Task<> InitDefaultLanguage();
    // Device language -> locale and reveal speed, stored with the settings save.
    static void SetDefaultLanguage();
    // Destroys the engine and initialises it again 500 ms (real time) later; fire-and-forget.
    static engine::Task<> ReLoadEngine();
    void OnGoogleLogin(bool status);

    struct DefaultLanguage {
        std::string_view locale;
        float revealSpeed;
    };
    [[nodiscard]] static DefaultLanguage DefaultLanguageFor(engine::SystemLanguage language);

    // True from Awake until the download has ended one way or another.
    [[nodiscard]] bool downloading() const { return downloading_; }
    [[nodiscard]] double cloudLoadTimeoutSeconds() const { return timeoutSeconds_; }
    // "gameService.cloudLoadTimeoutSeconds"; a wrong value is logged and the default used.
    [[nodiscard]] static double CloudLoadTimeoutFrom(const engine::EngineConfiguration& config);

    // A fresh process, for tests: the static flags cleared and the engine listener dropped.
    static void ResetProcessState();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCloudLoaded(const std::vector<std::uint8_t>* curBytes);
    void RequestRecord(int id);
    // Ends the download without restoring anything and starts the engine on the local files.
    void GiveUpDownload(const std::string& reason);
    void FinishDownload();
    static engine::Task<> WatchForSilence(engine::Ref<AndroidManager> self);
    static engine::Task<> StartEngine(engine::World& world);

    engine::ListenerHandle login_;
    engine::ListenerHandle loaded_;
    engine::ListenerHandle loadFailed_;
    bool joined_ = false;
    bool downloading_ = false;
    // Bumped by every answer, so the time-out watch knows the service is still talking.
    unsigned answers_ = 0;
    double timeoutSeconds_ = defaultCloudLoadTimeoutSeconds;

    static inline engine::ScriptEngine::ListenerId reloadListener_ = 0;
};

}  // namespace veyra
