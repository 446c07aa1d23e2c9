/*
 * Checks that TweenAlpha fades an Image and a CanvasGroup in the same way: along the default
 * curve, with the target itself as the id, and ending by itself when the target is destroyed. Make
 * wraps either kind in a Fadeable, so one test body starts a fade, steps the world and reads the
 * alpha without knowing the type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// One fading target of either kind, so every case runs against both.
struct Fadeable {
    std::string kind;
    // Held as the base type because the tests use this address as the fade's id and pass it to
    // Destroy.
    Component* component = nullptr;
    std::function<float()> alpha;
    std::function<Tween(float, double)> fade;
};

class UiTweensTest : public testing::WorldFixture {
protected:
    // The closures refer to the component inside the world, so they must not be called once it has
    // been destroyed.
    Fadeable Make(bool image) {
        GameObject& object = world().CreateObject(image ? "Image" : "Group");
        if (image) {
            Image& i = object.AddComponent<Image>();
            // Three different colour values, so a fade that touched the wrong channel would show.
            i.color = Color{0.2f, 0.4f, 0.6f, 1};
            return {"Image", &i, [&i] { return i.color.a; }, [&i](float a, double d) { return TweenAlpha(i, a, d); }};
        }
        CanvasGroup& g = object.AddComponent<CanvasGroup>();
        return {"CanvasGroup", &g, [&g] { return g.alpha; }, [&g](float a, double d) { return TweenAlpha(g, a, d); }};
    }
};

TEST_F(UiTweensTest, FadesAlphaWithTheDefaultEase) {
    for (const bool image : {true, false}) {
        Fadeable target = Make(image);
        SCOPED_TRACE(target.kind);
        bool completed = false;
        target.fade(0, 1.0).OnComplete([&] { completed = true; });
        Step(30);
        EXPECT_NEAR(target.alpha(), 0.25f, 1e-4f);  // OutQuad is three quarters of the way at half time
        Step(30);
        EXPECT_FLOAT_EQ(target.alpha(), 0);
        EXPECT_TRUE(completed);
    }
    const Image* image = world().Find("Image")->GetComponent<Image>();
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0}));  // only the alpha moves
}

// The fade gets no SetId here; TweenAlpha has to set the target's address itself. It is killed
// before its first step, so the alpha stays at 1.
TEST_F(UiTweensTest, TargetIsTheFadesId) {
    for (const bool image : {true, false}) {
        Fadeable target = Make(image);
        SCOPED_TRACE(target.kind);
        target.fade(0, 1.0);
        EXPECT_TRUE(world().tweens().IsTweening(static_cast<const void*>(target.component)));
        EXPECT_EQ(world().tweens().Kill(static_cast<const void*>(target.component)), 1);
        Step(60);
        EXPECT_FLOAT_EQ(target.alpha(), 1);
    }
}

// Destroying the component alone must end the fade just as destroying its whole object does. The
// fade gets no SetLink here, so TweenAlpha has to tie it to the target.
TEST_F(UiTweensTest, TargetDestroyedMidFadeEndsItQuietly) {
    for (const bool image : {true, false}) {
        for (const bool wholeObject : {true, false}) {
            Fadeable target = Make(image);
            SCOPED_TRACE(target.kind + (wholeObject ? " object" : " component"));
            int callbacks = 0;
            Tween fade = target.fade(0, 1.0).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
            Step(10);
            if (wholeObject)
                world().Destroy(target.component->gameObject());
            else
                world().Destroy(*target.component);
            Step();  // freed at the end of this frame
            const int callbacksBefore = callbacks;
            Step(60);
            EXPECT_EQ(callbacks, callbacksBefore);
            EXPECT_FALSE(fade.IsActive());
        }
    }
    EXPECT_EQ(world().tweens().liveCount(), 0u);
    EXPECT_FALSE(log().HasErrors());
}

}  // namespace
}  // namespace engine
