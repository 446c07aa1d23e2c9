/*
 * Turns a raised failure key into a line of text for the log, the Shown list and the notice panel.
 * Raise puts the key in a queue held by the world context and flushes it; while the script engine
 * is not initialized the queue stays, and the service object's Update tries again. The words are
 * looked up at that flush, then Present drops a repeat, records the line and passes it on. For a
 * failed save the reason is found afterwards, by probing the folder.
 */
#include "notices/NoticeService.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <utility>

#include "notices/NoticePanel.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"

namespace veyra {

namespace {

// Holds keys, not words, because the text tables may not be there yet when a notice is raised.
struct Pending {
    std::string key;
    std::string detailKey;
};

struct Recent {
    std::string text;
    double shownAt = 0;
};

// The running world's (WorldContext), not the service object's: a save can fail before that exists.
struct Notices {
    std::vector<Pending> pending;
    std::vector<std::string> shown;
    std::vector<Recent> recent;
    // The panel the notices on screen were given to; the engine's reload (after leaving for the
    // title) builds a new one, which gets them again.
    engine::Ref<NoticePanel> lastPanel;
};
Notices& notices() { return engine::WorldContext::Current().Get<Notices>(); }

// Said even when the content has no Notices.txt: a writer who forgot it must not leave the player
// uninformed.
std::string_view BuiltInText(std::string_view key) {
    if (key == NoticeService::kGameNotSaved) return "The game could not be saved: {0}";
    if (key == NoticeService::kSettingsNotSaved) return "The settings could not be saved: {0}";
    if (key == NoticeService::kProgressNotSaved) return "Your endings and unlocked pictures could not be saved: {0}";
    if (key == NoticeService::kUploadsHeldBack)
        return "Your saves stay on this device but are not sent to the cloud until the game starts again";
    if (key == NoticeService::kSavedPlaceGone)
        return "The saved place is no longer in the story, so the chapter starts from its beginning";
    if (key == NoticeService::kDiskFull) return "the disk is full";
    if (key == NoticeService::kSaveFolderReadOnly) return "the save folder is read-only";
    if (key == NoticeService::kSaveFolderUnwritable) return "the save folder cannot be written to";
    return {};
}

// Tries the managed text first, then the built-in English, then gives back the key itself, so an
// unknown key still shows something.
std::string Lookup(std::string_view key) {
    if (auto* texts = engine::ScriptEngine::GetService<engine::TextManager>())
        if (auto value = texts->TryGetRecordValue(key, NoticeService::kCategory); value && !value->empty())
            return *value;
    const std::string_view builtIn = BuiltInText(key);
    return builtIn.empty() ? std::string(key) : std::string(builtIn);
}

engine::World* CurrentWorld() { return engine::World::Current(); }

// Looks for the component as well as the name, since an object without it would run no Update to
// flush waiting notices. Without a world it does nothing and the notice stays queued.
void EnsureServiceObject() {
    engine::World* world = CurrentWorld();
    if (!world) return;
    if (engine::GameObject* object = world->Find(std::string("/") + NoticeService::kObjectName);
        object && object->GetComponent<NoticeService>())
        return;
    engine::GameObject& object = world->CreateObject(NoticeService::kObjectName);
    world->DontDestroyOnLoad(object);
    object.AddComponent<NoticeService>();
}

double Now() {
    engine::World* world = CurrentWorld();
    return world ? world->time().unscaledTime() : 0;
}

NoticePanel* CurrentPanel() {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    return ui ? ui->GetUI<NoticePanel>() : nullptr;
}

void ForgetOldNotices() {
    const double now = Now();
    std::erase_if(notices().recent, [&](const Recent& r) { return now - r.shownAt >= NoticeService::kShowSeconds; });
}

// Repeats are matched on the finished text, so one key with two different reasons gives two
// notices. A repeat does not renew shownAt: a line shown at 10 s is dropped at 15 s, but at 16 s
// its entry has expired (16 - 10 >= 6) and it is shown anew.
void Present(const std::string& text) {
    ForgetOldNotices();
    for (const Recent& r : notices().recent)
        if (r.text == text) return;
    notices().recent.push_back({text, Now()});
    engine::Log::Warning(NoticeService::kLogPrefix + text);
    notices().shown.push_back(text);
    if (NoticePanel* panel = CurrentPanel()) {
        notices().lastPanel = panel;
        panel->Present(text);
    }
}

// A notice raised just before the engine reloaded stays on screen on the new panel.
void PresentAgainOnANewPanel() {
    NoticePanel* panel = CurrentPanel();
    // lastPanel is still empty when notices were presented without a panel, so the first panel to
    // turn up gets the recent ones too.
    if (!panel || panel == notices().lastPanel.get()) return;
    notices().lastPanel = panel;
    ForgetOldNotices();
    for (const Recent& r : notices().recent) panel->Present(r.text);
}

// Shown once the engine's texts are there; before that they wait.
void Flush() {
    if (notices().pending.empty() || !engine::ScriptEngine::Initialized()) return;
    // Emptied before the loop, so that a notice raised while these are being shown would join a
    // fresh queue instead of changing the vector under the loop.
    auto due = std::move(notices().pending);
    notices().pending.clear();
    for (const Pending& notice : due) Present(NoticeService::Text(notice.key, notice.detailKey));
}

}  // namespace

void NoticeService::Raise(std::string key, std::string detailKey) {
    notices().pending.push_back({std::move(key), std::move(detailKey)});
    EnsureServiceObject();
    Flush();
}

void NoticeService::RaiseSaveFailed(std::string key, const std::filesystem::path& folder) {
    Raise(std::move(key), std::string(ProbeSaveFolder(folder)));
}

void NoticeService::RaiseSaveFailed(std::string key) {
    auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
    // With no state service the path is empty, which ProbeSaveFolder answers with
    // kSaveFolderUnwritable.
    RaiseSaveFailed(std::move(key), state ? state->SaveFolder() : std::filesystem::path());
}

engine::Task<bool> NoticeService::TellIfNotSaved(engine::Task<bool> save, std::string key,
                                                 std::filesystem::path folder) {
    // The key and folder are taken by value, so the coroutine's own copies are still alive after
    // this wait.
    const bool saved = co_await save;
    if (!saved) RaiseSaveFailed(std::move(key), folder);
    co_return saved;
}

engine::Task<bool> NoticeService::TellIfNotSaved(engine::Task<bool> save, std::string key) {
    const bool saved = co_await save;
    if (!saved) RaiseSaveFailed(std::move(key));
    co_return saved;
}

std::string NoticeService::Text(std::string_view key, std::string_view detailKey) {
    std::string text = Lookup(key);
    // Only the first {0} is replaced, and with no detail key it is simply removed. With the
    // built-in texts, GameNotSaved and DiskFull give "The game could not be saved: the disk is
    // full".
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, detailKey.empty() ? std::string() : Lookup(detailKey));
    return text;
}

const std::vector<std::string>& NoticeService::Shown() { return notices().shown; }

void NoticeService::Update() {
    if (!engine::ScriptEngine::Initialized()) return;
    // Must come before Flush: Present stores the current panel in lastPanel, after which older
    // notices would no longer be carried over to it.
    PresentAgainOnANewPanel();
    Flush();
}

void NoticeService::OnDestroy() {
    // The game ended before the engine came up: the notices still reach the log.
    for (const Pending& notice : notices().pending)
        engine::Log::Warning(kLogPrefix + Text(notice.key, notice.detailKey));
    notices().pending.clear();
}

std::string_view SaveFailureDetail(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return NoticeService::kDiskFull;
        case EROFS:
        case EACCES:
        case EPERM: return NoticeService::kSaveFolderReadOnly;
        default: return NoticeService::kSaveFolderUnwritable;
    }
}

std::string_view ProbeSaveFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return NoticeService::kSaveFolderUnwritable;
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) == 0) {
        if (info.f_flag & ST_RDONLY) return NoticeService::kSaveFolderReadOnly;
        if (info.f_bavail == 0) return NoticeService::kDiskFull;
    }
    // Folder permissions and user quotas do not show in the figures above, so a real write has to
    // reveal them through its errno.
    const std::filesystem::path probe = folder / ".notice-check";
    const auto written = engine::FileIO::WriteAtomic(probe, std::string_view("-"));
    if (written) {
        (void)engine::FileIO::Remove(probe);
        // It takes a write now: what failed came and went (a card pulled and put back, say).
        return NoticeService::kSaveFolderUnwritable;
    }
    return SaveFailureDetail(written.error().systemError);
}

}  // namespace veyra
