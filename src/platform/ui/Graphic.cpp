#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

std::shared_ptr<Material> Graphic::InstantiateMaterial() {
    if (instance_ && material == instance_) return instance_;
    instance_ = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    material = instance_;
    return instance_;
}

Color Graphic::EffectiveColor() const {
    return color.WithAlpha(color.a * CanvasGroup::EffectiveFor(gameObject()).alpha);
}

Canvas* Graphic::canvas() const { return Canvas::NearestOf(gameObject()); }

}  // namespace engine
