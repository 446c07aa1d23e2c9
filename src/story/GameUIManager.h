#pragma once
// The game's UI service: the engine's, with one diagnostic line when a panel is asked for from a
// template that does not exist, before the engine's own error:
//   "Orvo InstantiatePrefab：" + the template (empty for a missing one) + ",name:" + the name asked for

#include "platform/script/ui/UIManager.h"

namespace veyra {

class GameUIManager final : public engine::UIManager {
public:
    using UIManager::UIManager;

protected:
    void OnInstantiatePrefab(const PrefabRequest& request) override;
};

}  // namespace veyra
