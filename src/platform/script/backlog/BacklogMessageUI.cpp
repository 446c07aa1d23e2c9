/*
 * Copies a backlog entry into its view's labels; both author hooks end in ShowAuthorName, which
 * switches the plate.
 */
#include "platform/script/backlog/BacklogMessageUI.h"

#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace engine {

void BacklogMessageUI::Initialize(const BacklogMessage& message) {
    // Stored before the hooks run, so a SetChoiceAuthor override, which gets no argument, can read
    // message().
    message_ = message;
    if (Text* label = messageText.get()) label->text = message.text;
    if (message.Choice)
        SetChoiceAuthor();
    else
        SetAuthor(message);
}

void BacklogMessageUI::SetAuthor(const BacklogMessage& message) { ShowAuthorName(message.author); }

void BacklogMessageUI::SetChoiceAuthor() { ShowAuthorName({}); }

void BacklogMessageUI::ShowAuthorName(const std::string& name) {
    bool blank = true;
    // An empty name stays blank; the cast avoids passing std::isspace a negative char, which is
    // undefined.
    for (const char c : name) blank = blank && std::isspace(static_cast<unsigned char>(c));
    if (Text* label = authorText.get()) label->text = name;
    if (GameObject* plate = authorPanel.get()) plate->SetActive(!blank);
}

}  // namespace engine
