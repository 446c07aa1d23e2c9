/*
 * Registers the two notice components by name, binding the panel's text reference on top of the
 * fields it inherits as a managed panel.
 */
#include "notices/NoticeComponents.h"

#include "notices/NoticePanel.h"
#include "notices/NoticeService.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace veyra {

void RegisterNoticeComponents(engine::ComponentRegistry& registry) {
    registry.Register<NoticePanel>("NoticePanel").Inherit<engine::ManagedPanel>().Reference("text", &NoticePanel::text);
    registry.Register<NoticeService>("NoticeService");
}

}  // namespace veyra
