/*
 * Pins down the behaviour of the UI building blocks: events, sliders, toggles and their groups,
 * images, materials and canvas groups. The event tests need no world and call Invoke directly,
 * while the rest build widgets under the fixture's canvas and mostly read state back at once.
 * Frames are stepped only where a group's start or a destruction has to take effect. Notifications
 * are collected in vectors, so a test can compare their order and number as well as the final
 * state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Event.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::testing {
namespace {

// --- Event ------------------------------------------------------------------------------------

TEST(UiEvent, ListenerRemovingItselfDuringInvokeRunsOnceAndOthersStillRun) {
    Event<int> event;
    std::vector<std::string> calls;
    // The lambda captures this handle by reference, because its value is known only after
    // AddListener returns; by the time Invoke runs it is filled in.
    ListenerHandle self;
    self = event.AddListener([&](int v) {
        calls.push_back("self" + std::to_string(v));
        event.RemoveListener(self);
    });
    event.AddListener([&](int v) { calls.push_back("other" + std::to_string(v)); });

    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self1", "other1", "other2"}));
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(UiEvent, RemovalOfALaterListenerDuringInvokeSkipsIt) {
    Event<> event;
    std::vector<std::string> calls;
    ListenerHandle later;
    event.AddListener([&] {
        calls.push_back("first");
        EXPECT_TRUE(event.RemoveListener(later));
    });
    later = event.AddListener([&] { calls.push_back("later"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(UiEvent, ListenerAddedDuringInvokeRunsFromTheNextInvoke) {
    Event<> event;
    int added = 0;
    event.AddListener([&] {
        // The first pass grows the count from 1 to 2 and the second from 2 to 3. The listener
        // added in the second pass has not run yet, so added is 1 and not 2.
        if (event.listenerCount() < 3) event.AddListener([&] { ++added; });
    });
    event.Invoke();
    EXPECT_EQ(added, 0);
    event.Invoke();
    EXPECT_EQ(added, 1);
}

TEST(UiEvent, RemoveAllDuringInvokeStopsTheRest) {
    Event<> event;
    int after = 0;
    event.AddListener([&] { event.RemoveAllListeners(); });
    event.AddListener([&] { ++after; });
    event.Invoke();
    // The second pass shows that the listeners are gone for good, not merely skipped once.
    event.Invoke();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(UiEvent, ThrowingListenerLeavesTheEventUsable) {
    Event<> event;
    int calls = 0;
    ListenerHandle thrower;
    thrower = event.AddListener([&] {
        // Removing itself before throwing lets the second Invoke get through to the other
        // listener, which the first never reached.
        event.RemoveListener(thrower);
        throw std::runtime_error("boom");
    });
    event.AddListener([&] { ++calls; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(UiEvent, UnknownHandlesAreNotRemoved) {
    Event<> event;
    Event<> other;
    const ListenerHandle h = other.AddListener([] {});
    // A handle works only with the event that issued it, an empty handle matches nothing, and a
    // null callback gives back a handle that tests false.
    EXPECT_FALSE(event.RemoveListener(h));
    EXPECT_FALSE(event.RemoveListener({}));
    EXPECT_FALSE(event.AddListener(nullptr));
    EXPECT_TRUE(other.RemoveListener(h));
    EXPECT_FALSE(other.RemoveListener(h));
}

// --- Slider -----------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    float min;
    float max;
    bool whole;
    float set;
    float expected;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderValues : public UiFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValues, ClampAndRound) {
    const SliderCase& c = GetParam();
    Slider& slider = MakeRect("Slider", {}).AddComponent<Slider>();
    // The minimum is set first, so a backwards pair passes through 10 and the default maximum
    // before it becomes 10 and 0.
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
}

// Rounding 2.5 to 3 tells half-up from half-to-even, which would give 2. With bounds 10 and 0 the
// limits act as 0 to 10, so 15 becomes 10 and -5 becomes 0. NaN leaves the starting value of 0.
// The last argument names each test, and GoogleTest needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValues,
    ::testing::Values(SliderCase{"Inside", 0, 1, false, 0.25f, 0.25f}, SliderCase{"AboveMax", 0, 1, false, 1.5f, 1},
                      SliderCase{"BelowMin", -2, 2, false, -3, -2},
                      SliderCase{"WholeRoundsHalfUp", 0, 10, true, 2.5f, 3},
                      SliderCase{"WholeRoundsDown", 0, 10, true, 7.4f, 7},
                      SliderCase{"BoundsGivenBackwardsAbove", 10, 0, false, 15, 10},
                      SliderCase{"BoundsGivenBackwardsBelow", 10, 0, false, -5, 0},
                      SliderCase{"NaNIsIgnored", 0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<SliderCase>& p) { return std::string(p.param.name); });

TEST_F(UiFixture, SliderNotifiesOnlyRealChanges) {
    Slider& slider = MakeRect("Slider", {}).AddComponent<Slider>();
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7);  // clamps to 1
    slider.SetValue(9);  // still 1
    // The silent setter stores 0.2 without a callback, so the next recorded value is the 0.1
    // forced by the lower maximum.
    slider.SetValueWithoutNotify(0.2f);
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
    slider.SetMaxValue(0.1f);  // re-clamps, and that is a change
    slider.SetMaxValue(0.1f);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 0.1f}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
}

// --- Toggle and ToggleGroup ---------------------------------------------------------------------

class ToggleGroups : public UiFixture {
protected:
    // Builds three toggles that join one group in a fixed order and log each notification as name
    // and sign, such as "Window+". No frame is stepped here, so the group's start is still pending
    // when a test begins.
    ToggleGroups() {
        group = &MakeRect("Group", {}).AddComponent<ToggleGroup>();
        for (const char* name : {"Window", "Exclusive", "Borderless"}) {
            Toggle& t = MakeRect(name, {}, &group->gameObject()).AddComponent<Toggle>();
            t.SetGroup(group);
            t.onValueChanged.AddListener(
                [this, name](bool on) { calls.push_back(std::string(name) + (on ? "+" : "-")); });
            toggles.push_back(&t);
        }
    }
    ToggleGroup* group;
    std::vector<Toggle*> toggles;
    std::vector<std::string> calls;
};

TEST_F(ToggleGroups, TurningOneOnTurnsTheOthersOff) {
    toggles[0]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    // The toggle that loses its state reports before the one that gains it.
    EXPECT_EQ(calls, (std::vector<std::string>{"Window+", "Window-", "Borderless+"}));
}

TEST_F(ToggleGroups, LastToggleOnCannotBeSwitchedOffUnlessAllowed) {
    toggles[1]->SetIsOn(true);
    calls.clear();
    // With switching off forbidden, both the setter and a click are refused without a
    // notification.
    toggles[1]->SetIsOn(false);
    toggles[1]->Click();
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(calls.empty());

    group->allowSwitchOff = true;
    toggles[1]->Click();
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleGroups, StartTurnsTheFirstOnWhenNoneIs) {
    // The first step runs the group's start, which picks the first toggle and notifies its
    // listeners as usual.
    Step();
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"Window+"}));
}

TEST_F(ToggleGroups, JoiningWhileOnTurnsTheOthersOffAndLeavingFreesIt) {
    toggles[0]->SetIsOn(true);
    // This toggle sits under the canvas and not under the group, so membership comes from SetGroup
    // and not from the tree.
    Toggle& extra = MakeRect("Extra", {}).AddComponent<Toggle>();
    extra.SetIsOn(true);
    extra.SetGroup(group);
    EXPECT_FALSE(toggles[0]->isOn());

    extra.SetGroup(nullptr);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(extra.isOn());
}

TEST_F(ToggleGroups, DestroyedToggleLeavesTheGroup) {
    Step();  // past the group's start
    toggles[2]->SetIsOn(true);
    // Destroying the only toggle that is on leaves the group with none on, even though switching
    // off is not allowed; no other member is turned on in its place.
    world().Destroy(toggles[2]->gameObject());
    Step();
    EXPECT_EQ(group->toggles().size(), 2u);
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn());
}

TEST_F(ToggleGroups, CheckMarkIsEnabledExactlyWhileOn) {
    Image& check = MakeRect("Check", {}, &toggles[0]->gameObject()).AddComponent<Image>();
    toggles[0]->graphic = check;
    // The silent setter still updates the check mark, and the log below starts with "Window-"
    // because this change was not reported.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.enabled());
    toggles[1]->SetIsOn(true);
    EXPECT_FALSE(check.enabled());
    EXPECT_EQ(calls, (std::vector<std::string>{"Window-", "Exclusive+"}));
}

// --- images, materials, canvas groups ---------------------------------------------------------

TEST_F(UiFixture, FillAmountIsClamped) {
    Image& image = MakeRect("Image", {}).AddComponent<Image>();
    image.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    image.SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
    image.SetFillAmount(0.3f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.3f);
}

TEST_F(UiFixture, SetNativeSizeUsesTheSpriteEvenUnderStretchedAnchors) {
    auto texture = std::make_shared<Texture2D>(256, 128);
    auto sprite = Sprite::Create(texture, {16, 8, 120, 60}, {0.5f, 0.5f}, 50);
    ASSERT_TRUE(sprite);
    // Anchors from 0 to 1 make sizeDelta relative to the parent, so the checks below read the
    // resulting rectangle instead.
    Image& image = MakeRect("Image", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}).AddComponent<Image>();
    image.sprite = sprite;
    image.SetNativeSize();
    // 50 pixels per unit against the reference 100: twice the pixel size.
    EXPECT_FLOAT_EQ(LocalRect(image.gameObject()).width, 240);
    EXPECT_FLOAT_EQ(LocalRect(image.gameObject()).height, 120);

    RawImage& raw = MakeRect("Raw", {}).AddComponent<RawImage>();
    raw.texture = texture;
    raw.uvRect = {0, 0, 0.5f, 1};
    raw.SetNativeSize();
    EXPECT_EQ(raw.rectTransform().sizeDelta, (Vec2{128, 128}));
}

TEST_F(UiFixture, SpriteRectMustLieInsideItsTexture) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    // 32 + 64 = 96 passes the texture's width of 64.
    EXPECT_FALSE(Sprite::Create(texture, {32, 32, 64, 16}));
    EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}));
    EXPECT_TRUE(log().Contains("is not inside texture"));
    EXPECT_TRUE(Sprite::Create(texture, {0, 0, 64, 64}));
}

TEST_F(UiFixture, MaterialsAreSharedUntilAnImageTakesItsOwnCopy) {
    auto shared = std::make_shared<Material>("UI/RGBShift");
    shared->DeclareFloat("_R_Offset_X");
    Image& a = MakeRect("A", {}).AddComponent<Image>();
    Image& b = MakeRect("B", {}).AddComponent<Image>();
    a.material = shared;
    b.material = shared;

    a.material->SetFloat("_R_Offset_X", 0.02f);
    EXPECT_FLOAT_EQ(b.material->GetFloat("_R_Offset_X"), 0.02f);

    // The first call gives b a copy of its own and the second returns that same copy, so -1 stays
    // out of the shared material.
    const auto own = b.InstantiateMaterial();
    EXPECT_EQ(b.InstantiateMaterial(), own);
    own->SetFloat("_R_Offset_X", -1);
    EXPECT_FLOAT_EQ(a.material->GetFloat("_R_Offset_X"), 0.02f);
    EXPECT_TRUE(own->HasProperty("_R_Offset_X"));
    EXPECT_FALSE(own->HasProperty("_DissolveValue"));
    // Reading an undeclared property gives 0, so only HasProperty tells it from a declared one at
    // zero.
    EXPECT_FLOAT_EQ(own->GetFloat("_DissolveValue"), 0);
}

TEST_F(UiFixture, ADissolveMaterialStartsWholeAndOpaqueAndIsSharedByItsUsers) {
    auto dissolve = std::make_shared<Material>(std::string(shaders::kDissolve));
    EXPECT_TRUE(dissolve->HasProperty(shaders::kDissolveValue));
    EXPECT_FLOAT_EQ(dissolve->GetFloat(shaders::kDissolveValue), 0);
    EXPECT_FLOAT_EQ(dissolve->GetFloat(shaders::kCanvasGroupAlpha), 1);
    Image& a = MakeRect("A", {}).AddComponent<Image>();
    Image& b = MakeRect("B", {}).AddComponent<Image>();
    a.material = dissolve;
    b.material = dissolve;
    a.material->SetFloat(shaders::kDissolveValue, 0.6f);
    EXPECT_FLOAT_EQ(b.material->GetFloat(shaders::kDissolveValue), 0.6f);
    EXPECT_FALSE(Material("UI/Other").HasProperty(shaders::kDissolveValue));
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject& panel = MakeRect("Panel", {});
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = MakeRect("Inner", {}, &panel);
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    innerGroup.interactable = false;
    Image& image = MakeRect("Image", {}, &inner).AddComponent<Image>();
    image.color = {1, 1, 1, 0.8f};

    // The image's own alpha is multiplied by both groups: 0.8 × 0.5 × 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.2f);
    EXPECT_FALSE(CanvasGroup::EffectiveFor(image.gameObject()).interactable);
    innerGroup.ignoreParentGroups = true;
    // Without the panel only the inner group counts: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.4f);
    // A disabled group drops out altogether, including its ignoreParentGroups, so the panel counts
    // again. The alpha is 0.4 either way; the interactable check tells the two cases apart.
    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.4f);  // the panel's 0.5 only
    EXPECT_TRUE(CanvasGroup::EffectiveFor(image.gameObject()).interactable);
}

}  // namespace
}  // namespace engine::testing
