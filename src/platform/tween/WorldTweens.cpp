// The world's tweens live with the tweens: core drives them through FrameService.

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

class TweenService final : public FrameService {
public:
    explicit TweenService(const Time& time) : tweens(time) {}
    void AfterUpdate() override { tweens.Step(); }

    TweenManager tweens;
};

}  // namespace

TweenManager& World::tweens() {
    if (!tweens_) tweens_ = std::make_unique<TweenService>(time_);
    return static_cast<TweenService&>(*tweens_).tweens;
}

}  // namespace engine
