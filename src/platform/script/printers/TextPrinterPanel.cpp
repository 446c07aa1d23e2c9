/*
 * Shows one script line at a time and lets a newer line, RevealAll, ResetText or destruction cut
 * its reveal short. PrintAsync fills the name and text, then waits on a revealer under a token
 * linked from the caller's and the panel's own finish_. Cancelling finish_ ends the print as
 * completed, while cancelling only the caller's token ends it as cancelled.
 */
#include "platform/script/printers/TextPrinterPanel.h"

#include <cctype>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/script/printers/TextRevealer.h"
#include "platform/ui/Text.h"

namespace engine {

TextPrinterPanel::TextPrinterPanel() = default;
TextPrinterPanel::~TextPrinterPanel() = default;

void TextPrinterPanel::OnDestroy() {
    // A reveal in flight must not outlive the panel's objects.
    if (finish_) finish_->Cancel();
    ManagedPanel::OnDestroy();
}

void TextPrinterPanel::SetAuthor(const std::string& authorId, const std::string& displayName) {
    (void)authorId;
    if (Text* label = authorLabel.get()) label->text = displayName;
    if (GameObject* plate = authorPanel.get()) plate->SetActive(!IsBlank(displayName));
}

void TextPrinterPanel::SetMessageText(const std::string& value) {
    if (RevealableText* target = text.get()) target->SetText(value);
}

std::unique_ptr<TextRevealer> TextPrinterPanel::MakeRevealer(RevealableText& target) {
    return std::make_unique<TextRevealer>(target);
}

void TextPrinterPanel::RevealAll() {
    if (RevealableText* target = text.get()) target->SetRevealProgress(1);
    if (finish_) finish_->Cancel();
}

void TextPrinterPanel::ResetText() {
    if (finish_) finish_->Cancel();
    message_ = {};
    SetAuthor({}, {});
    SetMessageText({});
    revealing_ = false;
}

Task<> TextPrinterPanel::PrintAsync(PrintedMessage message, float revealDelay, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // The panel may be freed during the wait below, so this reference is tested before any member
    // is touched again.
    const Ref<TextPrinterPanel> self(this);
    // If print 1 is still waiting when print 2 starts, the counter reads 2 when print 1 resumes,
    // so it leaves revealing_ and the new text alone.
    const unsigned generation = ++printGeneration_;
    // The print before this one completes as if revealed: its line is replaced.
    if (finish_) finish_->Cancel();
    finish_ = std::make_unique<CancellationTokenSource>();
    // Kept locally because a newer print replaces finish_, and the check after the wait must ask
    // about this print's own source.
    const CancellationToken finished = finish_->Token();

    message_ = std::move(message);
    SetAuthor(message_.authorId, message_.authorName);
    SetMessageText(message_.text);
    RevealableText* target = text.get();
    if (!target) {
        Log::Warning("Text printer '" + printerId + "' (" + gameObject().Path() +
                     ") has no revealable text; the line is not shown");
        revealing_ = false;
        co_return;
    }

    revealing_ = true;
    // Owned by this print, so a newer print cannot free it while this one unwinds.
    const std::unique_ptr<TextRevealer> revealer = MakeRevealer(*target);
    const CancellationTokenSource linked{token, finished};
    bool canceled = false;
    try {
        co_await revealer->RevealAsync(revealDelay, linked.Token());
    } catch (const OperationCanceledException&) {
        canceled = true;
    }
    if (!self) co_return;
    if (generation == printGeneration_) revealing_ = false;
    if (canceled && token.IsCancellationRequested() && !finished.IsCancellationRequested())
        throw OperationCanceledException();
    // Stopped through finish_ with no newer print: the revealer quit partway, so the remaining
    // characters are shown here.
    if (generation == printGeneration_ && canceled)
        if (RevealableText* shown = text.get()) shown->SetRevealProgress(1);
}

}  // namespace engine
