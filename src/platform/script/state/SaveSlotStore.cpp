/*
 * Keeps each save slot as one file in a folder, its text stored plain or compressed. File
 * operations on a slot start at SlotPath, which refuses bad ids; writes then pass through
 * compression when the store is binary, and reads undo it in Decode. Beside the files,
 * WrittenSaveTexts holds the texts of plain files just written. Writing, deleting or moving a slot
 * must update or drop its entry there, and a lookup compares the entry with the file before
 * trusting it.
 */
#include "platform/script/state/SaveSlotStore.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/WorldContext.h"
#include "platform/script/state/SaveCodec.h"

namespace engine {

SaveSlotStore::SaveSlotStore(std::filesystem::path folder, SaveFormat format)
    : folder_(std::move(folder)), format_(format) {}

bool SaveSlotStore::IsValidSlotId(std::string_view slotId) {
    // The id becomes a file name, so it must not lead out of the folder: "slot_1.a" passes, while
    // ".." fails on its first character and "a/b" on the slash.
    if (slotId.empty() || slotId.size() > 128 || slotId.front() == '.') return false;
    for (const char c : slotId) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::optional<std::filesystem::path> SaveSlotStore::SlotPath(std::string_view slotId) const {
    if (!IsValidSlotId(slotId)) {
        Log::Error("Save slot id '" + std::string(slotId) +
                   "' is refused: use letters, digits, '_', '-' and '.', not starting with '.'");
        return std::nullopt;
    }
    // With an empty folder the joined path would be relative and land in the process's current
    // directory.
    if (folder_.empty()) {
        Log::Error("Save slot '" + std::string(slotId) + "' is unavailable: the game has no data folder");
        return std::nullopt;
    }
    return folder_ / (std::string(slotId) + std::string(Extension()));
}

// A directory of that name does not count, and an error while looking reads as false.
bool SaveSlotStore::SlotExists(std::string_view slotId) const {
    const auto path = SlotPath(slotId);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

bool SaveSlotStore::DeleteSlot(std::string_view slotId) const {
    const auto path = SlotPath(slotId);
    if (!path) return false;
    // Forgotten before the removal, so no remembered text outlives the file; if the removal fails,
    // only the entry is lost.
    WrittenSaveTexts::Forget(*path);
    // Flushed like a write: a power cut must not bring back a slot the game deleted.
    auto gone = FileIO::Remove(*path);
    // A failed flush also returns false, although the file itself has already been removed.
    if (gone) gone = FileIO::SyncDirectory(folder_);
    if (!gone) {
        Log::Error("Save file '" + path->string() + "' could not be deleted: " + gone.message());
        return false;
    }
    return true;
}

std::optional<std::string> SaveSlotStore::ReadSlotText(std::string_view slotId) const {
    SlotText read = ReadSlot(slotId);
    // An absent slot is an ordinary answer and is not logged; only a file that is there but gives
    // no text is.
    if (read.status == SlotStatus::Unreadable || read.status == SlotStatus::Damaged)
        if (const auto path = SlotPath(slotId))
            ReportDamaged(*path, read.reason, read.status == SlotStatus::Unreadable);
    if (!read.ok()) return std::nullopt;
    return std::move(read.text);
}

SlotText SaveSlotStore::ReadSlot(std::string_view slotId) const {
    const auto path = SlotPath(slotId);
    if (!path) return {};
    std::error_code ec;
    // The link itself is examined, so a dangling link is not taken for an absent slot; it goes on
    // to the read. The not_found test comes before the one on ec because a missing file may set ec
    // as well.
    const auto status = std::filesystem::symlink_status(*path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (ec) return {SlotStatus::Unreadable, {}, "cannot look at " + path->string() + ": " + ec.message()};
    auto bytes = FileIO::Read(*path);
    if (!bytes) return {SlotStatus::Unreadable, {}, bytes.message()};
    // Bytes that were read but do not decode are Damaged, whereas a failed read is Unreadable.
    // Plain bytes pass Decode unchanged, so Damaged arises here only for a binary store.
    auto text = Decode(std::move(bytes).value());
    if (!text) return {SlotStatus::Damaged, {}, text.message()};
    return {SlotStatus::Read, std::move(*text), {}};
}

std::optional<std::filesystem::path> SaveSlotStore::MoveSlotAside(std::string_view slotId) const {
    const auto path = SlotPath(slotId);
    if (!path) return std::nullopt;
    WrittenSaveTexts::Forget(*path);
    auto moved = FileIO::MoveAside(*path, "damaged");
    if (!moved) {
        Log::Error("Save file '" + path->string() + "' could not be moved aside: " + moved.message());
        return std::nullopt;
    }
    // The new path is returned only once the folder is flushed; after a failed flush the caller
    // gets nullopt though the file has moved.
    if (const auto synced = FileIO::SyncDirectory(folder_); !synced) {
        Log::Error("Save file '" + path->string() + "' was moved to '" + moved->string() +
                   "', but a power cut could undo it: " + synced.message());
        return std::nullopt;
    }
    return std::move(moved).value();
}

bool SaveSlotStore::WriteSlotText(std::string_view slotId, std::string_view text) const {
    const auto path = SlotPath(slotId);
    if (!path) return false;
    Expected<void> written = Ok();
    // Plain text is written straight from the view, sparing the copy Encode would make.
    if (!Binary()) {
        written = FileIO::WriteAtomic(*path, text);
    } else if (const std::string bytes = Encode(text); bytes.empty()) {
        // Empty output counts as failed compression; nothing is written, so the earlier file
        // stays.
        written = Fail("the save could not be compressed").About(path->string());
    } else {
        written = FileIO::WriteAtomic(*path, bytes);
    }
    if (!written) Log::Error("Save file '" + path->string() + "' could not be written: " + written.message());
    // A failed write may still have replaced the file; only a binary file differs from its text.
    if (written && !Binary())
        WrittenSaveTexts::Remember(*path, text);
    else
        WrittenSaveTexts::Forget(*path);
    return written.ok();
}

std::string SaveSlotStore::Encode(std::string_view text) const {
    return Binary() ? SaveCodec::Compress(text) : std::string(text);
}

Expected<std::string> SaveSlotStore::Decode(std::string bytes) const {
    if (!Binary()) return bytes;
    auto text = SaveCodec::Decompress(bytes);
    if (!text) return Fail("it does not decompress (" + text.message() + ")");
    return text;
}

void SaveSlotStore::ReportDamaged(const std::filesystem::path& file, std::string_view reason, bool unreadable) {
    Log::Error("Save file '" + file.string() +
               (unreadable ? "' cannot be read and was left as it is: " : "' is damaged and was left as it is: ") +
               std::string(reason));
}

namespace {

// Makes "saves/./a" and "saves/a" one key. The disk is not consulted, so a relative and an
// absolute path to the same file remain two keys.
std::string Key(const std::filesystem::path& file) { return file.lexically_normal().string(); }

}  // namespace

std::map<std::string, WrittenSaveTexts::Written>& WrittenSaveTexts::written() {
    return WorldStatic<WrittenSaveTexts, std::map<std::string, Written>>();
}

// Call this only after the write has finished, as the size and time stored are those the file has
// now.
void WrittenSaveTexts::Remember(const std::filesystem::path& file, std::string_view text) {
    std::error_code ec;
    Written entry{std::string(text), std::filesystem::file_size(file, ec), {}};
    if (!ec) entry.modified = std::filesystem::last_write_time(file, ec);
    // A plain file is as long as its text: if 1200 bytes were written and the file has 1180, it no
    // longer holds this text, and any older entry goes too.
    if (ec || entry.size != text.size()) {
        Forget(file);
        return;
    }
    written().insert_or_assign(Key(file), std::move(entry));
}

void WrittenSaveTexts::Forget(const std::filesystem::path& file) { written().erase(Key(file)); }

// The view points into the stored entry, so it must not be used after that entry is replaced or
// erased, which a later Find can also do.
std::optional<std::string_view> WrittenSaveTexts::Find(const std::filesystem::path& file) {
    auto& all = written();
    const auto found = all.find(Key(file));
    if (found == all.end()) return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The time is asked for only if the size was found, since a successful second call would clear
    // the first error.
    const auto modified = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
    // An edit that keeps the length still shows in the time. A stale entry is erased at once, so
    // later lookups miss without touching the disk.
    if (ec || size != found->second.size || modified != found->second.modified) {
        all.erase(found);
        return std::nullopt;
    }
    return found->second.text;
}

}  // namespace engine
