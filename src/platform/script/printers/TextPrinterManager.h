#pragma once
// The text printer service: prints the script's lines on the printer panels, keeps the player's
// text-speed and auto-play-delay settings, and feeds the backlog.
//
// game.json section "printers" (every key optional):
//   "maxRevealDelay": 0.06       seconds a character takes at the slowest text speed (0 or more)
//   "maxAutoWaitDelay": 0.05     auto-play's wait per letter or digit at the longest delay (0 or more)
//   "defaultPrinter": "Dialogue" printerId of the printer lines go to
//
// Saved state, one record under this class's type name in each map:
//   settings save  {"baseRevealSpeed": 0.5, "baseAutoDelay": 0.5}     (the player's text settings)
//   game slot      {"backlog": [BacklogMessage …]}                    (the history panel's entries)
//
// When things happen:
//   PrintAsync   shows the printer (the fade runs on), sets its name plate and text, adds the line to
//                the backlog panel (when the UI has one), reveals it, raises onPrinted once the
//                whole line is shown, then completes — all within the call when the speed is 1.
//   RevealAll    the line being revealed is shown whole at once; its PrintAsync completes in the
//                next scheduler pass (a front end's "continue" while the text types).
//   ResetService empties every printer, hides it and clears the backlog.

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/PrintedMessage.h"
#include "platform/script/StatefulService.h"
#include "platform/ui/Event.h"

namespace engine {

class TextPrinterPanel;
class UIManager;
class World;

class TextPrinterManager : public EngineService, public StatefulService {
public:
    struct Settings {
        float maxRevealDelay = 0.06f;
        float maxAutoWaitDelay = 0.05f;
        std::string defaultPrinter = "Dialogue";
    };

    static constexpr float kDefaultRevealSpeed = 0.5f;
    static constexpr float kDefaultAutoDelay = 0.5f;

    TextPrinterManager(World& world, const EngineConfiguration& config);
    ~TextPrinterManager() override;
    TextPrinterManager(const TextPrinterManager&) = delete;
    TextPrinterManager& operator=(const TextPrinterManager&) = delete;

    [[nodiscard]] static std::unique_ptr<EngineService> Create(World& world, const EngineConfiguration& config);
    // Reads game.json "printers"; a wrong value is logged with its JSON path and its default kept.
    [[nodiscard]] static Settings ReadSettings(const EngineConfiguration& config);

    [[nodiscard]] const Settings& settings() const { return settings_; }

    // The player's text speed, 0 (slowest) … 1 (whole lines at once).
    [[nodiscard]] float BaseRevealSpeed() const { return baseRevealSpeed_; }
    // Clamped to 0..1; NaN is refused with a warning.
    void SetBaseRevealSpeed(float speed);
    // The player's auto-play delay, 0 (no wait) … 1 (the longest).
    [[nodiscard]] float BaseAutoDelay() const { return baseAutoDelay_; }
    void SetBaseAutoDelay(float delay);

    // maxRevealDelay × (1 − base reveal speed): seconds per character now.
    [[nodiscard]] float RevealDelay() const;
    // How long auto-play lets a shown line stand: maxAutoWaitDelay × base auto delay × the letters
    // and digits of its text (markup, spaces and punctuation do not count).
    [[nodiscard]] float AutoWaitDelay(std::string_view text) const;
    [[nodiscard]] static int CountLettersAndDigits(std::string_view text);

    // The printer named by the settings' defaultPrinter, else the first printer the UI has.
    [[nodiscard]] TextPrinterPanel* DefaultPrinter() const;
    [[nodiscard]] TextPrinterPanel* GetPrinter(std::string_view printerId) const;

    // See the header comment. Without a printer the line is logged as an error and the task
    // completes without onPrinted. A message without authorName but with an author id gets the
    // character service's display name. A cancelled token leaves the line as far as it got and
    // ends the task cancelled (the line stays in the backlog).
    [[nodiscard]] Task<> PrintAsync(PrintedMessage message, CancellationToken token = {});
    void RevealAll();
    [[nodiscard]] bool IsRevealing() const;

    Event<const PrintedMessage&> onPrinted;

    void ResetService() override;
    void SaveSettingsState(StateMap& settings) override;
    void LoadSettingsState(const StateMap& settings) override;
    void SaveGameState(StateMap& game) override;
    [[nodiscard]] Task<> LoadGameStateAsync(const StateMap& game) override;

private:
    [[nodiscard]] UIManager* Ui() const;
    [[nodiscard]] std::string ResolveAuthorName(const PrintedMessage& message) const;

    Settings settings_;
    float baseRevealSpeed_ = kDefaultRevealSpeed;
    float baseAutoDelay_ = kDefaultAutoDelay;
    // The printer of the line being revealed, for RevealAll.
    Ref<TextPrinterPanel> printing_;
    // Coroutines keep a copy of its token and read it after each wait: cancelled once the service is gone.
    Lifetime lifetime_;
};

}  // namespace engine
