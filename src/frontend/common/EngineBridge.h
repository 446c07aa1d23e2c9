#pragma once
// The front ends' view of the running game through the script engine's services: what was printed,
// which choices and panels are on screen, and the player's controls (continue, skip, auto-play, the
// back key).
//
// Observe() runs as the world's presenter, after the frame's updates, coroutines and tweens. It
// notices what changed since the last frame and reports each change once, as a log line (so an input
// script can wait for it) and to the listener a terminal front end installs:
//   "Printed: Kai: Morwen, you're soaked. Come inside."   a line fully shown ("Printed: text" for
//                                                        narration)
//   "Choices: 1) Wait with her | 2) Go back inside"      the visible choices changed (not logged
//                                                        when they all went away)
//   "Panel shown: Dialogue" / "Panel hidden: Dialogue"   a managed panel's visibility changed
// Printed lines are reported the moment the printer says it finished, inside the frame.
//
// The services may come and go (the game reloads the engine between playthroughs); every look-up is
// made fresh, and a listener on a service that went away is never called into.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/common/GameControls.h"
#include "platform/script/PrintedMessage.h"

namespace engine {
class World;
}

namespace veyra::frontend {

struct PanelView {
    std::string name;
    bool visible = false;
    friend bool operator==(const PanelView&, const PanelView&) = default;
};

class EngineBridge final : public GameControls {
public:
    struct Listener {
        std::function<void(const engine::PrintedMessage&)> printed;
        std::function<void(const std::vector<VisibleChoice>&)> choices;
        std::function<void(const std::string& panel, bool visible)> panel;
    };

    explicit EngineBridge(engine::World& world);
    ~EngineBridge() override;
    EngineBridge(const EngineBridge&) = delete;
    EngineBridge& operator=(const EngineBridge&) = delete;

    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // Once per frame, after the frame (installed as the world's presenter by the runner).
    void Observe();

    [[nodiscard]] std::vector<VisibleChoice> VisibleChoices() const override;
    [[nodiscard]] bool InteractionBlocked() const override;
    bool PressBackKey() override;

    // The player's "continue" (Enter on a terminal): what the Continue input does.
    void Continue();
    // Each returns the new state; false when there is no script player.
    bool ToggleSkip();
    bool ToggleAuto();
    [[nodiscard]] std::vector<PanelView> Panels() const;
    // True while the script player plays a script; false without one.
    [[nodiscard]] bool StoryPlaying() const;

    // "Kai: text" or "text" for narration.
    [[nodiscard]] static std::string Describe(const engine::PrintedMessage& message);
    // "1) Wait with her | 2) Go back inside"
    [[nodiscard]] static std::string Describe(const std::vector<VisibleChoice>& choices);

private:
    void OnInitialized();
    void ReportPrinted(const engine::PrintedMessage& message);

    engine::World& world_;
    Listener listener_;
    int initListener_ = 0;
    // Listeners on services hold this weakly, so a bridge gone first is never called.
    std::shared_ptr<EngineBridge*> self_;
    std::vector<std::string> lastChoices_;
    std::vector<PanelView> lastPanels_;
};

}  // namespace veyra::frontend
