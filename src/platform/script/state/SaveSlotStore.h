#pragma once
// Files of a save folder by slot id: the path rule, the text or binary format and whole-file
// writes. Every read and write happens within the call (main thread); SaveSlotManager<T> adds the
// record type on top.
//
// Path rule: <folder>/<slotId>.json for text saves, <folder>/<slotId>.sav for binary ones (a zlib
// stream of the same JSON text). A slot id is a plain file name: letters, digits, '_', '-' and '.',
// not starting with '.'; anything else is refused, so an id can never reach outside the folder.
//
// A file that cannot be read, decompressed or (in the manager) parsed is reported with an error
// line naming it and reads as absent; it stays on disk untouched until a save replaces it. Code
// that acts on such a slot itself (a repair) reads it with ReadSlot / TryLoad, which tell the cases
// apart and report nothing.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Expected.h"

namespace engine {

enum class SaveFormat : unsigned char { Text, Binary };

// What reading a slot found. Unreadable is a failure of the storage (an I/O error, no permission, a
// folder or a FIFO under the slot's name) and says nothing about the save; Damaged means its bytes
// were read and are not a save (they do not decompress, or do not read as the record).
enum class SlotStatus : unsigned char { Read, Missing, Unreadable, Damaged };

struct SlotText {
    SlotStatus status = SlotStatus::Missing;
    std::string text;    // the JSON text when Read
    std::string reason;  // why, when Unreadable or Damaged
    [[nodiscard]] bool ok() const { return status == SlotStatus::Read; }
};

class SaveSlotStore {
public:
    // An empty folder means the game has no data folder: every save fails (logged), every slot is
    // absent.
    SaveSlotStore(std::filesystem::path folder, SaveFormat format);

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }
    [[nodiscard]] SaveFormat Format() const { return format_; }
    [[nodiscard]] bool Binary() const { return format_ == SaveFormat::Binary; }
    [[nodiscard]] std::string_view Extension() const { return Binary() ? ".sav" : ".json"; }

    [[nodiscard]] static bool IsValidSlotId(std::string_view slotId);
    // nullopt (logged) for an id that is not valid or when there is no folder.
    [[nodiscard]] std::optional<std::filesystem::path> SlotPath(std::string_view slotId) const;
    [[nodiscard]] bool SlotExists(std::string_view slotId) const;
    // True when the slot is gone afterwards (also when there was none).
    bool DeleteSlot(std::string_view slotId) const;

    // The slot's JSON text, decompressed for a binary store. nullopt when there is no such file, or
    // (reported) when it cannot be read or decompressed.
    [[nodiscard]] std::optional<std::string> ReadSlotText(std::string_view slotId) const;
    // The same, telling why there is no text; reports nothing. A refused id reads as Missing (logged).
    [[nodiscard]] SlotText ReadSlot(std::string_view slotId) const;
    // Moves the slot's file out of the way ("1.json.damaged", "1.json.damaged-2" …) so a damaged
    // save can still be recovered by hand; the new path, or nullopt (logged) when it could not be
    // moved (or the move may not last: the folder could not be flushed).
    std::optional<std::filesystem::path> MoveSlotAside(std::string_view slotId) const;
    // Stores the text in the store's format, whole or not at all. False (logged) on failure.
    [[nodiscard]] bool WriteSlotText(std::string_view slotId, std::string_view text) const;

    // The file form of a save text and back, for code that handles slot files itself.
    [[nodiscard]] std::string Encode(std::string_view text) const;
    // Fails with the reason ("it does not decompress (…)") for bytes that are not a save of this form.
    [[nodiscard]] Expected<std::string> Decode(std::string bytes) const;

    // The error line for a slot file that is present but unusable: damaged, or (when `unreadable`)
    // one the storage would not give.
    static void ReportDamaged(const std::filesystem::path& file, std::string_view reason, bool unreadable = false);

private:
    std::filesystem::path folder_;
    SaveFormat format_;
};

// The texts the current world's text save stores last wrote, by file: a reader that wants a save
// file's text right after the state service wrote it (the cloud upload) takes it from here instead of
// reading the file back. An entry holds only while the file is still the one written (same size and
// modification time); a file that was deleted, moved aside, rewritten by anything else or whose write
// failed is read from disk again.
class WrittenSaveTexts {
public:
    static void Remember(const std::filesystem::path& file, std::string_view text);
    static void Forget(const std::filesystem::path& file);
    // The text last written to `file`, when the file on disk is still that write; valid until the
    // next Remember or Forget.
    [[nodiscard]] static std::optional<std::string_view> Find(const std::filesystem::path& file);

private:
    struct Written {
        std::string text;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
    };
    [[nodiscard]] static std::map<std::string, Written>& written();
};

}  // namespace engine
