// The cloud package on a large save folder: packing and cutting it into records, and putting it
// back together and restoring the files, with the peak extra memory each needs (heap bytes above
// what was in use before, as a multiple of the package size: "peak_x").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <new>
#include <random>
#include <string>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/state/SaveJsonReader.h"
#include "saves/SaveData.h"

namespace {

std::size_t g_heapInUse = 0;
std::size_t g_heapPeak = 0;

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    g_heapInUse += malloc_usable_size(p);
    g_heapPeak = std::max(g_heapPeak, g_heapInUse);
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    g_heapInUse -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

// Counting every heap allocation of the program is what lets the peak be measured at all.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }

namespace {

namespace fs = std::filesystem;
using veyra::SaveData;

constexpr std::size_t kMiB = 1024 * 1024;

// A save text of about `size` bytes: variables with values that now and then hold "&" and "$".
std::string SaveText(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text = "{\"variables\":[";
    while (text.size() + 2 < size) {
        std::string value(64, 'a');
        for (char& c : value) c = static_cast<char>('a' + random() % 26);
        if (random() % 8 == 0) value[random() % 64] = '&';
        if (random() % 8 == 0) value[random() % 64] = '$';
        text += "{\"name\":\"G_" + std::to_string(random() % 100000) + "\",\"value\":\"" + value + "\"},";
    }
    text.back() = ']';
    text += "}";
    return text;
}

// Keeps the log quiet (the package's records are logged in full) without dropping the lines.
class QuietLog {
public:
    QuietLog() : id_(engine::Log::AddSink([](const engine::LogLine&) {})) {}
    ~QuietLog() { engine::Log::RemoveSink(id_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    engine::Log::SinkId id_;
};

struct SaveFolder {
    explicit SaveFolder(std::size_t packageBytes) {
        path = fs::temp_directory_path() / ("veyra-savebench-" + std::to_string(packageBytes));
        fs::create_directories(path);
        // Escapes make the package a little larger than the files: leave them room.
        const std::size_t files = packageBytes - packageBytes / 50;
        const std::size_t slot = files * 7 / 10;
        const std::size_t global = files - slot - 4096;
        (void)engine::FileIO::WriteAtomic(path / "Settings.json", SaveText(4096, 1));
        (void)engine::FileIO::WriteAtomic(path / "GlobalSave.json", SaveText(global, 2));
        (void)engine::FileIO::WriteAtomic(path / "1.json", SaveText(slot, 3));
        // The save state is the world's: each folder's run starts from what a new process has.
        engine::WorldOptions options;
        options.dataPath = path.string();
        world = std::make_unique<engine::World>(std::move(options));
        SaveData::SetFullPath(path);
    }
    ~SaveFolder() {
        world.reset();
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    fs::path path;
    std::unique_ptr<engine::World> world;
};

// Arg 1: an upload after an earlier one of the session, whose records are still held (the usual
// case: every achievement and save uploads). Arg 0: the first upload of a process.
void BM_PackAndCut(benchmark::State& state) {
    const QuietLog quiet;
    const SaveFolder folder(10 * kMiB);
    const bool repeat = state.range(0) != 0;
    std::size_t packageBytes = 0;
    std::size_t worst = 0;
    if (repeat) (void)SaveData::JsonFileToByteArray();
    for (auto _ : state) {
        if (!repeat) std::vector<SaveData::Record>().swap(SaveData::byteList());
        const std::size_t before = g_heapInUse;
        g_heapPeak = before;
        if (!SaveData::JsonFileToByteArray()) state.SkipWithError("packing failed");
        worst = std::max(worst, g_heapPeak - before);
        packageBytes = 0;
        for (const auto& record : SaveData::byteList()) packageBytes += record.size();
        benchmark::DoNotOptimize(SaveData::byteList().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(packageBytes));
    state.counters["records"] = static_cast<double>(SaveData::byteList().size());
    state.counters["peak_x"] = static_cast<double>(worst) / static_cast<double>(packageBytes);
}
BENCHMARK(BM_PackAndCut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The records as a download receives them.
std::vector<SaveData::Record> DownloadedRecords(std::size_t packageBytes) {
    const SaveFolder folder(packageBytes);
    (void)SaveData::JsonFileToByteArray();
    return SaveData::byteList();
}

void BM_ReassembleAndRestore(benchmark::State& state) {
    const QuietLog quiet;
    const auto records = DownloadedRecords(static_cast<std::size_t>(state.range(0)) * kMiB);
    const SaveFolder target(kMiB);
    std::size_t packageBytes = 0;
    for (const auto& r : records) packageBytes += r.size();
    std::size_t worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SaveData::byteList() = records;
        std::vector<std::uint8_t>().swap(SaveData::bytes());
        state.ResumeTiming();
        const std::size_t before = g_heapInUse;
        g_heapPeak = before;
        SaveData::Reassemble();
        if (SaveData::RestoreFiles() != SaveData::RestoreOutcome::Restored) state.SkipWithError("restore failed");
        worst = std::max(worst, g_heapPeak - before);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(packageBytes));
    state.SetComplexityN(static_cast<std::int64_t>(packageBytes));
    state.counters["records"] = static_cast<double>(records.size());
    state.counters["peak_x"] = static_cast<double>(worst) / static_cast<double>(packageBytes);
}
BENCHMARK(BM_ReassembleAndRestore)->Arg(10)->Unit(benchmark::kMillisecond);

// The yardstick the restore is held against, run beside it: one memcpy of the same records' bytes
// into a buffer already allocated (so it measures copying, not page faults).
void BM_MemcpyOfTheRestoredBytes(benchmark::State& state) {
    const QuietLog quiet;
    const auto records = DownloadedRecords(static_cast<std::size_t>(state.range(0)) * kMiB);
    std::size_t packageBytes = 0;
    for (const auto& r : records) packageBytes += r.size();
    std::vector<std::uint8_t> into(packageBytes);
    for (auto _ : state) {
        std::size_t at = 0;
        for (const auto& r : records) {
            std::memcpy(into.data() + at, r.data(), r.size());
            at += r.size();
        }
        benchmark::DoNotOptimize(into.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(packageBytes));
}
BENCHMARK(BM_MemcpyOfTheRestoredBytes)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReassembleAndRestore)
    ->Name("BM_ReassembleAndRestore_Scaling")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(32)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A restore's check of one text: read whole, nothing built.
void BM_CheckJson(benchmark::State& state) {
    const std::string text = SaveText(10 * kMiB, 4);
    for (auto _ : state) benchmark::DoNotOptimize(engine::ReadSaveJsonOutline(text, {}));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CheckJson)->Unit(benchmark::kMillisecond);

}  // namespace
