#include "story/CustomRGBShiftInOut.h"

#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryPanels.h"

namespace veyra {

// Stopping the script does not stop the effect or its hold.
engine::Task<> CustomRGBShiftInOut::ExecuteAsync(engine::CancellationToken) {
    RequirePanel<CustomEffectUI>().RGBShiftInOut(*value, *inTime, *outTime);
    co_await RGBShiftInOut();
}

engine::Task<> CustomRGBShiftInOut::RGBShiftInOut() {
    waitMilliseconds = EffectWaitMilliseconds(static_cast<double>(*outTime + *inTime));
    return EffectWaitAsync(waitMilliseconds);
}

}  // namespace veyra
