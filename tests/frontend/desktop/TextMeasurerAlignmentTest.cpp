// The window measures text with its font; a headless run measures it with the table of that
// font's advances the content ships (content/fonts/Text.metrics.json). Both must break the demo's
// lines in the same places, or a panel sized headless would not fit the window's text.
//
// After changing the font or the demo's text, write the table again with
//   VEYRA_SOURCE_DIR=$PWD VEYRA_WRITE_FONT_METRICS=$PWD/content/fonts/Text.metrics.json
//     build/release/tests/frontend_desktop_tests --gtest_filter='TextMeasurerAlignmentTest.*'

#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "frontend/desktop/FontLibrary.h"
#include "frontend/desktop/FontTextMeasurer.h"
#include "frontend/desktop/TextLayout.h"
#include "platform/core/Utf8.h"
#include "platform/ui/HeadlessTextMeasurer.h"

namespace veyra::desktop {
namespace {

namespace fs = std::filesystem;

fs::path Content() {
    return fs::path(std::getenv("VEYRA_SOURCE_DIR") ? std::getenv("VEYRA_SOURCE_DIR") : ".") / "content";
}

// Every line a player can read in the demo: script lines, translations and names, with what is
// not shown (labels, commands, comments, "Author:" prefixes, text ids) taken off.
std::vector<std::string> DemoTexts() {
    std::vector<std::string> texts;
    for (const auto& folder : {Content() / "scripts", Content() / "text"})
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '@') continue;
                if (const auto colon = line.find(": "); colon != std::string::npos && colon < 24)
                    line = line.substr(colon + 2);
                if (const auto id = line.find(" ~"); id != std::string::npos) line = line.substr(0, id);
                texts.push_back(line);
            }
        }
    // Every printable ASCII and Latin-1 character, so the table covers what a writer is likely to add.
    std::string ascii;
    for (char c = ' '; c <= '~'; ++c) ascii += c;
    texts.push_back(ascii);
    texts.push_back("àáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ ÀÉÎÕÜ ¡¿«»—–…“”‘’");
    return texts;
}

std::set<char32_t> CodePoints(const std::vector<std::string>& texts) {
    std::set<char32_t> out;
    for (const auto& text : texts)
        for (std::size_t i = 0; i < text.size();) out.insert(engine::Utf8::DecodeOne(text, i));
    return out;
}

class TextMeasurerAlignmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0);
        }
        const std::string file = FontLibrary::FindFontFile(Content().string());
        ASSERT_FALSE(file.empty()) << "no window font (scripts/deps.sh installs fonts-wqy-microhei)";
        auto fonts = FontLibrary::Open(file);
        ASSERT_TRUE(fonts.ok()) << fonts.message();
        fonts_ = std::move(*fonts);
    }
    // The font renderer stays up, as the window keeps it (see DesktopSession).
    void TearDown() override { fonts_.reset(); }
    std::unique_ptr<FontLibrary> fonts_;
};

TEST_F(TextMeasurerAlignmentTest, TheShippedTableHoldsTheWindowFontsAdvances) {
    const auto codePoints = CodePoints(DemoTexts());
    if (const char* out = std::getenv("VEYRA_WRITE_FONT_METRICS")) {
        nlohmann::ordered_json advances = nlohmann::ordered_json::object();
        for (const char32_t cp : codePoints)
            advances[std::to_string(static_cast<std::uint32_t>(cp))] = std::round(fonts_->Advance(cp) * 1e4) / 1e4;
        nlohmann::ordered_json table{{"font", fs::path(fonts_->file()).filename().string()}, {"advances", advances}};
        std::ofstream(out) << table.dump(1) << "\n";
    }
    const auto advances = engine::HeadlessTextMeasurer::ReadAdvances(Content() / "fonts" / "Text.metrics.json");
    ASSERT_TRUE(advances.ok()) << advances.message();
    for (const char32_t cp : codePoints) {
        const auto it = advances->find(cp);
        ASSERT_NE(it, advances->end())
            << "U+" << std::hex << static_cast<std::uint32_t>(cp)
            << " is not in content/fonts/Text.metrics.json: write the table again (see the top of this file)";
        EXPECT_NEAR(it->second, fonts_->Advance(cp), 1e-4) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
    }
}

TEST_F(TextMeasurerAlignmentTest, HeadlessAndWindowBreakTheDemosLinesAlike) {
    auto advances = engine::HeadlessTextMeasurer::ReadAdvances(Content() / "fonts" / "Text.metrics.json");
    ASSERT_TRUE(advances.ok()) << advances.message();
    // The table rounds to 1e-4 em; the window reads the same table, so both sum the same numbers.
    const engine::HeadlessTextMeasurer headless(*advances);
    const FontTextMeasurer window(*fonts_);
    int compared = 0;
    for (const auto& text : DemoTexts())
        for (const float size : {36.0f, 40.0f})
            for (const float wrap : {180.0f, 320.0f, 640.0f, 1120.0f}) {
                const auto h = headless.Measure(text, size, wrap, true);
                const auto w = window.Measure(text, size, wrap, true);
                EXPECT_FLOAT_EQ(h.height, w.height) << "'" << text << "' at " << size << " in " << wrap;
                EXPECT_NEAR(h.width, w.width, 0.05f) << "'" << text << "' at " << size << " in " << wrap;
                ++compared;
            }
    EXPECT_GT(compared, 50);
}

TEST(TextLayoutTest, TheWindowsRuleIsTheHeadlessRuleWithTheSameAdvances) {
    // With the headless rule's own widths (0.5 narrow, 1 wide) the window's layout must give the
    // headless measurer's boxes: both implement one rule.
    const engine::HeadlessTextMeasurer headless;
    const auto rule = [](char32_t cp) { return engine::IsWideCodePoint(cp) ? 1.0f : 0.5f; };
    const struct {
        const char* text;
        float wrap;
    } cases[] = {
        {"The rain had not stopped for three days.", 200},
        {"雨はもう三日も止まなかった。", 100},
        {"雨已经连续下了三天。Kai 说：进来吧。", 90},
        {"averyveryverylongwordthatbreaksbetweencharacters", 120},
        {"spaces   hang   at   breaks", 60},
        {"line\nfeeds\n", 0},
        {"<b>bold</b> and <sprite=0> inline <color=#ff0000>red</color>", 150},
        {"", 100},
    };
    for (const auto& c : cases) {
        const std::optional<float> wrap = c.wrap > 0 ? std::optional(c.wrap) : std::nullopt;
        const auto expected = headless.Measure(c.text, 20, wrap, true);
        const auto lines = LayoutLines(ParseStyled(c.text, true, 20), 20, wrap, rule);
        float width = 0, height = 0;
        for (const auto& line : lines) {
            width = std::max(width, line.width);
            height += line.height;
        }
        EXPECT_FLOAT_EQ(width, expected.width) << c.text;
        EXPECT_FLOAT_EQ(height, expected.height) << c.text;
    }
}

TEST(TextLayoutTest, ColourAndSizeTagsStyleTheirUnits) {
    const auto units = ParseStyled("a<color=#ff000080>b<size=200%>c</size></color><color=nonsense>d", true, 20);
    ASSERT_EQ(units.size(), 4u);
    EXPECT_FALSE(units[0].color);
    ASSERT_TRUE(units[1].color);
    EXPECT_FLOAT_EQ(units[1].color->r, 1);
    EXPECT_NEAR(units[1].color->a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(units[2].scale, 2);
    EXPECT_FLOAT_EQ(units[3].scale, 1) << "closed";
    ASSERT_TRUE(units[3].color) << "an unknown colour keeps the one before (white)";
    const auto plain = ParseStyled("<b>x</b>", false, 20);
    EXPECT_EQ(plain.size(), 8u) << "without rich text, tags are text";
}

}  // namespace
}  // namespace veyra::desktop
