#pragma once
// Tells the player, in a few words on screen, what went wrong where it changes what they should
// do: a save that did not reach the disk, settings that were not kept, saves held back from the
// cloud, a saved place the story no longer has. Each of these is logged where it happens too; the
// log is for us, the notice is for the player.
//
// Any failure point raises one with Raise (or RaiseSaveFailed for a save). A notice is a managed
// text of the category "Notices" (content/text/<locale>/Notices.txt) in the selected locale, with
// "{0}" replaced by a second text that says why ("the disk is full"); content without that file
// gets the English text built in here, so a notice is never silent.
//
// When things happen:
//   Raise          queues the notice and, when the script engine is up, shows it at once: the
//                  log line "Notice: <text>" (front ends and tests outside the code read it), the
//                  list Shown() (terminal play prints the new ones), and the notice panel
//                  (NoticePanel) when the UI has one. Raised while the engine is not up (the cloud
//                  download at start), it waits for the engine and is shown then.
//   The same text raised again while it is still on screen is not shown twice.
// The service lives on the object "/Notices", kept across scene loads and made by the first Raise.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Component.h"

namespace veyra {

class NoticeService final : public engine::Component {
public:
    static constexpr const char* kObjectName = "Notices";
    static constexpr const char* kCategory = "Notices";
    static constexpr const char* kLogPrefix = "Notice: ";
    // How long a notice stays on screen, in unscaled seconds; the same text within it is one notice.
    static constexpr double kShowSeconds = 6;

    // What the notice says (keys of Notices.txt).
    static constexpr const char* kGameNotSaved = "GameNotSaved";
    static constexpr const char* kSettingsNotSaved = "SettingsNotSaved";
    static constexpr const char* kProgressNotSaved = "ProgressNotSaved";
    static constexpr const char* kUploadsHeldBack = "UploadsHeldBack";
    static constexpr const char* kSavedPlaceGone = "SavedPlaceGone";
    // Why a save failed, the "{0}" of the three texts above.
    static constexpr const char* kDiskFull = "DiskFull";
    static constexpr const char* kSaveFolderReadOnly = "SaveFolderReadOnly";
    static constexpr const char* kSaveFolderUnwritable = "SaveFolderUnwritable";

    static void Raise(std::string key, std::string detailKey = {});
    // A save into `folder` failed: the notice `key`, with what is wrong with the folder now.
    static void RaiseSaveFailed(std::string key, const std::filesystem::path& folder);
    // The same for the state service's save folder.
    static void RaiseSaveFailed(std::string key);
    // Awaits a save and raises `key` about `folder` when it did not reach the disk; the save's result.
    [[nodiscard]] static engine::Task<bool> TellIfNotSaved(engine::Task<bool> save, std::string key,
                                                           std::filesystem::path folder);
    // The same for a save into the state service's folder.
    [[nodiscard]] static engine::Task<bool> TellIfNotSaved(engine::Task<bool> save, std::string key);

    // The text of a notice as the player reads it now.
    [[nodiscard]] static std::string Text(std::string_view key, std::string_view detailKey = {});
    // Every notice shown in this world, oldest first.
    [[nodiscard]] static const std::vector<std::string>& Shown();

protected:
    void Update() override;
    void OnDestroy() override;
};

// The reason key for a failed write's errno: a full disk, a read-only folder, or anything else.
[[nodiscard]] std::string_view SaveFailureDetail(int error);
// Why `folder` cannot take a save now, found by writing a small file there (and removing it).
[[nodiscard]] std::string_view ProbeSaveFolder(const std::filesystem::path& folder);

}  // namespace veyra
