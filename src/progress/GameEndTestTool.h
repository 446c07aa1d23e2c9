#pragma once
// A developer's handle on the current ending: put it on any object to read which ending the game
// believes was passed last, or to pick another one (which starts a global save). Game code never
// uses it. No hooks: every access goes straight to GameEndManager.

#include "platform/core/Component.h"
#include "progress/GameEnd.h"

namespace veyra {

class GameEndTestTool : public engine::Component {
public:
    [[nodiscard]] GameEnd CurrentEnd() const;
    void SetCurrentEnd(GameEnd value);
};

}  // namespace veyra
