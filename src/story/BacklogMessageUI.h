#pragma once
// The game's view of one history entry: a choice entry carries a localized label meaning "choice",
// in red, on the name plate; an ordinary line shows its author's display name in white. The label
// follows the text language (the localization service's selected locale), "选项" for a language
// the table does not know.
//
// In a column of entries each view is as tall as its longest text (the message wraps at its width).
//
// Scene type "VeyraBacklogMessageUI" (the engine's plain view stays "BacklogMessageUI"); the
// designer's authorText is the author label (`textAuthor`).

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/script/backlog/BacklogMessageUI.h"

namespace veyra {

class BacklogMessageUI : public engine::BacklogMessageUI {
public:
    static constexpr engine::Color kChoiceColor{219.0f / 255.0f, 64.0f / 255.0f, 74.0f / 255.0f, 1.0f};

    void Initialize(const engine::BacklogMessage& message) override;
    [[nodiscard]] bool IsChoice() const { return _isChoice; }

    // Applies the choice label.
    void SetChoiceAuthor() override { SetButtonAuthor(); }
    virtual void SetButtonAuthor();

    // Sets the entry's height (its own rect) to what its texts need at their widths, at least
    // minHeight; measured again only when a text or a width changed. True when the height changed.
    bool FitHeight();
    float minHeight = 64;
    float padding = 24;

    // The word for "choice" in a text language.
    [[nodiscard]] static std::string_view ChoiceLabelFor(std::string_view locale);

protected:
    void SetAuthor(const engine::BacklogMessage& message) override;

private:
    bool _isChoice = false;
    std::string fittedText_;
    float fittedWidth_ = -1;
};

}  // namespace veyra
