#pragma once
// The backlog (history) panel: the lines printed so far and the choices made, newest last, so the
// player can read back. The text printer service adds every printed line and choice handlers add
// the choices picked; the entries go into the game slot with the printer service's record and come
// back on a load.
//
// With `messagesContainer` and `messageTemplate` set, every entry also gets a view: the template is
// built through the UI service under the container and its BacklogMessageUI is initialised with the
// entry (the hook InitializeMessageView runs for each, when the entry is added and when a load
// rebuilds the list). Without them the panel keeps the entries only, which is all a front end that
// draws the history itself needs.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/script/PrintedMessage.h"
#include "platform/script/StateMap.h"
#include "platform/script/state/GameStateMap.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {

class BacklogMessageUI;
class GameObject;

struct BacklogMessage {
    bool Choice = false;  // a choice entry rather than a printed line
    std::string authorId;
    std::string author;  // display name when printed
    std::string text;
    std::vector<std::string> voiceClips;
    // Where the line came from: the script's name and the line number the message gave.
    PlaybackSpot rollbackSpot;

    friend bool operator==(const BacklogMessage&, const BacklogMessage&) = default;
};

class BacklogPanel : public ManagedPanel {
public:
    static constexpr int kDefaultMaxMessages = 300;

    // --- set by the designer -------------------------------------------------------------------
    // The oldest entries go once there are more; 0 or less keeps every one.
    int maxMessages = kDefaultMaxMessages;
    Ref<GameObject> messagesContainer;
    std::string messageTemplate;

    BacklogPanel() = default;
    BacklogPanel(const BacklogPanel&) = delete;
    BacklogPanel& operator=(const BacklogPanel&) = delete;

    void AddMessage(const PrintedMessage& message);
    // One choice entry listing every option, the picked ones marked; an empty list adds nothing.
    void AddChoice(std::vector<std::pair<std::string, bool>> summariesAndSelected);
    [[nodiscard]] const std::vector<BacklogMessage>& messages() const { return messages_; }
    void Clear();

    // The game-slot form of the entries, and back. A record that does not read keeps the panel
    // empty with a warning; an entry that does not read is skipped with one.
    [[nodiscard]] StateMap::Json SaveMessages() const;
    void LoadMessages(const StateMap::Json& record);

    // The text of a choice entry: one option a line, the ones not picked greyed.
    [[nodiscard]] static std::string ChoiceText(const std::vector<std::pair<std::string, bool>>& summariesAndSelected);

protected:
    // Runs when an entry's view has been built, before it is shown; the base initialises the view
    // with the entry. The game overrides it (or BacklogMessageUI's hooks) for its choice label.
    virtual void InitializeMessageView(BacklogMessageUI& view, const BacklogMessage& message);

private:
    void Append(BacklogMessage message);
    void BuildView(const BacklogMessage& message);
    void Trim();

    std::vector<BacklogMessage> messages_;
    std::vector<Ref<GameObject>> views_;  // parallel to messages_ while views are built
};

}  // namespace engine
