#include "saves/SaveData.h"

#include <algorithm>
#include <chrono>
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
#include "platform/script/state/StateManager.h"
#include "saves/JsonSyntax.h"

namespace veyra {

namespace fs = std::filesystem;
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
    ~PackageWriter() { records_.resize(used_); }
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    void Append(std::string_view text) {
        while (!text.empty()) {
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

fs::path DataFolder(engine::World& world) {
    const std::string& path = world.application().persistentDataPath();
    return path.empty() ? fs::path(world.dataPath()) : fs::path(path);
}

}  // namespace

void SaveData::LocateSaveFolder(engine::World& world) {
    if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>()) {
        fullPath_ = state->SaveFolder();
        return;
    }
    std::string error;
    const auto config = engine::EngineConfiguration::Load(world.application().contentPath(), error);
    if (!config) {
        Log::Error("Cloud save: cannot find the save folder: " + error);
        fullPath_.clear();
        return;
    }
    fullPath_ = engine::StateConfiguration::FromConfiguration(*config).SaveFolderIn(DataFolder(world));
}

namespace {

// Packs the first `count` restore files of `folder` into `writer`; false (logged) when the upload
// must not happen.
bool Pack(const fs::path& folder, std::size_t count, std::vector<SaveData::Record>& out, std::size_t limit) {
    if (folder.empty()) {
        out.clear();
        Log::Error("Cloud save: there is no save folder; nothing is uploaded");
        return false;
    }
    std::array<bool, SaveData::paths.size()> present{};
    std::uintmax_t total = 0;
    for (std::size_t k = 0; k < count; ++k) {
        std::error_code ec;
        const fs::path file = folder / SaveData::paths[k];
        present[k] = fs::is_regular_file(file, ec);
        if (present[k]) total += fs::file_size(file, ec);
    }
    for (std::size_t k = 1; k < count; ++k) {
        if (present[k] && !present[k - 1]) {
            Log::Error("Cloud save: " + std::string(SaveData::paths[k - 1]) + " is missing while " +
                       std::string(SaveData::paths[k]) +
                       " exists; nothing is uploaded, since the package would restore the files under the wrong names");
            out.clear();
            return false;
        }
    }
    PackageWriter writer(out, limit, static_cast<std::size_t>(total) + count + 1);
    for (std::size_t k = 0; k < count && present[k]; ++k) {
        const fs::path file = folder / SaveData::paths[k];
        const std::optional<std::string> text = engine::FileIO::ReadText(file);
        if (!text) {
            Log::Error("Cloud save: cannot read " + file.string() + "; nothing is uploaded");
            writer.Abandon();
            return false;
        }
        if (text->empty()) {
            Log::Error("Cloud save: " + file.string() +
                       " is empty; nothing is uploaded, since the package would restore the files under the wrong names");
            writer.Abandon();
            return false;
        }
        if (!writer.empty()) writer.Append(SaveData::separator);
        writer.AppendEscaped(*text);
    }
    writer.Append(SaveData::end);
    return true;
}

}  // namespace

bool SaveData::BuildPackage(std::size_t maxTexts) {
    std::vector<Record> whole;
    const bool ok = Pack(fullPath_, std::min(maxTexts, paths.size()), whole, std::numeric_limits<std::size_t>::max());
    bytes = ok ? std::move(whole.front()) : std::vector<std::uint8_t>();
    return ok;
}

bool SaveData::JsonFileToByteArray() {
    index = 0;
    // Packed straight into records: the package is never held twice.
    bytes.clear();
    if (!Pack(fullPath_, paths.size(), byteList, arrLen)) return false;
    std::size_t total = 0;
    for (const Record& record : byteList) total += record.size();
    std::size_t start = 0;
    std::string line;  // one buffer for every record's text line
    for (const Record& record : byteList) {
        Log::Debug("VellVeyra Orvo curLen" + std::to_string(record.size()));
        Log::Debug(std::to_string(total));
        line.assign(std::to_string(start)).append(": ").append(AsText(record.data(), record.size()));
        Log::Debug(line);
        Log::Debug(std::string(1, static_cast<char>(record.back())));
        start += record.size();
    }
    Log::Debug("bytes" + std::to_string(byteList.size()));
    return true;
}

std::string SaveData::PackageText() { return std::string(AsText(bytes.data(), bytes.size())); }

void SaveData::Reassemble() {
    std::size_t total = 0;
    for (const Record& record : byteList) total += record.size();
    bytes.clear();
    bytes.reserve(total);
    for (std::size_t a = 0; a < byteList.size(); ++a) {
        if (a > 0) Log::Debug("VellOrvo-> SaveData index" + std::to_string(a));
        bytes.insert(bytes.end(), byteList[a].begin(), byteList[a].end());
    }
}

SaveData::RestoreOutcome SaveData::RestoreFiles() {
    // Everything before the closing "$".
    const std::string_view content = bytes.empty() ? std::string_view() : AsText(bytes.data(), bytes.size() - 1);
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
    Log::Debug("VellOrvo->" + std::to_string(bytes.size()));

    if (pieces.empty()) {
        Log::Info("Cloud save: the cloud package holds no save file; the local saves are kept");
        return RestoreOutcome::NothingToRestore;
    }
    if (pieces.size() > paths.size()) {
        Log::Error("Cloud save: the cloud package holds " + std::to_string(pieces.size()) + " texts, more than the " +
                   std::to_string(paths.size()) + " save files; nothing restored, the local saves are kept");
        return RestoreOutcome::Refused;
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (!JsonSyntax::IsValid(pieces[k])) {
            Log::Error("Cloud save: text " + std::to_string(k + 1) + " of the cloud package (for " + std::string(paths[k]) +
                       ") is not JSON; nothing restored, the local saves are kept");
            return RestoreOutcome::Refused;
        }
    }
    if (fullPath_.empty()) {
        Log::Error("Cloud save: there is no save folder to restore into; the local saves are kept");
        return RestoreOutcome::WriteFailed;
    }

    std::error_code ec;
    if (!fs::is_directory(fullPath_, ec)) {
        fs::create_directories(fullPath_, ec);
        Log::Debug("VellOrvo-> " + fullPath_.string() + "不存在，创建文件夹");
    }
    // Every file is staged beside its target first, so a failed write replaces none of them.
    std::vector<fs::path> staged;
    const auto dropStaged = [&staged] {
        std::error_code ignored;
        for (const fs::path& path : staged) fs::remove(path, ignored);
    };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        fs::path staging = fullPath_ / (std::string(paths[k]) + ".cloud");
        std::string why;
        if (!engine::FileIO::WriteAtomic(staging, pieces[k], &why)) {
            Log::Error("Cloud save: cannot write " + staging.string() + ": " + why + "; nothing restored, the local saves are kept");
            dropStaged();
            return RestoreOutcome::WriteFailed;
        }
        staged.push_back(std::move(staging));
    }
    for (std::size_t k = 0; k < staged.size(); ++k) {
        fs::rename(staged[k], fullPath_ / paths[k], ec);
        if (ec) {
            Log::Error("Cloud save: cannot replace " + (fullPath_ / paths[k]).string() + ": " + ec.message());
            dropStaged();
            return RestoreOutcome::WriteFailed;
        }
    }
    return RestoreOutcome::Restored;
}

std::int64_t SaveData::NowUnixMilliseconds() {
    if (clock_) return clock_();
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

void SaveData::LoadGameTime(engine::Preferences& preferences) {
    if (preferences.HasKey(gameTimeKey)) {
        gameTime = preferences.GetInt(gameTimeKey);
    } else {
        preferences.SetInt(gameTimeKey, 0);
        gameTime = 0;
    }
    lastTime = NowUnixMilliseconds();
    Log::Debug(std::to_string(gameTime));
}

void SaveData::SaveGameTime(engine::Preferences& preferences) {
    if (preferences.HasKey(gameTimeKey)) {
        const std::int64_t now = NowUnixMilliseconds();
        // Without a load there is no start point to count from (the startup gave up on the cloud
        // before its first answer): take the stored counter as it is.
        if (lastTime == 0) gameTime = preferences.GetInt(gameTimeKey);
        // A clock set back must not take played time away either.
        const std::int64_t elapsed = lastTime == 0 ? 0 : std::max<std::int64_t>(0, now - lastTime);
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        // The counter is stored in 32 bits: it stops at the largest value instead of wrapping negative.
        gameTime = gameTime >= kMax - elapsed ? kMax : gameTime + elapsed;
        lastTime = now;
        preferences.SetInt(gameTimeKey, static_cast<int>(gameTime));
    }
    Log::Debug(std::to_string(gameTime));
}

void SaveData::Reset() {
    bytes.clear();
    byteList.clear();
    index = 0;
    gameTime = 0;
    lastTime = 0;
    fullPath_.clear();
}

}  // namespace veyra
