#include "story/CustomRGBShiftOut.h"

#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryPanels.h"

namespace veyra {

// Stopping the script does not stop the effect or its hold.
engine::Task<> CustomRGBShiftOut::ExecuteAsync(engine::CancellationToken) {
    RequirePanel<CustomEffectUI>().RGBShiftOut(*outTime);
    co_await RGBShiftOut();
}

engine::Task<> CustomRGBShiftOut::RGBShiftOut() {
    waitMilliseconds = EffectWaitMilliseconds(static_cast<double>(*outTime));
    return EffectWaitAsync(waitMilliseconds);
}

}  // namespace veyra
