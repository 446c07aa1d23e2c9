// The world's coroutine scheduler lives with the coroutines: core drives it through FrameService.

#include "platform/async/Scheduler.h"
#include "platform/core/World.h"

namespace engine {
namespace {

class SchedulerService final : public FrameService {
public:
    explicit SchedulerService(const Time& time) : scheduler(time) {}
    void AfterUpdate() override { scheduler.RunUpdatePhase(); }
    void AfterPresent() override { scheduler.RunEndOfFramePhase(); }
    void Shutdown() override { scheduler.Shutdown(); }
    [[nodiscard]] double SecondsUntilDue() const override { return scheduler.SecondsUntilDue(); }

    Scheduler scheduler;
};

}  // namespace

Scheduler& World::scheduler() {
    if (!scheduler_) scheduler_ = std::make_unique<SchedulerService>(time_);
    return static_cast<SchedulerService&>(*scheduler_).scheduler;
}

}  // namespace engine
