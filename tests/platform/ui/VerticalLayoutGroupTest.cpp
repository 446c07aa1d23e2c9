/*
 * Checks where a vertical layout group puts its children. Each test builds a small tree, gives the
 * children different heights, steps the world so the layout runs, and then reads back the
 * rectangles. Unequal heights make the expected offsets depend on which children were counted and
 * in what order.
 */
#include <gtest/gtest.h>

#include "platform/ui/VerticalLayoutGroup.h"
#include "support/WorldFixture.h"

namespace engine::testing {
namespace {

class VerticalLayoutGroupTest : public WorldFixture {};

TEST_F(VerticalLayoutGroupTest, StacksActiveChildrenDownFromTheTopAndLeavesPlacedOnesAlone) {
    GameObject& column = world().CreateObject("Buttons");
    auto& layout = column.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.paddingTop = 5;
    const auto child = [&](const char* name, float height) -> GameObject& {
        GameObject& o = world().CreateObject(name, &column);
        o.rectTransform().sizeDelta = {300, height};
        return o;
    };
    GameObject& first = child("First", 40);
    GameObject& hidden = child("Hidden", 99);
    hidden.SetActive(false);
    GameObject& placed = child("Placed", 50);
    placed.rectTransform().anchoredPosition = {123, 45};
    placed.AddComponent<IgnoreLayout>();
    GameObject& second = child("Second", 60);
    GameObject& stretched = child("Stretched", 20);
    stretched.rectTransform().anchorMin = {0, 0.5f};
    stretched.rectTransform().anchorMax = {1, 0.5f};
    stretched.rectTransform().anchoredPosition = {7, 0};
    // The positions are read only after a step, since the setup above sets sizes and anchors but
    // no stacked offsets.
    Step();

    EXPECT_FLOAT_EQ(first.rectTransform().anchoredPosition.y, -5);
    EXPECT_FLOAT_EQ(second.rectTransform().anchoredPosition.y, -55)
        << "5 + 40 + 10: the inactive and the placed ones take no room";
    // 5 + 40 + 10 + 60 + 10 = 125, so the stretched child takes its turn in the column like the
    // others.
    EXPECT_FLOAT_EQ(stretched.rectTransform().anchoredPosition.y, -125);
    // Stacking from the top pins a child's anchor and pivot to the upper edge, which is why the
    // offsets are negative.
    for (GameObject* o : {&first, &second}) {
        EXPECT_FLOAT_EQ(o->rectTransform().anchorMin.x, 0.5f);
        EXPECT_FLOAT_EQ(o->rectTransform().anchorMax.y, 1);
        EXPECT_FLOAT_EQ(o->rectTransform().pivot.y, 1);
    }
    EXPECT_FLOAT_EQ(stretched.rectTransform().anchorMin.x, 0) << "a stretched child keeps its stretch";
    EXPECT_FLOAT_EQ(stretched.rectTransform().anchoredPosition.x, 7);
    EXPECT_FLOAT_EQ(placed.rectTransform().anchoredPosition.x, 123);
    EXPECT_FLOAT_EQ(placed.rectTransform().anchoredPosition.y, 45);
}

TEST_F(VerticalLayoutGroupTest, FromTheBottomTheLastChildIsLowest) {
    GameObject& history = world().CreateObject("History");
    auto& layout = history.AddComponent<VerticalLayoutGroup>();
    layout.fromBottom = true;
    layout.spacing = 10;
    GameObject* entries[3];
    for (int i = 0; i < 3; ++i) {
        entries[i] = &world().CreateObject("Entry", &history);
        entries[i]->rectTransform().sizeDelta = {300, 50.0f + static_cast<float>(i)};
    }
    Step();
    EXPECT_FLOAT_EQ(entries[2]->rectTransform().anchoredPosition.y, 0) << "the newest on the bottom edge";
    // The last entry is 52 high, so the one above starts at 52 + 10 = 62.
    EXPECT_FLOAT_EQ(entries[1]->rectTransform().anchoredPosition.y, 62);
    // 62 + 51 + 10 = 123; the first entry's own height of 50 does not matter.
    EXPECT_FLOAT_EQ(entries[0]->rectTransform().anchoredPosition.y, 123);
    EXPECT_FLOAT_EQ(entries[0]->rectTransform().anchorMin.y, 0);
    EXPECT_FLOAT_EQ(entries[0]->rectTransform().pivot.y, 0);
}

}  // namespace
}  // namespace engine::testing
