#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace engine::testing {
namespace {

// Records the drag hooks with the value the slider had when each arrived.
class RecordingSlider : public Slider {
public:
    std::vector<std::string> journal;
    void OnBeginDrag(PointerEventData& e) override {
        Slider::OnBeginDrag(e);
        journal.push_back("begin " + std::to_string(value()));
    }
    void OnEndDrag(PointerEventData& e) override {
        Slider::OnEndDrag(e);
        journal.push_back("end " + std::to_string(value()));
    }
};

// A slider over x 460…1460 (values 0…1) at mid height, with an image to be hit.
class SliderDrag : public UiFixture {
protected:
    SliderDrag() {
        Image& track = MakeImageAt("Slider", {460, 520, 1000, 40});
        slider = &track.gameObject().AddComponent<RecordingSlider>();
    }
    RecordingSlider* slider = nullptr;
};

TEST_F(SliderDrag, ADragIsAnnouncedOnTheFirstMoveAndEndsOnRelease) {
    PressAt({560, 540});
    EXPECT_TRUE(slider->journal.empty());
    EXPECT_NEAR(slider->value(), 0.1f, 1e-4f);  // the press already sets the value
    MoveTo({565, 540});  // sliders need no threshold; the drag begins before this move is applied
    MoveTo({1060, 540});
    Release();
    EXPECT_EQ(slider->journal,
              (std::vector<std::string>{"begin " + std::to_string(0.1f), "end " + std::to_string(0.6f)}));
}

TEST_F(SliderDrag, APressWithoutMovingIsNoDrag) {
    TapAt({960, 540});
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    EXPECT_TRUE(slider->journal.empty());
}

TEST_F(SliderDrag, ADragOffTheTrackStillEndsAndKeepsTheValueInRange) {
    PressAt({960, 540});
    MoveTo({1800, 900});
    Release();
    EXPECT_EQ(slider->value(), 1.0f);
    ASSERT_EQ(slider->journal.size(), 2u);
    EXPECT_EQ(slider->journal.back(), "end " + std::to_string(1.0f));
}

}  // namespace
}  // namespace engine::testing
