#pragma once
// The cloud save package: the state service's three save files joined into one text, cut into
// records for the game service, and put back together at startup before the script engine reads
// the files.
//
// Package bytes (UTF-8, no byte-order mark):
//     Settings.json text  "&"  GlobalSave.json text  "&"  1.json text  "$"
// Only those three files are packed, in that order, as far as they exist; a text's position says
// which file it restores to, so a missing settings or global file before a later one is packed as
// "{}" (an empty record of its kind). Only texts the state service reads as the right kind of
// record are packed or restored: a damaged game slot is left out of an upload, a damaged piece of
// a download leaves its local file alone, and a download with a text of another kind in a place
// (told apart by the service records each kind holds, engine::CheckSaveText) restores nothing. Inside a text every "&" is written as \u0026 and every "$" as \u0024
// (the texts are JSON, so this is the same JSON to every reader), which leaves "&" to separate and
// "$" to close: the first record whose last byte is "$" is the last record of a package.
// Records are 2 MiB slices of the package, stored as "Save_0", "Save_1", …
// A text the state service has just written is packed as it wrote it (engine::WrittenSaveTexts),
// not read back from its file; a file written by anything else is read.
//
// The state here belongs to the running world (WorldContext): a new world starts with none of
// it. Everything runs on the main thread. The upload, the download and
// the played-time counter are driven by AndroidManager; this class only packs, cuts, reassembles,
// checks and writes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"

namespace engine {
class Preferences;
class World;
}  // namespace engine

namespace veyra {

class SaveData {
public:
    SaveData() = delete;

    using Record = std::vector<std::uint8_t>;

    static constexpr std::string_view separator = "&";
    static constexpr std::string_view end = "$";
    // Restore names, by position in the package.
    static constexpr std::array<std::string_view, 3> paths{"Settings.json", "GlobalSave.json", "1.json"};
    // Bytes per cloud record.
    static constexpr std::size_t arrLen = 2'097'152;
    static constexpr std::string_view gameTimeKey = "GameTime";
    // Preferences of the sync rule (AndroidManager): the digest of the package this installation
    // last restored or uploaded successfully, and a mark that local saves were made since.
    static constexpr std::string_view syncDigestKey = "VeyraCloudSync";
    static constexpr std::string_view localSavesMadeKey = "VeyraLocalSavesMade";
    // Digests of the uploads this installation sent since it last synced (space-separated, newest
    // last, at most `sentDigestsKept`): a cloud holding one of them was not changed by anyone else.
    static constexpr std::string_view sentDigestsKey = "VeyraCloudSent";
    static constexpr std::size_t sentDigestsKept = 8;
    // The digest given to an empty cloud (no record at all).
    static constexpr std::string_view emptyCloudDigest = "none";

    // The last package packed in one piece (DeleteSave), or the last reassembled one.
    [[nodiscard]] static std::vector<std::uint8_t>& bytes() { return state().bytes; }
    // Upload: the records produced. Download: the records received so far.
    [[nodiscard]] static std::vector<Record>& byteList() { return state().byteList; }
    // During a download, the number of the record last requested.
    [[nodiscard]] static int& index() { return state().index; }
    // Played time in milliseconds, and the engine real time (ms) it was last brought up to date;
    // -1 until the first load.
    [[nodiscard]] static std::int64_t& gameTime() { return state().gameTime; }
    [[nodiscard]] static std::int64_t& lastTime() { return state().lastTime; }

    // --- the save folder -------------------------------------------------------------------------
    // The folder the state service writes its saves to: the running state service's own folder when
    // the engine is up, otherwise the one the content's game.json configures (the engine is not up
    // yet when the download restores files). Logged and left empty when neither can be found.
    static void LocateSaveFolder(engine::World& world);
    static void SetFullPath(std::filesystem::path folder) { state().fullPath = std::move(folder); }
    [[nodiscard]] static const std::filesystem::path& FullPath() { return state().fullPath; }

    // --- upload ----------------------------------------------------------------------------------
    // Packs the first `maxTexts` restore files of the save folder into `bytes`, in one piece. A
    // missing settings or global file before a later file is packed as "{}" (logged once per
    // world); a game slot the reader refuses is left out (logged). False (logged, and `bytes`
    // emptied) when the upload must not happen: the settings or global file is there but cannot be
    // read as its record, so uploading would replace a good cloud copy with nothing.
    [[nodiscard]] static bool BuildPackage(std::size_t maxTexts = paths.size());
    // Packs the whole folder straight into records of `arrLen` bytes in `byteList` (logging each),
    // sets `index` to 0 and leaves `bytes` empty, so a large package is not held twice. False as
    // for BuildPackage (`byteList` then empty).
    [[nodiscard]] static bool JsonFileToByteArray();
    // `bytes` as text, for the log.
    [[nodiscard]] static std::string PackageText();

    // --- download --------------------------------------------------------------------------------
    enum class RestoreOutcome : std::uint8_t {
        Restored,          // every text of the package replaced its file
        Partial,           // some texts replaced their files; the others (logged) left theirs alone
        NothingToRestore,  // the package holds no text
        Refused,           // the package's structure is wrong (more than three texts, a text of another
                           // kind in a place); no file touched
        WriteFailed,       // no text could be written; no file was replaced
    };
    // Joins `byteList` into `bytes`.
    static void Reassemble();
    // Restores the texts of `bytes` piece by piece: a text the state service reads as the record of
    // its position replaces its file (each file whole or not at all, the folder flushed after), a
    // text it refuses leaves the local file as it is. The structure is checked first.
    [[nodiscard]] static RestoreOutcome RestoreFiles();

    // --- checks and digests ----------------------------------------------------------------------
    // Whether `text` reads, with the state service's own reader, as the record `paths[position]`
    // holds (settings, global save, game slot); the reader's reason otherwise.
    [[nodiscard]] static engine::Expected<void> CheckText(std::size_t position, std::string_view text);
    // A short digest of a package ("<texts>:<hash>:<length>"), of `bytes` or of records in order.
    [[nodiscard]] static std::string Digest(std::string_view package);
    [[nodiscard]] static std::string Digest(const std::vector<Record>& records);
    // Copies the local save files into a new dated folder inside the save folder
    // ("Kept-yyyyMMdd-HHmmss", "-2" … when taken), flushed to disk, and returns it; an empty path
    // when there is no local save file to keep. Fails (nothing to be replaced then) when a file
    // cannot be copied.
    [[nodiscard]] static engine::Expected<std::filesystem::path> KeepLocalAside();
    // Whether the local save files are the saves the reassembled package (`bytes`) holds, as JSON
    // (a restored file holds the escaped form of the same text): then keeping them aside would keep
    // nothing the restore loses.
    [[nodiscard]] static bool LocalSavesMatchPackage();
    // How many "Kept-*" folders stay at most.
    static constexpr std::size_t keptCopies = 5;
    // Removes the "Kept-*" folders that keep nothing the save folder does not hold now (the same
    // saves as the current files, or as a newer kept folder), and all but the newest `keptCopies`
    // of the rest. Logged; failures to remove are warnings.
    static void PruneKeptCopies();

    // --- played time -----------------------------------------------------------------------------
    // Played time counts the engine's real time (simulated in headless runs, so two identical runs
    // store the same "GameTime"); the wall clock only dates the uploads.
    using UnixClock = std::function<std::int64_t()>;
    // Unix milliseconds (UTC); tests give their own, an empty function restores the system clock.
    static void SetClock(UnixClock clock) { state().clock = std::move(clock); }
    [[nodiscard]] static std::int64_t NowUnixMilliseconds();
    // The running world's real time in milliseconds (0 without a world).
    [[nodiscard]] static std::int64_t RealtimeMilliseconds();
    // The device's local date and time of the clock, "yyyy-MM-dd HH:mm:ss".
    [[nodiscard]] static std::string LocalTimeText();
    static void LoadGameTime(engine::Preferences& preferences);
    static void SaveGameTime(engine::Preferences& preferences);

private:
    struct State {
        std::vector<std::uint8_t> bytes;
        std::vector<Record> byteList;
        int index = 0;
        std::int64_t gameTime = 0;
        std::int64_t lastTime = -1;
        std::filesystem::path fullPath;
        UnixClock clock;
    };
    // The current world's (WorldContext).
    static State& state();
};

}  // namespace veyra
