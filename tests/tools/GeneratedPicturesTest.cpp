// What the generated pictures must keep whatever the drawing code becomes: readable text over the
// story's backgrounds and the interface's plates, endings that look apart, faces that change only
// the face, opaque scenes and transparent busts. Read from the committed files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Png.h"

namespace {

namespace fs = std::filesystem;

// Without the environment variable the path is relative to the working directory, so the tests
// then have to run from the source root.
fs::path Images() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return fs::path(source ? source : ".") / "content" / "images";
}

// A committed picture with its rows top down (as it is drawn), channels 0–1.
struct Picture {
    int width = 0, height = 0;
    std::vector<engine::Color32> px;  // top row first
    // Does no bounds check: x and y must lie inside the picture, and an empty picture has no valid
    // position.
    [[nodiscard]] engine::Color32 At(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
};

Picture Load(const std::string& path) {
    std::ifstream in(Images() / (path + ".png"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto loaded = engine::LoadPNG(bytes);
    if (!loaded) {
        ADD_FAILURE() << path << ": " << loaded.message();
        return {};
    }
    const auto& texture = *loaded;
    Picture p{texture->width(), texture->height(), {}};
    const auto bottomUp = texture->GetPixels32();
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x) p.px.push_back(bottomUp[static_cast<std::size_t>(y * p.width + x)]);
    return p;
}

// Rec. 709 weights applied to the stored channel values. They add up to 1, so white gives 1.0 and
// black 0. Alpha plays no part, which is why the plate test checks it separately.
double Luminance(engine::Color32 c) { return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0; }

// Mean luminance of a block of pixels.
double BlockLuminance(const Picture& p, int x0, int y0, int w, int h) {
    // The block must lie wholly inside the picture and have a positive size, as the sum is divided
    // by its area.
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) sum += Luminance(p.At(x, y));
    return sum / (w * h);
}

const char* const kBackgrounds[] = {"Forest",    "Cabin", "Shrine", "Lake",   "Village",
                                    "BellTower", "Dawn",  "Ember",  "Morning"};

// Every picture the story shows behind its dialogue: the backgrounds and, as the story shows them
// with @back too, every CG.
std::vector<std::string> StagePictures() {
    std::vector<std::string> out;
    for (const char* name : kBackgrounds) out.push_back(std::string("Backgrounds/") + name);
    for (const char* folder : {"Unlockables/CG", "Backgrounds/MainBackground/CG"})
        for (const auto& entry : fs::directory_iterator(Images() / folder))
            if (entry.path().extension() == ".png")
                out.push_back(std::string(folder) + "/" + entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(GeneratedPicturesTest, TheDialogueBandOfEveryStagePictureIsDarkEnoughForWhiteText) {
    // The dialogue box covers the lower 30 % of the screen and its text the lower quarter; the box's
    // dark glass helps, but a bright patch of background behind the text would still wash it out.
    const auto pictures = StagePictures();
    ASSERT_GT(pictures.size(), 40u);
    for (const std::string& name : pictures) {
        const Picture p = Load(name);
        if (p.px.empty()) continue;
        double brightest = 0;
        for (int y = p.height * 3 / 4; y + 24 <= p.height; y += 12)
            for (int x = 0; x + 24 <= p.width; x += 12)
                brightest = std::max(brightest, BlockLuminance(p, x, y, 24, 24));
        EXPECT_LT(brightest, 0.4) << name << ": a bright patch behind the dialogue text";
    }
}

// The Ember ending shows its people over cg12, one at the centre: the lantern, its glow and its
// smoke (the brightest part of the sky) stand aside, or the smoke rises out of someone's head.
TEST(GeneratedPicturesTest, TheEmberLanternStandsClearOfThePeopleAtTheCentre) {
    for (int v = 1; v <= 4; ++v) {
        const std::string name = "Backgrounds/MainBackground/CG/cg12_" + std::to_string(v);
        const Picture p = Load(name);
        if (p.px.empty()) continue;
        int brightestX = 0;
        double brightest = -1;
        for (int y = 0; y + 32 <= 320; y += 16)
            for (int x = 0; x + 32 <= p.width; x += 16)
                if (const double l = BlockLuminance(p, x, y, 32, 32); l > brightest) brightest = l, brightestX = x + 16;
        EXPECT_TRUE(brightestX < p.width * 3 / 10 || brightestX > p.width * 7 / 10)
            << name << ": the lantern's light is at x " << brightestX;
    }
}

TEST(GeneratedPicturesTest, TheThreeEndingsLookApart) {
    struct Mean {
        double r = 0, g = 0, b = 0;
    };
    std::vector<std::pair<std::string, Mean>> endings;
    for (const char* name : {"Dawn", "Ember", "Morning"}) {
        const Picture p = Load(std::string("Backgrounds/") + name);
        Mean m;
        for (const auto& c : p.px) m.r += c.r, m.g += c.g, m.b += c.b;
        const double n = 255.0 * static_cast<double>(std::max<std::size_t>(1, p.px.size()));
        endings.push_back({name, {m.r / n, m.g / n, m.b / n}});
    }
    for (std::size_t i = 0; i < endings.size(); ++i)
        for (std::size_t j = i + 1; j < endings.size(); ++j) {
            const Mean a = endings[i].second, b = endings[j].second;
            const double distance =
                std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
            EXPECT_GT(distance, 0.08) << endings[i].first << " and " << endings[j].first
                                      << " have nearly the same colours";
        }
}

TEST(GeneratedPicturesTest, AFaceChangesOnlyTheFace) {
    // The busts' faces: eyes, brows and mouth lie in this box (480×960 bust, top-down pixels).
    constexpr int kLeft = 120, kRight = 360, kTop = 280, kBottom = 460;
    for (const char* who : {"Kai", "Morwen", "Sela"}) {
        const Picture neutral = Load(std::string("Characters/") + who);
        for (const char* face : {"_Smile", "_Sad", "_Surprised"}) {
            const Picture changed = Load(std::string("Characters/") + who + face);
            // Fatal, because the loop reads the changed picture at the neutral one's coordinates
            // and a smaller picture would be read out of range.
            ASSERT_EQ(changed.width, neutral.width) << who << face;
            ASSERT_EQ(changed.height, neutral.height) << who << face;
            int inside = 0, outside = 0;
            for (int y = 0; y < neutral.height; ++y)
                for (int x = 0; x < neutral.width; ++x) {
                    const auto a = neutral.At(x, y), b = changed.At(x, y);
                    // Compares exactly, alpha included, so even a one-step colour shift outside
                    // the box counts as a change.
                    if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
                    (x >= kLeft && x < kRight && y >= kTop && y < kBottom ? inside : outside)++;
                }
            EXPECT_EQ(outside, 0) << who << face << ": pixels changed outside the face";
            // The box holds 240 × 180 = 43200 pixels, so 400 asks for a little under one percent
            // of them. It also fails when both pictures came back empty.
            EXPECT_GT(inside, 400) << who << face << ": the face hardly changes";
        }
    }
}

TEST(GeneratedPicturesTest, ScenesAreOpaqueAndBustsStandOnTransparency) {
    std::vector<std::string> scenes;
    for (const char* name : kBackgrounds) scenes.push_back(std::string("Backgrounds/") + name);
    for (const char* cg : {"Unlockables/CG/cg01_2", "Unlockables/CG/cg04_9", "Unlockables/CG/cg07_4",
                           "Backgrounds/MainBackground/CG/cg11_1", "Backgrounds/MainBackground/CG/cg12_4"})
        scenes.emplace_back(cg);
    for (const std::string& path : scenes) {
        const Picture p = Load(path);
        const auto holes = std::count_if(p.px.begin(), p.px.end(), [](const engine::Color32& c) { return c.a != 255; });
        EXPECT_EQ(holes, 0) << path << ": a see-through pixel in a scene";
    }
    for (const char* who : {"Kai", "Morwen", "Sela"}) {
        const Picture p = Load(std::string("Characters/") + who);
        if (p.px.empty()) continue;
        for (const auto& [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {p.width / 2, 8}})
            EXPECT_EQ(p.At(x, y).a, 0) << who << ": the bust's background at " << x << "," << y
                                       << " is not transparent";
        EXPECT_EQ(p.At(p.width / 2, p.height - 1).a, 255) << who << ": the coat reaches the bottom edge";
    }
}

TEST(GeneratedPicturesTest, ButtonPlatesAreDarkUnderTheirWhiteLabels) {
    for (const char* plate : {"UI/Button", "UI/ButtonWide", "UI/ButtonSmall", "UI/NamePlate"}) {
        const Picture p = Load(plate);
        if (p.px.empty()) continue;
        // The block spans the middle half of the width and the middle third of the height, where
        // the label sits. A 240 × 60 plate is measured over columns 60–179 and rows 20–39.
        const double middle = BlockLuminance(p, p.width / 4, p.height / 3, p.width / 2, p.height / 3);
        EXPECT_LT(middle, 0.25) << plate << ": too light for a white label";
        // Needed beside the luminance check, since a fully transparent black pixel would count as
        // perfectly dark.
        EXPECT_GT(p.At(p.width / 2, p.height / 2).a, 200) << plate << ": the plate's middle is see-through";
        EXPECT_EQ(p.At(0, 0).a, 0) << plate << ": the corner is not rounded off";
    }
}

}  // namespace
