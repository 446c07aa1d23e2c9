// The CG gallery's opening work (listing both picture folders and grouping the variants into cells),
// a page turn of its grid, and a switch of the text language with every panel of the demo built.
// Goals: listing and grouping 200 pictures into 60 cells ≤ 2 ms; a page turn ≤ 200 µs of logic;
// a language switch ≤ 5 ms (docs/performance.md).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameBoot.h"
#include "gallery/CustomCGGalleryGridSlot.h"
#include "gallery/CustomCGGalleryPanel.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/gallery/CGGalleryGrid.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/resources/ResourceProviderManager.h"
#include "platform/ui/Png.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Texture2D.h"

namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("veyra-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// 200 pictures: 50 cells of 3 or 4 variants in the first folder and 10 cells of 3 in the second.
void WriteGalleryPictures(const fs::path& content) {
    const auto png = engine::EncodeToPNG(engine::Texture2D(2, 2));
    int written = 0;
    const auto write = [&](const std::string& folder, const std::string& name) {
        const fs::path file = content / "images" / folder / (name + ".png");
        fs::create_directories(file.parent_path());
        (void)engine::FileIO::WriteAtomic(file, png);
        ++written;
    };
    for (int cell = 0; cell < 50; ++cell)
        for (int v = 1; v <= (cell < 20 ? 4 : 3); ++v)
            write("Unlockables/CG", "cg" + std::to_string(100 + cell) + "_" + std::to_string(v));
    for (int cell = 0; cell < 10; ++cell)
        for (int v = 1; v <= 3; ++v)
            write("Backgrounds/MainBackground/CG", "cg" + std::to_string(200 + cell) + "_" + std::to_string(v));
    if (written != 200) throw std::logic_error("the gallery benchmark wants 200 pictures");
}

void BM_GalleryListAndGroup(benchmark::State& state) {
    TempFolder folder;
    WriteGalleryPictures(folder.path());
    const engine::ResourceProviderManager providers(folder.path().string());
    const std::vector<engine::ResourceLoaderConfiguration> sources{{"Unlockables/CG"},
                                                                   {"Backgrounds/MainBackground/CG"}};
    std::size_t cells = 0;
    for (auto _ : state) {
        std::vector<std::pair<std::vector<std::string>, std::shared_ptr<engine::TextureLoader>>> listings;
        for (const auto& source : sources) {
            auto loader = providers.CreateTextureLoader(source);
            auto paths = loader->Locate();
            listings.emplace_back(std::move(paths), std::move(loader));
        }
        const auto grouped = veyra::CustomCGGalleryPanel::GroupSlots(listings);
        cells = grouped.size();
        benchmark::DoNotOptimize(grouped.data());
    }
    if (cells != 60) state.SkipWithError("expected 60 cells");
}
BENCHMARK(BM_GalleryListAndGroup)->Unit(benchmark::kMicrosecond);

// Eight cells of the game's kind over 60 cells of data, nothing unlocked: the logic of a page turn
// (rebinding, thumbnails, page buttons) without picture decoding.
void BM_GalleryPageTurn(benchmark::State& state) {
    engine::World world;
    auto& root = world.CreateObject("Gallery");
    auto& grid = root.AddComponent<engine::CGGalleryGrid>();
    grid.itemsPerPage = 8;
    const auto locked = std::make_shared<engine::Texture2D>(1, 1);
    for (int i = 0; i < 8; ++i) {
        auto& cell = world.CreateObject("Cell" + std::to_string(i), &root);
        auto& thumbnail = world.CreateObject("Thumbnail", &cell);
        auto& slot = cell.AddComponent<veyra::CustomCGGalleryGridSlot>();
        slot.thumbnailImage = &thumbnail.AddComponent<engine::RawImage>();
        slot.lockedTexture = locked;
    }
    std::vector<engine::CGSlotData> items;
    for (int i = 0; i < 60; ++i)
        items.push_back(
            {"cg" + std::to_string(i), {"cg" + std::to_string(i) + "_1", "cg" + std::to_string(i) + "_2"}, nullptr});
    grid.Initialize(nullptr, items);
    world.Tick(1.0 / 60);
    bool forward = true;
    for (auto _ : state) {
        if (!(forward ? grid.SelectNextPage() : grid.SelectPreviousPage())) {
            forward = !forward;
            (void)(forward ? grid.SelectNextPage() : grid.SelectPreviousPage());
        }
    }
}
BENCHMARK(BM_GalleryPageTurn)->Unit(benchmark::kMicrosecond);

// The demo's content with all its panels (dialogue, choices, backlog, gallery, settings): a switch
// between Japanese and Chinese, including the frame in which the cells and labels catch up.
void BM_LanguageSwitch(benchmark::State& state) {
    TempFolder data;
    engine::WorldOptions options;
    options.dataPath = data.path().string();
    engine::World world(std::move(options));
    const std::string content = std::string(VEYRA_SOURCE_DIR) + "/content";
    world.application().SetContentPath(content);
    veyra::RegisterGame();
    auto init = engine::ScriptEngine::InitializeAsync(world, content);
    for (int i = 0; i < 600 && !init.IsCompleted(); ++i) world.Tick(1.0 / 60);
    auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    if (!localization) {
        state.SkipWithError("the engine did not start over the demo content");
        return;
    }
    world.Tick(1.0 / 60);
    bool japanese = true;
    for (auto _ : state) {
        localization->SelectLocaleAsync(japanese ? "ja" : "zh-CN").Forget();
        world.Tick(1.0 / 60);
        japanese = !japanese;
    }
    engine::ScriptEngine::Destroy();
    world.Tick(1.0 / 60);
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
