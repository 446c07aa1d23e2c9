/*
 * Reaches the world and transforms through the owning object, which must be set before any of
 * these calls.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace engine {

World& Component::world() const { return gameObject_->world(); }
Transform& Component::transform() const { return gameObject_->transform(); }
RectTransform& Component::rectTransform() const { return gameObject_->rectTransform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Runs after the flag is stored, so the world sees the new value.
    world().RefreshComponent(*this);
}

}  // namespace engine
