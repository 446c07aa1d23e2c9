#include "story/GameUIManager.h"

#include "platform/core/Log.h"

namespace veyra {

void GameUIManager::OnInstantiatePrefab(const PrefabRequest& request) {
    if (request.templateExists) return;
    // A missing template has no text form to show: the line carries the name asked for only.
    engine::Log::Warning("Orvo InstantiatePrefab：,name:" + request.name);
}

}  // namespace veyra
