/*
 * Collects the triggers and passes each the tool's current printer and provider. Bind can be
 * called again after either field changes, since a trigger simply overwrites what it held.
 */
#include "text/PreviewTextTool.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "text/PreviewTextTrigger.h"

namespace veyra {

int PreviewTextTool::Bind() {
    const auto triggers = gameObject().GetComponentsInChildren<PreviewTextTrigger>(true);
    for (PreviewTextTrigger* trigger : triggers) trigger->Bind(printer.get(), managedTextProvider.get());
    engine::Log::Info("已经完成对" + std::to_string(triggers.size()) + "个PreviewTextTrigger的绑定");
    return static_cast<int>(triggers.size());
}

void PreviewTextTool::Start() {
    if (bindOnStart) Bind();
}

}  // namespace veyra
