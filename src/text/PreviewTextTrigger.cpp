/*
 * Turns pointer events into previews. Entering uses the control's own category, key suffix and
 * repeat flag, leaving uses the printer's defaults; both go through ShowSample, which points the
 * provider at the sample and then starts the printer.
 */
#include "text/PreviewTextTrigger.h"

#include "platform/script/localization/ManagedTextProvider.h"
#include "progress/GameEndManager.h"
#include "text/CustomPreviewPrinter.h"

namespace veyra {

void PreviewTextTrigger::Bind(CustomPreviewPrinter* printer, engine::ManagedTextProvider* provider) {
    previewPrinter = printer;
    textProvider = provider;
}

std::string PreviewTextTrigger::SampleKey(const std::string& suffix) {
    return std::string(GameEndName(GameEndManager::GetCurrentEnd())) + "_" + suffix;
}

void PreviewTextTrigger::ShowSample(const std::string& sampleCategory, const std::string& suffix, bool repeatPrint) {
    if (engine::ManagedTextProvider* provider = textProvider.get()) {
        provider->category = sampleCategory;
        provider->key = SampleKey(suffix);
        // Off and on again: the provider fetches the record now, in the current locale.
        provider->SetEnabled(false);
        provider->SetEnabled(true);
    }
    // Comes last so that the print starts after the fetch; without a provider the printer replays
    // the text it has.
    if (CustomPreviewPrinter* printer = previewPrinter.get()) printer->StartPrint(repeatPrint);
}

void PreviewTextTrigger::OnPointerEnter(engine::PointerEventData& eventData) {
    (void)eventData;
    ShowSample(category, posKey, repeat);
}

void PreviewTextTrigger::OnPointerExit(engine::PointerEventData& eventData) {
    (void)eventData;
    const CustomPreviewPrinter* printer = previewPrinter.get();
    // The defaults live on the printer, so without one the provider is left as it is.
    if (!printer) return;
    ShowSample(printer->defaultCategory, printer->defaultPosKey, false);
}

}  // namespace veyra
