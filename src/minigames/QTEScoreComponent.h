#pragma once
// The pop-up that shows how a tap target went (Miss, Perfect, Good) where the target was, and
// removes itself about two seconds later.

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Image;
class Sprite;
}  // namespace engine

namespace veyra {

enum class QTEStatus : std::int32_t { Miss = 0, Perfect = 1, Good = 2 };

class QTEScoreComponent : public engine::Component {
public:
    static constexpr float kLifetime = 2.0f;

    std::shared_ptr<engine::Sprite> spriteGood;
    std::shared_ptr<engine::Sprite> spriteMiss;
    std::shared_ptr<engine::Sprite> spritePerfect;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> imageIcon;

    // position: the target's place in screen pixels (the UI has no world space of its own); the
    // pop-up is placed there inside its parent.
    void Init(QTEStatus status, engine::Vec3 position, float scale);

    [[nodiscard]] bool shown() const { return _show; }
    [[nodiscard]] QTEStatus status() const { return status_; }

protected:
    void Update() override;

private:
    bool _show = false;
    float _duration = 0;
    QTEStatus status_ = QTEStatus::Miss;
};

[[nodiscard]] const char* QTEStatusName(QTEStatus status);

}  // namespace veyra
