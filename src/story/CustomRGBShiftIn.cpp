#include "story/CustomRGBShiftIn.h"

#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryPanels.h"

namespace veyra {

// Stopping the script does not stop the effect or its hold.
engine::Task<> CustomRGBShiftIn::ExecuteAsync(engine::CancellationToken) {
    RequirePanel<CustomEffectUI>().RGBShiftIn(*value, *inTime);
    co_await RGBShiftIn();
}

engine::Task<> CustomRGBShiftIn::RGBShiftIn() {
    waitMilliseconds = EffectWaitMilliseconds(static_cast<double>(*inTime));
    return EffectWaitAsync(waitMilliseconds);
}

}  // namespace veyra
