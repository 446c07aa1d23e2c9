#include "story/CustomFlashInOut.h"

#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryPanels.h"

namespace veyra {

// Stopping the script does not stop the effect or its hold.
engine::Task<> CustomFlashInOut::ExecuteAsync(engine::CancellationToken) {
    RequirePanel<CustomEffectUI>().FlashInOut(*inTime, *outTime);
    co_await FlashOnce();
}

engine::Task<> CustomFlashInOut::FlashOnce() {
    waitMilliseconds = EffectWaitMilliseconds(static_cast<double>(*inTime + *outTime));
    return EffectWaitAsync(waitMilliseconds);
}

}  // namespace veyra
