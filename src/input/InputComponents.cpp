#include "input/InputComponents.h"

#include "input/ModalUIAndroidEvent.h"
#include "input/Test.h"
#include "input/ThankListAndroidEvent.h"
#include "platform/scene/ComponentRegistry.h"

namespace veyra {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    registry.Register<ThankListAndroidEvent>("ThankListAndroidEvent");
    registry.Register<ModalUIAndroidEvent>("ModalUIAndroidEvent");
    registry.Register<Test>("Test");
}

}  // namespace veyra
