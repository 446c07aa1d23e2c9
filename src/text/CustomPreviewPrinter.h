#pragma once
// The settings menu's text preview: a sample line types itself out at the player's text speed,
// then stands as long as auto-play would let it stand, and (when repeating) starts over. It starts
// when its panel shows and stops when the panel hides; only one pass runs at a time, every start
// cancels the one before. When destroyed it leaves its panel's visibility notification and frees
// its cancellation source.

#include <memory>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/script/printers/TextRevealer.h"
#include "platform/ui/Event.h"

namespace engine {
class ManagedPanel;
class ManagedTextProvider;
class RevealableText;
class ScriptPlayer;
class Text;
class TextPrinterManager;
}  // namespace engine

namespace veyra {

class CustomPreviewPrinter : public engine::Component {
public:
    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Text> revealableText;  // its object must carry a RevealableText
    bool repeat = false;
    engine::Ref<engine::ManagedTextProvider> textProvider;
    std::string defaultCategory = "Script";
    std::string defaultPosKey;

    [[nodiscard]] engine::RevealableText* RevealableText() const { return revealable_.get(); }

    void StartPrint(bool repeatPrint);
    virtual void StartPrinting();
    // Seconds the revealed text stands: the auto-play wait for its letters and digits, at least
    // the script player's minimum auto-play delay.
    [[nodiscard]] virtual float GetDelayForText(const std::string& text) const;
    // True while a pass (reveal or hold) is under way.
    [[nodiscard]] bool Printing() const { return printing_; }
    [[nodiscard]] int Passes() const { return passes_; }

protected:
    void Awake() override;
    void OnDestroy() override;
    [[nodiscard]] virtual engine::Task<> RevealTextOverTimeAsync(float revealDelay, engine::CancellationToken token);
    virtual void HandleRootVisibilityChanged(bool visible);

private:
    void CancelLoop();

    engine::Ref<engine::RevealableText> revealable_;
    std::unique_ptr<engine::TextRevealer> revealer_;
    std::unique_ptr<engine::CancellationTokenSource> revealCTS_;
    // Each pass's source is linked to it, so a pass ends with the printer.
    engine::Lifetime lifetime_;
    engine::Ref<engine::ManagedPanel> panel_;
    engine::ListenerHandle visibilityHandle_;
    bool printing_ = false;
    int passes_ = 0;
};

}  // namespace veyra
