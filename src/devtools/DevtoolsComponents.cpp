/*
 * Ties TestPlath and its members to the names scene files use, so a loaded scene can fill in the
 * four buttons and isFlag; renaming a string breaks the scenes that hold it.
 */
#include "devtools/DevtoolsComponents.h"

#include "devtools/TestPlath.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"

namespace veyra {

void RegisterDevtoolsComponents(engine::ComponentRegistry& registry) {
    registry.Register<TestPlath>("TestPlath")
        .Reference("achieveBtn", &TestPlath::achieveBtn)
        .Reference("unlockAchieveBtn", &TestPlath::unlockAchieveBtn)
        .Reference("saveBtn", &TestPlath::saveBtn)
        .Reference("loadBtn", &TestPlath::loadBtn)
        .Field("isFlag", &TestPlath::isFlag);
}

}  // namespace veyra
