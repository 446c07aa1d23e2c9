#pragma once
// Android startup: fetch the player's cloud saves, put them into the save folder, and only then
// start the script engine, so the engine reads the restored files. Also the cloud upload and the
// cloud-side deletion of the game slot, which the save, ending and achievement paths call.
//
// When things happen:
//   Awake          joins the bridge's sign-in, cloud-record and upload-result notifications and asks
//                  for "Save_0". Every answer that is not the last record asks for the next one; the
//                  last record (the first ending in "$") completes the package, which the sync rule
//                  below restores or not, then the engine starts. No data for "Save_0": an empty
//                  cloud, the engine starts on the local files. A sign-in result during the download
//                  starts it again from "Save_0" (a sign-out gives it up).
//                  The cloud read did not complete (no answer within the time-out, a failing call,
//                  a missing later record, the player signed out): the engine starts on the local
//                  files and nothing is uploaded for the rest of the process (one warning); an
//                  answer that comes later is ignored. The next start reads the cloud again.
//   InitEngine     starts the engine at most once per process. When that initialisation finishes,
//                  ApplicationReload starts the first-run language choice and the achievement load,
//                  once; later reloads do not repeat them.
//   OnDestroy      leaves the notifications.
//
// The sync rule. Preferences keep the digest of the package this installation last restored or
// uploaded successfully ("VeyraCloudSync") and a mark that local saves were made since
// ("VeyraLocalSavesMade": set by every upload attempt, every game save and every upload held back;
// cleared when an upload is confirmed record by record, or by a restore). With a complete package:
//   no mark                                   restore it (piece by piece)
//   mark, and the cloud is the package last   skip the restore and upload the local files: the cloud
//   synced, or one this device sent since     has not changed, the local saves are newer
//   ("VeyraCloudSent", answers never came)
//   mark, and the cloud changed or nothing    keep the local save files aside in a dated folder in
//   is known                                  the save folder (a warning names it), then restore;
//                                             if they cannot be kept aside, nothing is restored and
//                                             uploads are held back, so neither side is lost; no
//                                             copy when the local files are the package's saves
// After a restore the kept folders that hold nothing new (the current saves, a newer copy's) go,
// and only the newest few of the rest stay.
//
// game.json, section "gameService" (besides the bridge's own keys):
//   "cloudLoadTimeoutSeconds": 10             real seconds to wait for each cloud answer
//   "firstLaunchCloudLoadTimeoutSeconds": 30  the same on a first launch (nothing synced yet), when
//                                             a cloud copy is worth more waiting; positive numbers

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/script/ScriptEngine.h"
#include "platform/ui/Event.h"

namespace engine {
struct EngineConfiguration;
class World;
}  // namespace engine

namespace veyra {

class AndroidManager : public engine::Component {
public:
    // The state below is the running world's (WorldContext): a new world starts without it.
    // Set by the first InitEngine of the world; never cleared.
    [[nodiscard]] static bool& processInitEngine() { return runState().processInitEngine; }
    // The last sign-in result the bridge reported.
    [[nodiscard]] static bool& GoogleLoginStatus() { return runState().GoogleLoginStatus; }
    // Called once, when the engine that InitEngine started has finished initialising: the achievement
    // component's load from the game service goes here (it checks that an instance exists).
    [[nodiscard]] static std::function<void()>& achievementLoadHook() { return runState().achievementLoadHook; }

    static constexpr double defaultCloudLoadTimeoutSeconds = 10.0;
    static constexpr double defaultFirstLaunchCloudLoadTimeoutSeconds = 30.0;

    // --- cloud upload --------------------------------------------------------------------------
    // Packs the save folder and uploads every record, without waiting for answers.
    static void SaveCloud();
    // Uploads a package of the settings and global saves only, as "Save_0": the game slot is gone
    // from the cloud (older records are never read again, as "Save_0" now ends the package).
    static void DeleteSave();

    // Sets "VeyraLocalSavesMade" now (not at the end of the frame): the local saves changed since the
    // cloud was last synced.
    static void MarkLocalSavesMade();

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
    // "gameService.cloudLoadTimeoutSeconds" (or, with `firstLaunch`, the first-launch key); a wrong
    // value is logged and the default used.
    [[nodiscard]] static double CloudLoadTimeoutFrom(const engine::EngineConfiguration& config,
                                                     bool firstLaunch = false);

    // True while the startup waits for the cloud before it starts the engine; the front ends show
    // it. `cloudStatusChanged` is raised when it changes.
    [[nodiscard]] static bool WaitingForCloud() { return runState().waitingForCloud; }
    [[nodiscard]] static engine::Event<bool>& cloudStatusChanged();
    // True when this process does not upload, since its cloud read did not complete.
    [[nodiscard]] static bool UploadsHeldBack() { return runState().uploadsHeldBack; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCloudLoaded(const std::vector<std::uint8_t>* curBytes);
    void RequestRecord(int id);
    // Ends a download that did not complete: nothing restored, uploads held back for the process,
    // the engine started on the local files.
    void GiveUpDownload(const std::string& reason, bool warning = false);
    // The package is complete in `SaveData::byteList()`: the sync rule.
    void CompleteDownload();
    void FinishDownload();
    static void SetWaitingForCloud(bool waiting);
    static void HoldBackUploads(const std::string& why);
    // Upload bookkeeping: the records sent and their answers.
    static void BeginUpload(const std::string& digest, std::size_t records);
    static void OnUploadAnswered(bool ok);
    engine::Task<> WatchForSilence();
    static engine::Task<> StartEngine(engine::World& world);

    engine::ListenerHandle login_;
    engine::ListenerHandle loaded_;
    engine::ListenerHandle loadFailed_;
    engine::ListenerHandle saved_;
    // A sign-in result came during the download: the answer on its way is dropped and the download
    // starts again from "Save_0".
    bool restartDownload_ = false;
    bool joined_ = false;
    bool downloading_ = false;
    // Bumped by every answer, so the time-out watch knows the service is still talking.
    unsigned answers_ = 0;
    double timeoutSeconds_ = defaultCloudLoadTimeoutSeconds;
    // The download's watch ends with the startup component.
    engine::Lifetime lifetime_;

    struct RunState {
        bool processInitEngine = false;
        bool GoogleLoginStatus = false;
        std::function<void()> achievementLoadHook;
        // Joined to this world's engine.
        engine::ScriptEngine::ListenerId reloadListener = 0;
        engine::ScriptEngine::ListenerId saveWatchListener = 0;
        bool waitingForCloud = false;
        bool uploadsHeldBack = false;
        bool toldHeldBack = false;
        // The upload whose answers are awaited: its digest, the answers still to come, and whether
        // one of them (or a call) failed.
        std::string uploadDigest;
        std::size_t uploadAnswersDue = 0;
        bool uploadFailed = false;
    };
    // The current world's (WorldContext).
    static RunState& runState();
};

}  // namespace veyra
