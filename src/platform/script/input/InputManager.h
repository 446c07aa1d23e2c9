#pragma once
// The input service: named input samplers bound in game.json to keys, the primary pointer and the
// phone's back key, read from world.input() once a frame by the service's own component (Update
// phase, so the samplers of a frame are sampled before the coroutine phase of that frame).
//
// game.json, section "input":
//   "processInput": true                  (optional) the processing flag at start
//   "bindings": { "Page": { "keys": ["Right"], "negativeKeys": ["Left"], "pointer": false, "back": false }, … }
// Key names are those of KeyCodeFromName. Without a "bindings" member the engine's defaults apply
// (see docs/media.md); with one, exactly the samplers it names exist.
//
// A pointer binding ignores a press that lands on UI (any graphic the event system could hit at
// the pointer), for the whole press, so tapping a button never also pages or continues.
// PressBackKey delivers the back key to the next sampling: the back-bound samplers are active for
// that one frame and end on the following one.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/FrameHook.h"
#include "platform/script/input/InputSampler.h"

namespace engine {

class World;
class GameObject;
class Input;

class InputManager final : public EngineService {
public:
    InputManager(World& world, const EngineConfiguration& config);
    ~InputManager() override;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    [[nodiscard]] Task<> InitializeServiceAsync(CancellationToken token) override;
    void DestroyService() override;

    // nullptr when no sampler has that name.
    [[nodiscard]] InputSampler* GetSampler(const std::string& name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<InputSampler>>& samplers() const { return samplers_; }

    // While false every sampler stays inactive.
    [[nodiscard]] bool ProcessInput() const { return processInput_; }
    void SetProcessInput(bool process);

    void PressBackKey() { backPending_ = true; }

    // The frame's sampling. Called by the service's component; public so a test can drive a
    // service it built without initialising.
    void Sample(World& world);

    // The bindings used when game.json gives none.
    [[nodiscard]] static std::vector<std::pair<std::string, InputBinding>> DefaultBindings();

private:
    void ReadConfiguration(const EngineConfiguration& config);

    World& world_;
    std::vector<std::unique_ptr<InputSampler>> samplers_;
    bool processInput_ = true;
    bool backPending_ = false;
    FrameHook frameHook_;
};

}  // namespace engine
