/*
 * Checks two behaviours of the credits clipping component: how it rounds a 2D vector to whole
 * numbers, and which rows it leaves active between two marker objects. The second check builds a
 * small hierarchy under the canvas, hands the markers and the row parent to the component, and
 * reads each row's active flag after two steps.
 */
#include <gtest/gtest.h>

#include "story/FakeEDNodeHide.h"
#include "story/StoryFixture.h"

namespace veyra::testing {
namespace {

TEST(CreditsClipTest, RectangularizeRoundsHalvesToEven) {
    const struct {
        engine::Vec2 in;
        engine::Vec2 out;
    } cases[] = {{{2.5f, -2.5f}, {2, -2}}, {{3.5f, 0.49f}, {4, 0}}, {{-0.5f, 1.5f}, {0, 2}}};
    for (const auto& c : cases) {
        const engine::Vec2 r = FakeEDNodeHide::Rectangularize(c.in);
        EXPECT_FLOAT_EQ(r.x, c.out.x);
        EXPECT_FLOAT_EQ(r.y, c.out.y);
    }
}

class CreditsClip : public StoryFixture {};

TEST_F(CreditsClip, LinesShowOnlyStrictlyInsideTheBand) {
    auto& roll = Child(Canvas(), "Roll");
    auto& clip = roll.AddComponent<FakeEDNodeHide>();
    auto& top = Child(roll, "Top");
    top.rectTransform().anchoredPosition = {0, 100};
    auto& bottom = Child(roll, "Bottom");
    bottom.rectTransform().anchoredPosition = {0, -100};
    auto& lines = Child(roll, "Lines");
    const struct {
        float y;
        bool shown;
    } cases[] = {{0, true}, {99, true}, {100, false}, {-100, false}, {250, false}};
    // Children come back in the order they are made here, so row i can be compared with cases[i]
    // below.
    for (const auto& c : cases) Child(lines, "Line").rectTransform().anchoredPosition = {0, c.y};
    clip.root = &lines;
    clip.topBox = &top;
    clip.bottomBox = &bottom;
    Step(2);
    const auto children = lines.children();
    ASSERT_EQ(children.size(), std::size(cases));
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->activeSelf(), cases[i].shown) << cases[i].y;
}

}  // namespace
}  // namespace veyra::testing
