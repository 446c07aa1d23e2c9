#pragma once
// A diagnostic back-key handler for the "ModalUI" container itself: on a press it notes the name of
// the container's first child (an empty container reads as no child) and changes nothing. Joins
// VellAndroidHelper::OnBackPressed when it starts and leaves it when destroyed.

#include <string>

#include "input/IAndroidEvent.h"
#include "platform/core/Component.h"
#include "platform/ui/Event.h"

namespace veyra {

class ModalUIAndroidEvent : public engine::Component, public IAndroidEvent {
public:
    void OnBack() override;

    // The first child's name at the last press; empty when there was none.
    [[nodiscard]] const std::string& lastFirstChild() const { return lastFirstChild_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerHandle joined_;
    std::string lastFirstChild_;
};

}  // namespace veyra
