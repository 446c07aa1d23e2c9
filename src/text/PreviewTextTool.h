#pragma once
// Binds every preview trigger below its object (inactive ones too) to one printer and one text
// provider. The settings layout decides when: with bindOnStart it binds when it starts.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class ManagedTextProvider;
}

namespace veyra {

class CustomPreviewPrinter;

class PreviewTextTool : public engine::Component {
public:
    engine::Ref<CustomPreviewPrinter> printer;
    engine::Ref<engine::ManagedTextProvider> managedTextProvider;
    bool bindOnStart = false;

    // The number of triggers bound.
    int Bind();

protected:
    void Start() override;
};

}  // namespace veyra
