#pragma once
// Shows a managed text (category + key, see TextManager) on a Text label and keeps it in the
// selected locale.
//
// When things happen:
//   - OnEnable fetches the text and applies it at once, so switching the provider off and on (or
//     changing category/key and calling Refresh) shows the new record in the same frame.
//   - While enabled it applies the text again after every locale change (the texts are already
//     reloaded by then) and whenever the script engine finishes initialising, so a label that
//     was enabled before the engine was up, or across an engine reload, still gets its text.
//   - PrepareText runs on every fetched text before it is applied: the game's hook for changing
//     texts before the player sees them.
//   - A provider without category or key, or without a loaded text service, leaves the label as
//     it is.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/script/ScriptEngine.h"
#include "platform/ui/Event.h"

namespace engine {

class Text;

class ManagedTextProvider : public Component {
public:
    // Editor fields.
    std::string category;
    std::string key;
    Ref<Text> target;  // when not set, the Text on the same object

    // Raised after the text was applied, with the text as shown.
    Event<const std::string&> onTextChanged;

    // Fetches and applies now (also while disabled). False when nothing could be fetched.
    bool Refresh();
    [[nodiscard]] const std::string& appliedText() const { return applied_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The game's hook: the text about to be shown, returned as it should be shown.
    [[nodiscard]] virtual std::string PrepareText(std::string text) { return text; }

private:
    void Subscribe();
    void Unsubscribe();

    std::string applied_;
    std::weak_ptr<Event<const std::string&>> localeEvent_;
    ListenerHandle localeListener_;
    ScriptEngine::ListenerId initListener_ = 0;
};

}  // namespace engine
