#include "story/CustomExposure.h"

#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryPanels.h"

namespace veyra {

// Stopping the script does not stop the effect or its hold.
engine::Task<> CustomExposure::ExecuteAsync(engine::CancellationToken) {
    RequirePanel<CustomEffectUI>().CameraExposure(*startValue, *endValue, *duration);
    co_await CameraExposure();
}

engine::Task<> CustomExposure::CameraExposure() {
    waitMilliseconds = EffectWaitMilliseconds(static_cast<double>(*duration));
    return EffectWaitAsync(waitMilliseconds);
}

}  // namespace veyra
