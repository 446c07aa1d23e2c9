#pragma once
// The cloud save package: the state service's three save files joined into one text, cut into
// records for the game service, and put back together at startup before the script engine reads
// the files.
//
// Package bytes (UTF-8, no byte-order mark):
//     Settings.json text  "&"  GlobalSave.json text  "&"  1.json text  "$"
// Only those three files are packed, in that order, as far as they exist; a text's position says
// which file it restores to. Inside a text every "&" is written as \u0026 and every "$" as \u0024
// (the texts are JSON, so this is the same JSON to every reader), which leaves "&" to separate and
// "$" to close: the first record whose last byte is "$" is the last record of a package.
// Records are 2 MiB slices of the package, stored as "Save_0", "Save_1", …
//
// Everything here is process-wide state and runs on the main thread. The upload, the download and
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

    // The last package packed in one piece (DeleteSave), or the last reassembled one.
    static inline std::vector<std::uint8_t> bytes;
    // Upload: the records produced. Download: the records received so far.
    static inline std::vector<Record> byteList;
    // During a download, the number of the record last requested.
    static inline int index = 0;
    // Played time in milliseconds, and the Unix time (ms) it was last brought up to date.
    static inline std::int64_t gameTime = 0;
    static inline std::int64_t lastTime = 0;

    // --- the save folder -------------------------------------------------------------------------
    // The folder the state service writes its saves to: the running state service's own folder when
    // the engine is up, otherwise the one the content's game.json configures (the engine is not up
    // yet when the download restores files). Logged and left empty when neither can be found.
    static void LocateSaveFolder(engine::World& world);
    static void SetFullPath(std::filesystem::path folder) { fullPath_ = std::move(folder); }
    [[nodiscard]] static const std::filesystem::path& FullPath() { return fullPath_; }

    // --- upload ----------------------------------------------------------------------------------
    // Packs the first `maxTexts` restore files of the save folder into `bytes`, in one piece. False
    // (logged, and `bytes` emptied) when the upload must not happen: a file is empty or unreadable,
    // or one is missing while a later one exists, since the package's positions would then name the
    // wrong files.
    [[nodiscard]] static bool BuildPackage(std::size_t maxTexts = paths.size());
    // Packs the whole folder straight into records of `arrLen` bytes in `byteList` (logging each),
    // sets `index` to 0 and leaves `bytes` empty, so a large package is not held twice. False as
    // for BuildPackage (`byteList` then empty).
    [[nodiscard]] static bool JsonFileToByteArray();
    // `bytes` as text, for the log.
    [[nodiscard]] static std::string PackageText();

    // --- download --------------------------------------------------------------------------------
    enum class RestoreOutcome : std::uint8_t {
        Restored,          // every text of the package was written to its file
        NothingToRestore,  // the package holds no text
        Refused,           // the package failed its checks; no file was touched
        WriteFailed,       // a file could not be written; no file was replaced
    };
    // Joins `byteList` into `bytes`.
    static void Reassemble();
    // Checks the texts of `bytes` (at most three, each one JSON) and only then writes them into the
    // save folder, all or none.
    [[nodiscard]] static RestoreOutcome RestoreFiles();

    // --- played time -----------------------------------------------------------------------------
    using UnixClock = std::function<std::int64_t()>;
    // Unix milliseconds (UTC); tests give their own, an empty function restores the system clock.
    static void SetClock(UnixClock clock) { clock_ = std::move(clock); }
    [[nodiscard]] static std::int64_t NowUnixMilliseconds();
    // The device's local date and time of the clock, "yyyy-MM-dd HH:mm:ss".
    [[nodiscard]] static std::string LocalTimeText();
    static void LoadGameTime(engine::Preferences& preferences);
    static void SaveGameTime(engine::Preferences& preferences);

    // Back to the state of a fresh process (the clock is kept).
    static void Reset();

private:
    static inline std::filesystem::path fullPath_;
    static inline UnixClock clock_;
};

}  // namespace veyra
