#include "story/CustomFlashOnce.h"

#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryPanels.h"

namespace veyra {

// Stopping the script does not stop the effect or its hold.
engine::Task<> CustomFlashOnce::ExecuteAsync(engine::CancellationToken) {
    RequirePanel<CustomEffectUI>().FlashInOnce(*startValue, *endValue, *duration);
    co_await FlashOnce();
}

engine::Task<> CustomFlashOnce::FlashOnce() {
    waitMilliseconds = EffectWaitMilliseconds(static_cast<double>(*duration));
    return EffectWaitAsync(waitMilliseconds);
}

}  // namespace veyra
