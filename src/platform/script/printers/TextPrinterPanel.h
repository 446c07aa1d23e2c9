#pragma once
// A text printer: the managed panel that shows one printed line at a time, with the speaking
// character's name above it. The text printer service (TextPrinterManager) finds printers through
// the UI service by `printerId` and drives them; scripts never talk to a printer directly.
//
// When its hooks run (all inside PrintAsync, in this order, before the first character appears):
//   SetAuthor       with the author's id and display name; narration passes two empty strings and
//                   the base switches the author panel off. Override it to style the name.
//   SetMessageText  with the text to reveal; the base puts it into the revealable text, hidden.
// The reveal itself goes through MakeRevealer's TextRevealer, once per PrintAsync.

#include <memory>
#include <string>

#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/PrintedMessage.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {

class GameObject;
class RevealableText;
class Text;
class TextRevealer;

class TextPrinterPanel : public ManagedPanel {
public:
    // --- set by the designer -------------------------------------------------------------------
    std::string printerId;
    Ref<Text> authorLabel;
    // Holds the name plate; off while the narrator speaks.
    Ref<GameObject> authorPanel;
    Ref<RevealableText> text;

    TextPrinterPanel();
    ~TextPrinterPanel() override;
    TextPrinterPanel(const TextPrinterPanel&) = delete;
    TextPrinterPanel& operator=(const TextPrinterPanel&) = delete;

    // The line shown last (an empty message before the first).
    [[nodiscard]] const PrintedMessage& CurrentMessage() const { return message_; }
    [[nodiscard]] bool IsRevealing() const { return revealing_; }

    // Shows `message` (its authorName is the name shown) and reveals it, `revealDelay` seconds a
    // character (0: at once). Completes when the text is fully shown: by the reveal, by RevealAll or
    // by a newer PrintAsync taking over. A cancelled token stops the reveal where it is and ends
    // the task cancelled. Does not show the panel itself; the printer service does.
    [[nodiscard]] Task<> PrintAsync(PrintedMessage message, float revealDelay, CancellationToken token = {});
    // Shows the rest of the line now; the PrintAsync in flight completes in the next scheduler pass.
    void RevealAll();
    // Empties the text and the name and forgets the current message.
    void ResetText();

protected:
    void OnDestroy() override;

    virtual void SetAuthor(const std::string& authorId, const std::string& displayName);
    virtual void SetMessageText(const std::string& value);
    // The revealer PrintAsync uses; override to type differently (a sound per character …).
    [[nodiscard]] virtual std::unique_ptr<TextRevealer> MakeRevealer(RevealableText& target);

private:
    PrintedMessage message_;
    bool revealing_ = false;
    unsigned printGeneration_ = 0;
    // Cancelled by RevealAll, a newer print or the panel's end; never the caller's own token.
    std::unique_ptr<CancellationTokenSource> finish_;
    std::unique_ptr<TextRevealer> revealer_;
};

}  // namespace engine
