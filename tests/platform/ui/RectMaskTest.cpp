// A mask keeps taps outside its rectangle from reaching anything below it.

#include <gtest/gtest.h>

#include <ostream>

#include "UiFixture.h"
#include "platform/ui/RectMask.h"

namespace engine::testing {
namespace {

struct MaskCase {
    const char* name;
    Vec2 point;
    bool maskEnabled;
    bool innerMask;        // a second mask on the middle object, covering only its left half
    const char* expected;  // the topmost object hit, or "" for none
};
// Named in test output by its case, not by its bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class MaskedHits : public UiFixture, public ::testing::WithParamInterface<MaskCase> {};

// Outer (a mask, 100…300 on both axes, no graphic) holds Middle (at 150…450, a picture), which
// holds Inner (the same place as Middle, a picture). A sibling of Outer lies under all of it.
TEST_P(MaskedHits, TapsOutsideTheMasksReachNothingBelowThem) {
    const MaskCase& c = GetParam();
    MakeImageAt("Floor", {0, 0, 1000, 1000});
    GameObject& outer = MakeRect("Outer", {{0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0}});
    outer.AddComponent<RectMask>().SetEnabled(c.maskEnabled);
    Image& middle = MakeImageAt("Middle", {50, 50, 300, 300}, &outer);
    MakeImageAt("Inner", {0, 0, 300, 300}, &middle.gameObject());
    if (c.innerMask) {
        GameObject& half = MakeRect("Half", {{0, 0}, {0, 0}, {0, 0}, {75, 300}, {0, 0}}, &middle.gameObject());
        half.AddComponent<RectMask>();
        MakeImageAt("Clipped", {0, 0, 300, 300}, &half);
    }
    const auto hits = EventSystem::RaycastAll(world(), c.point);
    ASSERT_FALSE(hits.empty()) << "the floor is always there";
    EXPECT_EQ(hits.front().gameObject->name(), std::string(*c.expected ? c.expected : "Floor"));
}

INSTANTIATE_TEST_SUITE_P(RectMask, MaskedHits,
                         ::testing::Values(MaskCase{"InsideBoth", {200, 200}, true, false, "Inner"},
                                           MaskCase{"InsideTheChildOutsideTheMask", {400, 400}, true, false, ""},
                                           MaskCase{"DisabledMaskClipsNothing", {400, 400}, false, false, "Inner"},
                                           MaskCase{"NestedMasksBothApply", {200, 200}, true, true, "Clipped"},
                                           MaskCase{
                                               "OutsideTheInnerMaskInsideTheOuter", {260, 200}, true, true, "Inner"},
                                           MaskCase{"InsideTheInnerMaskOutsideTheOuter", {200, 320}, true, true, ""}),
                         [](const ::testing::TestParamInfo<MaskCase>& p) { return std::string(p.param.name); });

using RectMaskTaps = UiFixture;

TEST_F(RectMaskTaps, AListEntryScrolledOutOfItsWindowTakesNoTap) {
    GameObject& window = MakeRect("Window", {{0, 0}, {0, 0}, {0, 0}, {500, 100}, {0, 0}});
    window.AddComponent<RectMask>();
    // A list taller than its window: the second entry is scrolled out of it.
    MakeImageAt("First", {0, 0, 500, 100}, &window);
    Image& second = MakeImageAt("Second", {0, 100, 500, 100}, &window);
    EXPECT_EQ(EventSystem::RaycastAll(world(), {50, 50}).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll(world(), {50, 150}).empty()) << "the hidden entry takes no tap";
    EXPECT_EQ(RectMask::ClipFor(second.gameObject()), (Rect{0, 0, 500, 100}));
    EXPECT_FALSE(RectMask::ClipFor(*canvasObject).has_value()) << "nothing clips what no mask is above";
}

TEST(RectMaskIntersect, OverlapAndDisjoint) {
    EXPECT_EQ(RectMask::Intersect({0, 0, 10, 10}, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    const Rect apart = RectMask::Intersect({0, 0, 10, 10}, {20, 20, 5, 5});
    EXPECT_EQ(apart.width, 0);
    EXPECT_EQ(apart.height, 0);
}

}  // namespace
}  // namespace engine::testing
