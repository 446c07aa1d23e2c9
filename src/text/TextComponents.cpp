/*
 * Registers the preview components under the type and field names that scene files use, tying each
 * name to a member. The strings stand apart from the C++ names: renaming a member only means
 * changing its pointer here, while changing a string cuts off scene files written with the old
 * one.
 */
#include "text/TextComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/script/localization/ManagedTextProvider.h"
#include "platform/ui/Text.h"
#include "text/CustomPreviewPrinter.h"
#include "text/PreviewTextTool.h"
#include "text/PreviewTextTrigger.h"

namespace veyra {

void RegisterTextComponents(engine::ComponentRegistry& registry) {
    // Reference is used for the Ref members, which point at other objects, and Field for plain
    // strings and flags.
    registry.Register<CustomPreviewPrinter>("CustomPreviewPrinter")
        .Reference("revealableText", &CustomPreviewPrinter::revealableText)
        .Field("repeat", &CustomPreviewPrinter::repeat)
        .Reference("textProvider", &CustomPreviewPrinter::textProvider)
        .Field("defaultCategory", &CustomPreviewPrinter::defaultCategory)
        .Field("defaultPosKey", &CustomPreviewPrinter::defaultPosKey);
    registry.Register<PreviewTextTrigger>("PreviewTextTrigger")
        .Reference("previewPrinter", &PreviewTextTrigger::previewPrinter)
        .Reference("textProvider", &PreviewTextTrigger::textProvider)
        .Field("category", &PreviewTextTrigger::category)
        .Field("posKey", &PreviewTextTrigger::posKey)
        .Field("repeat", &PreviewTextTrigger::repeat);
    registry.Register<PreviewTextTool>("PreviewTextTool")
        .Reference("printer", &PreviewTextTool::printer)
        .Reference("managedTextProvider", &PreviewTextTool::managedTextProvider)
        .Field("bindOnStart", &PreviewTextTool::bindOnStart);
}

}  // namespace veyra
