#include "saves/SaveData.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/state/SaveJsonReader.h"
#include "platform/script/state/SaveKind.h"
#include "platform/script/state/SaveSlotStore.h"
#include "platform/script/state/StateManager.h"

namespace veyra {

namespace fs = std::filesystem;

namespace {

// Which missing files this run has told about already.
struct ToldMissing {
    std::array<bool, SaveData::paths.size()> told{};
};

}  // namespace
using engine::Log;

namespace {

constexpr std::string_view kEscapedSeparator = "\\u0026";
constexpr std::string_view kEscapedEnd = "\\u0024";

// Where packed bytes go: one buffer, or records of at most `limit` bytes each.
class PackageWriter {
public:
    // The records already in `records` are written over, so an upload reuses the memory of the last.
    PackageWriter(std::vector<SaveData::Record>& records, std::size_t limit, std::size_t expected)
        : records_(records), limit_(limit), expected_(expected) {}
    // Drops records left from a longer earlier upload; until then the vector may still hold old
    // data past used_.
    ~PackageWriter() { records_.resize(used_); }
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    void Append(std::string_view text) {
        while (!text.empty()) {
            // A record is opened only when there is a byte to put in it, so none stays empty. With
            // a limit of 4, ten bytes become records of 4, 4 and 2.
            if (used_ == 0 || records_[used_ - 1].size() == limit_) {
                if (used_ == records_.size()) records_.emplace_back();
                SaveData::Record& next = records_[used_++];
                next.clear();
                // Sized for what is still to come, so a record never grows by copying itself.
                const std::size_t left = expected_ > written_ ? expected_ - written_ : 0;
                next.reserve(std::min(limit_, left + 64));
            }
            SaveData::Record& record = records_[used_ - 1];
            const std::size_t n = std::min(text.size(), limit_ - record.size());
            const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
            record.insert(record.end(), data, data + n);
            written_ += n;
            text.remove_prefix(n);
        }
    }
    [[nodiscard]] bool empty() const { return written_ == 0; }
    // Leaves no record behind.
    void Abandon() { used_ = 0; }

    // Appends a save text with its separator and terminator bytes escaped. Both can only stand
    // inside JSON strings, where the \u form reads back as the same character.
    void AppendEscaped(std::string_view text) {
        const char* p = text.data();
        const char* const e = p + text.size();
        const auto find = [e](const char* from, char c) {
            const void* hit = std::memchr(from, c, static_cast<std::size_t>(e - from));
            return hit ? static_cast<const char*>(hit) : e;
        };
        const char* amp = find(p, SaveData::separator[0]);
        const char* dollar = find(p, SaveData::end[0]);
        while (p < e) {
            const char* next = std::min(amp, dollar);
            Append(std::string_view(p, static_cast<std::size_t>(next - p)));
            if (next == e) break;
            if (next == amp) {
                Append(kEscapedSeparator);
                amp = find(next + 1, SaveData::separator[0]);
            } else {
                Append(kEscapedEnd);
                dollar = find(next + 1, SaveData::end[0]);
            }
            p = next + 1;
        }
    }

private:
    std::vector<SaveData::Record>& records_;
    std::size_t limit_;
    std::size_t expected_;
    std::size_t written_ = 0;
    std::size_t used_ = 0;
};

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Without a persistent path from the application, the world's own data path serves.
fs::path DataFolder(engine::World& world) {
    const std::string& path = world.application().persistentDataPath();
    return path.empty() ? fs::path(world.dataPath()) : fs::path(path);
}

}  // namespace

void SaveData::LocateSaveFolder(engine::World& world) {
    if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>()) {
        SetFullPath(state->SaveFolder());
        return;
    }
    const auto config = engine::EngineConfiguration::Load(world.application().contentPath());
    if (!config) {
        Log::Error("Cloud save: cannot find the save folder: " + config.message());
        state().fullPath.clear();
        return;
    }
    state().fullPath = engine::StateConfiguration::FromConfiguration(*config).SaveFolderIn(DataFolder(world));
}

namespace {

engine::SaveKind KindAt(std::size_t position) {
    switch (position) {
        case 0: return engine::SaveKind::Settings;
        case 1: return engine::SaveKind::Global;
        default: return engine::SaveKind::Game;
    }
}

std::string_view KindOf(std::size_t position) { return engine::SaveKindName(KindAt(position)); }

// Packs the first `count` restore files of `folder` into `out`; false (logged) when the upload must
// not happen.
bool Pack(const fs::path& folder, std::size_t count, std::vector<SaveData::Record>& out, std::size_t limit) {
    if (folder.empty()) {
        out.clear();
        Log::Error("Cloud save: there is no save folder; nothing is uploaded");
        return false;
    }
    std::array<std::optional<std::string>, SaveData::paths.size()> texts;
    std::size_t total = 0;
    std::size_t last = 0;  // one past the last file that is packed
    for (std::size_t k = 0; k < count; ++k) {
        const fs::path file = folder / SaveData::paths[k];
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        // What the state service has just written is packed as it wrote it, not read back.
        const std::optional<std::string_view> written = engine::WrittenSaveTexts::Find(file);
        auto text = written ? engine::Expected<std::string>(std::string(*written)) : engine::FileIO::Read(file);
        if (!text) {
            // The storage did not give the file: that says nothing about the save, and uploading
            // without it would drop a good cloud copy.
            Log::Error("Cloud save: " + text.message() + "; nothing is uploaded, so the cloud copy is kept");
            out.clear();
            return false;
        }
        const engine::Expected<void> readable = SaveData::CheckText(k, *text);
        if (!readable) {
            if (k < 2) {
                Log::Error("Cloud save: " + file.string() + " cannot be read as a " + std::string(KindOf(k)) + " (" +
                           readable.message() + "); nothing is uploaded, so the cloud copy is kept");
                out.clear();
                return false;
            }
            // As DeleteSave leaves the slot out: the cloud then keeps the settings and global save.
            Log::Warning("Cloud save: " + file.string() + " cannot be read as a game save (" + readable.message() +
                         "); it is left out of the upload");
            continue;
        }
        total += text->size();
        texts[k] = std::move(text).value();
        last = k + 1;
    }
    auto& toldMissing = engine::WorldContext::Current().Get<ToldMissing>().told;
    for (std::size_t k = 0; k < last; ++k) {
        if (texts[k]) continue;
        // Its place must still be taken, or the later texts would restore under the wrong names.
        texts[k] = "{}";
        if (!toldMissing[k]) {
            toldMissing[k] = true;
            Log::Warning("Cloud save: " + (folder / SaveData::paths[k]).string() +
                         " is missing; it is uploaded as an empty " + std::string(KindOf(k)) + " ({})");
        }
    }
    PackageWriter writer(out, limit, total + count + 8);
    for (std::size_t k = 0; k < last; ++k) {
        if (!writer.empty()) writer.Append(SaveData::separator);
        writer.AppendEscaped(*texts[k]);
        texts[k].reset();
    }
    writer.Append(SaveData::end);
    return true;
}

}  // namespace

bool SaveData::BuildPackage(std::size_t maxTexts) {
    std::vector<Record> whole;
    const bool ok =
        Pack(state().fullPath, std::min(maxTexts, paths.size()), whole, std::numeric_limits<std::size_t>::max());
    bytes() = ok ? std::move(whole.front()) : std::vector<std::uint8_t>();
    return ok;
}

bool SaveData::JsonFileToByteArray() {
    index() = 0;
    // Packed straight into records: the package is never held twice.
    bytes().clear();
    if (!Pack(state().fullPath, paths.size(), byteList(), arrLen)) return false;
    std::size_t total = 0;
    for (const Record& record : byteList()) total += record.size();
    std::size_t start = 0;
    std::string line;  // one buffer for every record's text line
    for (const Record& record : byteList()) {
        Log::Debug("VellVeyra Orvo curLen" + std::to_string(record.size()));
        Log::Debug(std::to_string(total));
        line.assign(std::to_string(start)).append(": ").append(AsText(record.data(), record.size()));
        Log::Debug(line);
        Log::Debug(std::string(1, static_cast<char>(record.back())));
        start += record.size();
    }
    Log::Debug("bytes" + std::to_string(byteList().size()));
    return true;
}

std::string SaveData::PackageText() { return std::string(AsText(bytes().data(), bytes().size())); }

void SaveData::Reassemble() {
    std::size_t total = 0;
    for (const Record& record : byteList()) total += record.size();
    bytes().clear();
    bytes().reserve(total);
    for (std::size_t a = 0; a < byteList().size(); ++a) {
        if (a > 0) Log::Debug("VellOrvo-> SaveData index" + std::to_string(a));
        bytes().insert(bytes().end(), byteList()[a].begin(), byteList()[a].end());
    }
}

SaveData::RestoreOutcome SaveData::RestoreFiles() {
    // Everything before the closing "$".
    const std::string_view content = bytes().empty() ? std::string_view() : AsText(bytes().data(), bytes().size() - 1);
    std::vector<std::string_view> pieces;
    if (!content.empty()) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = content.find(separator[0], from);
            pieces.push_back(content.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
            if (at == std::string_view::npos) break;
            from = at + 1;
        }
    }
    Log::Debug("VellOrvo->" + std::to_string(bytes().size()));

    if (pieces.empty()) {
        Log::Info("Cloud save: the cloud package holds no save file; the local saves are kept");
        return RestoreOutcome::NothingToRestore;
    }
    if (pieces.size() > paths.size()) {
        Log::Error("Cloud save: the cloud package holds " + std::to_string(pieces.size()) + " texts, more than the " +
                   std::to_string(paths.size()) + " save files; nothing restored, the local saves are kept");
        return RestoreOutcome::Refused;
    }
    if (state().fullPath.empty()) {
        Log::Error("Cloud save: there is no save folder to restore into; the local saves are kept");
        return RestoreOutcome::WriteFailed;
    }

    std::error_code ec;
    if (!fs::is_directory(state().fullPath, ec)) {
        fs::create_directories(state().fullPath, ec);
        Log::Debug("VellOrvo-> " + state().fullPath.string() + "不存在，创建文件夹");
    }
    // Every piece is checked first: a text that belongs in another file (one separator lost or
    // added, a text missing) means the positions no longer name the files, and then nothing of the
    // package may be trusted to go anywhere.
    std::vector<engine::SaveTextCheck> checks;
    checks.reserve(pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        checks.push_back(engine::CheckSaveText(KindAt(k), pieces[k]));
        if (checks.back().outcome != engine::SaveTextCheck::Outcome::OtherKind) continue;
        Log::Error("Cloud save: text " + std::to_string(k + 1) + " of the cloud package (for " + std::string(paths[k]) +
                   ") is not a " + std::string(KindOf(k)) + ": " + checks.back().reason +
                   "; the package is out of order, nothing restored, the local saves are kept");
        return RestoreOutcome::Refused;
    }
    // Then piece by piece: a damaged text costs only its own file, never the good ones beside it.
    // Each file is replaced whole or not at all (written beside it, flushed, renamed, folder flushed).
    std::size_t written = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const fs::path target = state().fullPath / paths[k];
        if (!checks[k].fits()) {
            Log::Error("Cloud save: text " + std::to_string(k + 1) + " of the cloud package (for " +
                       std::string(paths[k]) + ") cannot be read as a " + std::string(KindOf(k)) + " (" +
                       checks[k].reason + "); the local " + std::string(paths[k]) + " is kept");
            continue;
        }
        if (const auto restored = engine::FileIO::WriteAtomic(target, pieces[k]); !restored) {
            Log::Error("Cloud save: cannot restore " + target.string() + ": " + restored.message() +
                       "; the local file is kept");
            continue;
        }
        ++written;
    }
    if (written == pieces.size()) return RestoreOutcome::Restored;
    return written == 0 ? RestoreOutcome::WriteFailed : RestoreOutcome::Partial;
}

engine::Expected<void> SaveData::CheckText(std::size_t position, std::string_view text) {
    if (position >= paths.size())
        return engine::Fail("no save file is restored from position " + std::to_string(position + 1));
    // The same reader and member checks as loading the text as its record, and what it holds.
    const engine::SaveTextCheck check = engine::CheckSaveText(KindAt(position), text);
    if (check.fits()) return engine::Ok();
    if (check.outcome == engine::SaveTextCheck::Outcome::OtherKind)
        return engine::Fail("it is not a " + std::string(KindOf(position)) + ": " + check.reason);
    return engine::Fail(check.reason);
}

namespace {

// FNV-1a, 64 bits: enough to tell one package from another, and the same on every build.
struct Fnv {
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t length = 0;
    std::size_t separators = 0;
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            // The cast matters where char is signed: a byte above 0x7F would otherwise be
            // sign-extended and change the upper bits of the hash.
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            if (c == SaveData::separator[0]) ++separators;
        }
        length += bytes.size();
    }
    [[nodiscard]] std::string Text() const {
        // Texts: none for "$" alone, else one more than the separators.
        const std::size_t texts = length <= 1 ? 0 : separators + 1;
        // Sixteen hex digits and the closing zero.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        // The form is texts:hash:length. A&B$ gives "2:", the sixteen digits and ":4"; a lone $
        // gives 0 texts and length 1.
        return std::to_string(texts) + ":" + hex + ":" + std::to_string(length);
    }
};

}  // namespace

std::string SaveData::Digest(std::string_view package) {
    Fnv fnv;
    fnv.Add(package);
    return fnv.Text();
}

// Bytes are hashed one after another, so where the records are cut makes no difference: the result
// equals the digest of the joined package.
std::string SaveData::Digest(const std::vector<Record>& records) {
    Fnv fnv;
    for (const Record& record : records) fnv.Add(AsText(record.data(), record.size()));
    return fnv.Text();
}

engine::Expected<fs::path> SaveData::KeepLocalAside() {
    if (state().fullPath.empty()) return engine::Fail("there is no save folder");
    std::error_code ec;
    std::vector<std::pair<std::string_view, std::string>> files;
    for (const std::string_view name : paths) {
        const fs::path file = state().fullPath / name;
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        auto text = engine::FileIO::Read(file);
        if (!text) return engine::Fail(text.message());
        files.emplace_back(name, std::move(text).value());
    }
    if (files.empty()) return fs::path();

    const auto seconds = static_cast<std::time_t>(NowUnixMilliseconds() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "Kept-%Y%m%d-%H%M%S", &local);
    const std::string base(stamp, length);
    fs::path folder;
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = state().fullPath / (n == 1 ? base : base + "-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        if (fs::create_directory(candidate, ec) && !ec) {
            folder = std::move(candidate);
            break;
        }
        return engine::Fail("cannot create " + candidate.string() + ": " + ec.message());
    }
    if (folder.empty()) return engine::Fail("no free name for a folder " + base + " in " + state().fullPath.string());
    for (const auto& [name, text] : files)
        if (auto written = engine::FileIO::WriteAtomic(folder / name, text); !written) return written.error();
    if (auto synced = engine::FileIO::SyncDirectory(state().fullPath); !synced) return synced.error();
    return folder;
}

namespace {

constexpr std::string_view kKeptPrefix = "Kept-";

// The same save: the same bytes, or texts that read as the same JSON.
bool SameSave(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && !b;
    if (*a == *b) return true;
    const auto x = engine::ReadSaveJson(*a);
    const auto y = engine::ReadSaveJson(*b);
    return x && y && *x == *y;
}

using SaveFiles = std::array<std::optional<std::string>, SaveData::paths.size()>;

// The restore files of a folder, as far as they are there; fails when one cannot be read.
engine::Expected<SaveFiles> ReadSaveFiles(const fs::path& folder) {
    SaveFiles files;
    std::error_code ec;
    for (std::size_t k = 0; k < SaveData::paths.size(); ++k) {
        const fs::path file = folder / SaveData::paths[k];
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        auto text = engine::FileIO::Read(file);
        if (!text) return text.error();
        files[k] = std::move(text).value();
    }
    return files;
}

bool SameSaves(const SaveFiles& a, const SaveFiles& b) {
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!SameSave(a[k], b[k])) return false;
    return true;
}

}  // namespace

bool SaveData::LocalSavesMatchPackage() {
    if (state().fullPath.empty() || bytes().empty()) return false;
    const auto local = ReadSaveFiles(state().fullPath);
    if (!local) return false;
    const std::string_view content = AsText(bytes().data(), bytes().size() - 1);
    SaveFiles cloud;
    std::size_t k = 0;
    for (std::size_t from = 0; !content.empty();) {
        if (k == cloud.size()) return false;
        const std::size_t at = content.find(separator[0], from);
        cloud[k++] =
            std::string(content.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    // A file the package does not hold is left as it is by the restore: it is not lost either.
    for (std::size_t i = k; i < cloud.size(); ++i) cloud[i] = (*local)[i];
    return SameSaves(*local, cloud);
}

void SaveData::PruneKeptCopies() {
    if (state().fullPath.empty()) return;
    std::error_code ec;
    std::vector<fs::path> kept;
    for (fs::directory_iterator it(state().fullPath, ec), last; !ec && it != last; it.increment(ec)) {
        std::error_code typeError;
        if (it->path().filename().string().starts_with(kKeptPrefix) &&
            fs::symlink_status(it->path(), typeError).type() == fs::file_type::directory)
            kept.push_back(it->path());
    }
    if (kept.empty()) return;
    const auto current = ReadSaveFiles(state().fullPath);
    if (!current) return;
    // Newest first: the names are dated to the second, and a later "-2" sorts after its first.
    std::sort(kept.begin(), kept.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
    std::vector<SaveFiles> distinct;
    std::size_t removed = 0;
    for (const fs::path& folder : kept) {
        const auto files = ReadSaveFiles(folder);
        // A copy that cannot be read is left for a person to look at; it counts as one kept.
        bool redundant = false;
        if (files) {
            redundant =
                SameSaves(*files, *current) ||
                std::any_of(distinct.begin(), distinct.end(), [&](const SaveFiles& d) { return SameSaves(*files, d); });
        }
        if (!redundant && distinct.size() < keptCopies) {
            if (files)
                distinct.push_back(*files);
            else
                distinct.emplace_back();
            continue;
        }
        std::error_code removeError;
        fs::remove_all(folder, removeError);
        if (removeError)
            Log::Warning("Cloud save: cannot remove " + folder.string() + ": " + removeError.message());
        else
            ++removed;
    }
    if (removed == 0) return;
    if (const auto synced = engine::FileIO::SyncDirectory(state().fullPath); !synced)
        Log::Warning("Cloud save: " + synced.message());
    Log::Info("Cloud save: removed " + std::to_string(removed) +
              " of the local saves kept aside earlier (the same as the "
              "current saves or a newer copy, or more than " +
              std::to_string(keptCopies) + ")");
}

std::int64_t SaveData::NowUnixMilliseconds() {
    if (state().clock) return state().clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string SaveData::LocalTimeText() {
    const auto seconds = static_cast<std::time_t>(NowUnixMilliseconds() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

// Counts from the start of the world's clock, so 2.5 seconds gives 2500. Without a world it is 0,
// which can be below an earlier reading; SaveGameTime allows for that.
std::int64_t SaveData::RealtimeMilliseconds() {
    const engine::World* world = engine::World::Current();
    return world ? static_cast<std::int64_t>(std::llround(world->time().realtimeSinceStartup() * 1000.0)) : 0;
}

void SaveData::LoadGameTime(engine::Preferences& preferences) {
    if (preferences.HasKey(gameTimeKey)) {
        gameTime() = preferences.GetInt(gameTimeKey);
    } else {
        preferences.SetInt(gameTimeKey, 0);
        gameTime() = 0;
    }
    lastTime() = RealtimeMilliseconds();
    Log::Debug(std::to_string(gameTime()));
}

void SaveData::SaveGameTime(engine::Preferences& preferences) {
    if (preferences.HasKey(gameTimeKey)) {
        const std::int64_t now = RealtimeMilliseconds();
        // Without a load there is no start point to count from (the startup gave up on the cloud
        // before its first answer): take the stored counter as it is.
        if (lastTime() < 0) gameTime() = preferences.GetInt(gameTimeKey);
        // A new world (its clock starts again) must not take played time away either.
        const std::int64_t elapsed = lastTime() < 0 ? 0 : std::max<std::int64_t>(0, now - lastTime());
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        // The counter is stored in 32 bits: it stops at the largest value instead of wrapping negative.
        gameTime() = gameTime() >= kMax - elapsed ? kMax : gameTime() + elapsed;
        lastTime() = now;
        preferences.SetInt(gameTimeKey, static_cast<int>(gameTime()));
    }
    Log::Debug(std::to_string(gameTime()));
}

SaveData::State& SaveData::state() { return engine::WorldContext::Current().Get<State>(); }

}  // namespace veyra
