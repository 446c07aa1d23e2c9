// The one line-breaking rule, on plain units one unit wide each (a wide one two), so the cases read
// as character counts.

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "platform/ui/LineBreaking.h"

namespace engine::testing {
namespace {

struct BreakCase {
    const char* name;
    const char* text;
    float wrap;                                              // 0: no wrapping
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) in units
    std::vector<float> widths;
};
// Named in test output by its case, not by its bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereTheRuleSays) {
    const BreakCase& c = GetParam();
    const auto units = VisibleUnits(c.text, true);
    // The table's 0 becomes an absent limit here, not a limit of zero width.
    const auto lines = BreakLines(units, 1, c.wrap > 0 ? std::optional(c.wrap) : std::nullopt,
                                  [](const TextUnit& u) { return line_breaking::IsWide(u) ? 2.0f : 1.0f; });
    // Must be fatal, as the loop indexes the expected lines by the actual count.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].begin, c.lines[i].first) << "line " << i;
        EXPECT_EQ(lines[i].end, c.lines[i].second) << "line " << i;
        EXPECT_FLOAT_EQ(lines[i].width, c.widths[i]) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, LineBreaking,
    ::testing::Values(
        BreakCase{"AtASpace", "ab cd", 3, {{0, 2}, {3, 5}}, {2, 2}},
        BreakCase{"TrailingSpacesHang", "ab   ", 3, {{0, 2}}, {2}},
        BreakCase{"ALongWordBreaksBetweenCharacters", "abcdef", 4, {{0, 4}, {4, 6}}, {4, 2}},
        BreakCase{"ACarriageReturnInsideAWordTakesNoRoomAndDoesNotSplitIt", "ab\rcd", 4, {{0, 5}}, {4}},
        BreakCase{"ALineFeedAlwaysBreaksAndATrailingOneStartsALine", "ab\n", 0, {{0, 2}, {3, 3}}, {2, 0}},
        BreakCase{
            "WideCharactersBreakOnEitherSide", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 4, {{0, 2}, {2, 3}}, {4, 2}},
        BreakCase{"ASpriteIsWide", "a<sprite=0>b", 3, {{0, 2}, {2, 3}}, {3, 1}},
        BreakCase{"NoWrapKeepsOneLine", "a very long line", 0, {{0, 16}}, {16}}),
    [](const ::testing::TestParamInfo<BreakCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::testing
