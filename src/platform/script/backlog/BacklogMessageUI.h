#pragma once
// The view of one backlog entry, on the template the backlog panel builds for each entry. The
// panel calls Initialize once the view is built; Initialize sets the text, then the name plate
// through SetAuthor (a printed line) or SetChoiceAuthor (a choice entry). The game overrides
// SetChoiceAuthor to show its localized choice label.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/script/backlog/BacklogPanel.h"

namespace engine {

class GameObject;
class Text;

class BacklogMessageUI : public Component {
public:
    // --- set by the designer -------------------------------------------------------------------
    Ref<Text> messageText;
    Ref<Text> authorText;
    // Holds the name plate; off when there is no name to show.
    Ref<GameObject> authorPanel;

    BacklogMessageUI() = default;
    BacklogMessageUI(const BacklogMessageUI&) = delete;
    BacklogMessageUI& operator=(const BacklogMessageUI&) = delete;

    virtual void Initialize(const BacklogMessage& message);
    [[nodiscard]] const BacklogMessage& message() const { return message_; }
    [[nodiscard]] bool IsChoice() const { return message_.Choice; }

protected:
    // The author's display name, the plate on exactly when the name is not blank.
    virtual void SetAuthor(const BacklogMessage& message);
    // The engine shows no name for a choice entry.
    virtual void SetChoiceAuthor();
    // Shows `name` on the plate, switching the plate off for a blank name.
    void ShowAuthorName(const std::string& name);

private:
    BacklogMessage message_;
};

}  // namespace engine
