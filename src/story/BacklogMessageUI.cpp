/*
 * Fills the name plate of a history entry and sizes the entry to its texts. Choice entries get a
 * localized label in red, other entries an author name in white. FitHeight is called separately
 * and remembers the last width and texts, so repeated calls stay cheap.
 */
#include "story/BacklogMessageUI.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/CharacterManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace veyra {

// Codes must match exactly: "pt-BR" is found, while "pt" gets the fallback. The returned view
// points at a string literal and so stays valid.
std::string_view BacklogMessageUI::ChoiceLabelFor(std::string_view locale) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> labels{{
        {"zh-CN", "选项"},
        {"zh-HK", "選項"},
        {"ja", "選択肢"},
        {"en", "Choice"},
        {"ko", "옵션"},
        {"es", "Opciones"},
        {"fr", "Option"},
        {"it", "opzione"},
        {"pt-BR", "Escolha"},
        {"ru", "Выбор"},
        {"uk", "Опції"},
        {"tr", "seçenek"},
        {"id", "Pilihan"},
        {"vi", "lựa chọn"},
    }};
    for (const auto& [code, label] : labels)
        if (code == locale) return label;
    return "选项";
}

void BacklogMessageUI::Initialize(const engine::BacklogMessage& message) {
    // Set before the base runs, so IsChoice() already answers for this message during the base's
    // initialization.
    _isChoice = message.Choice;
    engine::BacklogMessageUI::Initialize(message);
}

void BacklogMessageUI::SetButtonAuthor() {
    std::string locale;
    if (const auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>())
        locale = localization->SelectedLocale();
    ShowAuthorName(std::string(ChoiceLabelFor(locale)));
    if (engine::Text* label = authorText.get()) label->color = kChoiceColor;
}

bool BacklogMessageUI::FitHeight() {
    const engine::Text* message = messageText.get();
    if (!message) return false;
    const float width = engine::LocalRect(message->gameObject()).width;
    const engine::Text* author = authorText.get();
    // The separator keeps the two texts apart: "ab" with "c" and "a" with "bc" would otherwise
    // give the same key. minHeight and padding are not part of the key, so changing them alone
    // does not cause a new measurement.
    const std::string key = message->text + '\x1f' + (author ? author->text : std::string());
    if (width == fittedWidth_ && key == fittedText_) return false;
    fittedWidth_ = width;
    fittedText_ = key;
    float needed = message->preferredHeight();
    if (author && author->gameObject().activeInHierarchy()) needed = std::max(needed, author->preferredHeight());
    engine::RectTransform& rect = gameObject().rectTransform();
    // With the default values, a text needing 30 gives max(64, 54) = 64, and one needing 100 gives
    // 124.
    const float height = std::max(minHeight, needed + padding);
    if (rect.sizeDelta.y == height) return false;
    rect.sizeDelta.y = height;
    return true;
}

// The display name wins over the author id; if the result is empty, the message's own author text
// is used. Setting white undoes the red when a view that showed a choice is filled again.
void BacklogMessageUI::SetAuthor(const engine::BacklogMessage& message) {
    std::string name = message.authorId;
    if (const auto* characters = engine::ScriptEngine::GetService<engine::CharacterManager>())
        if (auto displayName = characters->TryGetDisplayName(message.authorId)) name = std::move(*displayName);
    if (name.empty()) name = message.author;
    ShowAuthorName(name);
    if (engine::Text* label = authorText.get()) label->color = engine::Color::White();
}

}  // namespace veyra
