/*
 * Ties JSON keys to members of ManagedPanel and SubtitleAnimation so the component registry can
 * fill both from data. Plain fields and object references are bound by member pointer, while the
 * fade time passes through a check of its own.
 */
#include "platform/script/ui/UiComponents.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/SubtitleAnimation.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterUiServiceComponents(ComponentRegistry& registry) {
    registry.RegisterBase<ManagedPanel>("ManagedPanel")
        .Custom("fadeTime",
                [](ManagedPanel& panel, const nlohmann::json& value, FieldContext& context) {
                    // The type test comes first because get<double>() throws on a non-number. 0
                    // passes and -0.5 fails; a failure returns before the assignment, so fadeTime
                    // keeps its earlier value.
                    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
                        context.Fail("expected a number of seconds, 0 or more");
                        return;
                    }
                    panel.fadeTime = value.get<float>();
                })
        .Field("modal", &ManagedPanel::modal)
        .Field("visibleOnStart", &ManagedPanel::visibleOnStart)
        .Reference("focusObject", &ManagedPanel::focusObject)
        .Field("disableInteraction", &ManagedPanel::disableInteraction);
    registry.Register<SubtitleAnimation>("SubtitleAnimation")
        .Inherit<Animation>()
        .Field("subtitles", &SubtitleAnimation::subtitles)
        .Reference("target", &SubtitleAnimation::target);
}

}  // namespace engine
