#pragma once
// The choice handler service: adds the script's choices to choice handler panels, tells the script
// player which one was picked, and lists the choices on screen for front ends.
//
// game.json section "choices" (optional):
//   "defaultHandler": "ButtonList"   handlerId of the panel that choices without a handler go to
//
// Handlers are the ChoiceHandlerPanels the UI service knows, found by their handlerId each time
// (panels come and go with scenes). When things happen:
//   AddChoice       the handler builds the button at once and is shown if it was hidden.
//   a pick          (a click, or SelectChoice) the handler hides and onChoiceSelected is raised with
//                   the choice, inside the same call; the script player plays its onSelectScript.
//   ResetService    every handler loses its buttons and hides.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/choices/ChoiceState.h"
#include "platform/ui/Event.h"

namespace engine {

class ChoiceHandlerButton;
class ChoiceHandlerPanel;
class UIManager;
class World;

class ChoiceHandlerManager : public EngineService {
public:
    static constexpr const char* kDefaultHandlerId = "ButtonList";

    explicit ChoiceHandlerManager(const EngineConfiguration& config);
    ChoiceHandlerManager(const ChoiceHandlerManager&) = delete;
    ChoiceHandlerManager& operator=(const ChoiceHandlerManager&) = delete;

    [[nodiscard]] static std::unique_ptr<EngineService> Create(World& world, const EngineConfiguration& config);

    [[nodiscard]] const std::string& DefaultHandlerId() const { return defaultHandlerId_; }
    // The registered panel with this handlerId (the first, when several claim it), or null.
    [[nodiscard]] ChoiceHandlerPanel* GetHandler(std::string_view handlerId) const;

    // True when the handler has the choice's button afterwards (a choice whose id is there already
    // is not added twice); false (logged) when there is no such handler or the button could not be
    // built. A choice without an id gets a new one.
    bool AddChoice(const std::string& handlerId, ChoiceState choice);
    // The handler's choices in button order; empty for an unknown handler.
    [[nodiscard]] std::vector<ChoiceState> Choices(std::string_view handlerId) const;
    void RemoveChoice(std::string_view handlerId, const std::string& choiceId);
    void ClearChoices(std::string_view handlerId);
    // The buttons of every visible handler (in the UI's registration order), each handler's in its
    // own order: what the player can see, numbered the way a front end's "choose N" counts.
    [[nodiscard]] std::vector<ChoiceHandlerButton*> VisibleChoices() const;
    // Picks as a click on the choice's button would; false (with a warning) when there is no such
    // button or it cannot be pressed now (hidden handler, locked button).
    bool SelectChoice(std::string_view handlerId, const std::string& choiceId);

    Event<const ChoiceState&> onChoiceSelected;

    void ResetService() override;

private:
    [[nodiscard]] static UIManager* Ui();

    std::string defaultHandlerId_ = kDefaultHandlerId;
};

}  // namespace engine
