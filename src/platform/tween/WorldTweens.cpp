// The world's tweens live with the tweens: core drives them through FrameService.

#include <limits>

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

class TweenService final : public FrameService {
public:
    explicit TweenService(const Time& time) : tweens(time) {}
    void AfterUpdate() override { tweens.Step(); }
    // A live tween moves every frame.
    [[nodiscard]] double SecondsUntilDue() const override {
        return tweens.liveCount() > 0 ? 0 : std::numeric_limits<double>::infinity();
    }

    TweenManager tweens;
};

}  // namespace

TweenManager& World::tweens() {
    if (!tweens_) tweens_ = std::make_unique<TweenService>(time_);
    return static_cast<TweenService&>(*tweens_).tweens;
}

}  // namespace engine
