/*
 * Checks the size text takes up, first from the headless measurer alone and then through a Text
 * label. The table pins the headless rule: half the font size for a narrow character, the full
 * size for a wide one and 1.2 times it for each line. The label tests check which width is used
 * for wrapping, and that labels measure with whatever TextMeasurer is installed. That measurer is
 * shared state, so a test that replaces it has to put the default back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "UiFixture.h"
#include "platform/ui/HeadlessTextMeasurer.h"
#include "platform/ui/Text.h"

namespace engine::testing {
namespace {

struct MeasureCase {
    const char* name;
    std::string text;
    // Empty means no wrapping; a line feed still starts a new line.
    std::optional<float> wrap;
    bool richText;
    float width;  // at font size 20: narrow 10, wide 20, line 24
    float height;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

class HeadlessMeasure : public ::testing::TestWithParam<MeasureCase> {};

// The reported width is that of the widest line after wrapping, not the wrap width.
TEST_P(HeadlessMeasure, FollowsTheDocumentedRule) {
    const MeasureCase& c = GetParam();
    const TextExtent e = HeadlessTextMeasurer().Measure(c.text, 20, c.wrap, c.richText);
    EXPECT_FLOAT_EQ(e.width, c.width);
    EXPECT_FLOAT_EQ(e.height, c.height);
}

// At wrap 45 ten narrow letters break as 4, 4 and 2, giving 40 wide and 3 × 24 = 72 high. In
// SpacesAtTheBreakHang the five spaces belong to no line's width, so it stays 40. "ab" and a
// sprite need 20 + 20 = 40, over 35, so the sprite moves to a second line. Empty text has no
// height at all, while a trailing line feed adds a full line.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessMeasure,
    ::testing::Values(MeasureCase{"Latin", "abcd", std::nullopt, true, 40, 24},
                      MeasureCase{"Empty", "", std::nullopt, true, 0, 0},
                      MeasureCase{"Chinese", "中文", std::nullopt, true, 40, 24},
                      MeasureCase{"MixedWithFullWidthComma", "a中，", std::nullopt, true, 50, 24},
                      MeasureCase{"Kana", "かな", std::nullopt, true, 40, 24},
                      MeasureCase{"FullBlocksAreNarrow", "\u2588\u2588\u2588", std::nullopt, true, 30, 24},
                      MeasureCase{"SpriteTagIsOneWideCharacter", "<sprite=0>ab", std::nullopt, true, 40, 24},
                      MeasureCase{"NamedSpriteTag", "<sprite name=x>", std::nullopt, true, 20, 24},
                      MeasureCase{"RichTagsTakeNoRoom", "<color=#fff>ab</color><b>c</b>", std::nullopt, true, 30, 24},
                      MeasureCase{"TagsAreTextWithoutRichText", "<b>x</b>", std::nullopt, false, 80, 24},
                      MeasureCase{"LoneAngleBracketIsText", "1 < 2", std::nullopt, true, 50, 24},
                      MeasureCase{"UnclosedTagIsText", "a<b", std::nullopt, true, 30, 24},
                      MeasureCase{"MalformedUtf8CountsPerByte", "\xff\xfe", std::nullopt, true, 20, 24},
                      MeasureCase{"LineFeeds", "ab\ncdef", std::nullopt, true, 40, 48},
                      MeasureCase{"TrailingLineFeedStartsALine", "ab\n", std::nullopt, true, 20, 48},
                      MeasureCase{"WrapsAtSpaces", "aaaa bbbb", 50.0f, true, 40, 48},
                      MeasureCase{"SpacesAtTheBreakHang", "aaaa     bbbb", 45.0f, true, 40, 48},
                      MeasureCase{"LongWordBreaksBetweenCharacters", "aaaaaaaaaa", 45.0f, true, 40, 72},
                      MeasureCase{"ChineseBreaksAnywhere", "中文中文中", 45.0f, true, 40, 72},
                      MeasureCase{"SpriteBreaksLikeAWideCharacter", "ab<sprite=0>", 35.0f, true, 20, 48},
                      MeasureCase{"ExactFitDoesNotWrap", "aaaa", 40.0f, true, 40, 24}),
    [](const ::testing::TestParamInfo<MeasureCase>& p) { return std::string(p.param.name); });

using TextLabel = UiFixture;

TEST_F(TextLabel, PreferredHeightWrapsAtTheLabelsOwnWidth) {
    Text& label = MakeRect("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30}, {0.5f, 0.5f}}).AddComponent<Text>();
    label.fontSize = 20;
    label.text = "aaaa bbbb cccc";
    // The width ignores wrapping: 14 characters × 10. For the height, "aaaa bbbb" takes 90 of the
    // label's 100 units and the third word no longer fits.
    EXPECT_FLOAT_EQ(label.preferredWidth(), 140);
    EXPECT_FLOAT_EQ(label.preferredHeight(), 48);  // "aaaa bbbb" / "cccc"
    label.wordWrap = false;
    EXPECT_FLOAT_EQ(label.preferredHeight(), 24);

    label.wordWrap = true;
    // The anchors coincide, so sizeDelta alone sets the label's width.
    label.rectTransform().sizeDelta = {0, 30};  // no width: no wrapping
    EXPECT_FLOAT_EQ(label.preferredHeight(), 24);
}

// Stands in for a front end's font-backed measurer.
class FixedMeasurer : public TextMeasurer {
public:
    // Ignores its arguments, so 7 and 9 can't come from the headless rule.
    TextExtent Measure(std::string_view, float, std::optional<float>, bool) const override { return {7, 9}; }
};

// The label exists before the measurer is installed and its text never changes, so each preferred
// size must come from the measurer in place when it is asked for.
TEST_F(TextLabel, InstalledMeasurerIsUsedUntilReset) {
    Text& label = MakeRect("Label", {}).AddComponent<Text>();
    label.text = "abc";
    TextMeasurer::Install(std::make_unique<FixedMeasurer>());
    EXPECT_FLOAT_EQ(label.preferredWidth(), 7);
    EXPECT_FLOAT_EQ(label.preferredHeight(), 9);
    // Null brings back the headless rule, three narrow characters at half the font size. The
    // checks before this are not fatal, so a failed one still reaches the reset and later tests
    // don't inherit the fixed sizes.
    TextMeasurer::Install(nullptr);
    EXPECT_FLOAT_EQ(label.preferredWidth(), 3 * 0.5f * label.fontSize);
}

}  // namespace
}  // namespace engine::testing
