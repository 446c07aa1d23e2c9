#pragma once
// The repeated-press choice: one on-screen choice button that must be pressed `count` times before
// the story goes on. Every press but the last writes the same selected choice into the backlog and
// makes the label larger (by addSize × 70 points); the last press hides the panel and ends the wait.
//
// The panel's click handler is its own: joined by StartGame and removed when the presses are done,
// when the wait is cancelled (the script stopped, a new game, a loaded game), or when the panel
// goes; handlers wired to the button in the scene are never touched. Logged:
// "Press 1 of 3: Call her name" for each press, and "Presses done: Call her name".

#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Event.h"
#include "story/IPoint.h"

namespace engine {
class Button;
class Text;
class ChoiceHandlerButton;
}  // namespace engine

namespace veyra {

class CustomChoiceButton;

class PointUI : public engine::ManagedPanel, public IPoint {
public:
    static constexpr float kResetFontSize = 80;
    static constexpr float kPointsPerStep = 70;
    static constexpr const char* kChoiceTextId = "~c65b3e09";
    static constexpr const char* kChoiceScript = "Prologue5_1";

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<CustomChoiceButton> choiceHandlerButton;
    // --- the presses ---------------------------------------------------------------------------
    bool start = false;
    int currentCount = 0;
    int maxCount = 0;
    float addSize = 0;
    std::string text;

    // Completes on the last press, or cancelled with the token.
    [[nodiscard]] engine::Task<> StartGame(std::string text, int count, float addSize, bool reset,
                                           engine::CancellationToken token = {});
    void Click();

protected:
    void OnDestroy() override;

private:
    void Disconnect();
    void Resize();

    engine::ListenerHandle clickHandle_{};
    bool connected_ = false;
};

}  // namespace veyra
