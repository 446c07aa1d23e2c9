#pragma once
// On a settings control: while the pointer is over the control the preview shows that control's
// sample for the current ending; leaving it plays the default sample once.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"

namespace engine {
class ManagedTextProvider;
}

namespace veyra {

class CustomPreviewPrinter;

class PreviewTextTrigger : public engine::Component,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
public:
    engine::Ref<CustomPreviewPrinter> previewPrinter;
    engine::Ref<engine::ManagedTextProvider> textProvider;
    std::string category = "Script";
    std::string posKey;
    bool repeat = false;

    void Bind(CustomPreviewPrinter* printer, engine::ManagedTextProvider* provider);

    // The sample key of the current ending: "G_END2_" + suffix.
    [[nodiscard]] static std::string SampleKey(const std::string& suffix);

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    void ShowSample(const std::string& sampleCategory, const std::string& suffix, bool repeatPrint);
};

}  // namespace veyra
