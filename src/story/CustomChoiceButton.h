#pragma once
// The game's choice button: after the engine's initialisation it sizes its label box to the text,
// within limits measured against a 3840-pixel reference width:
//   width  = min(preferred width, screenPercent × 3840)
//   height = min(preferred height, lineHeight × maxLine + space)
// A label whose one-line width runs over the limit by 50 or less (so that the measurer's wrapped
// height would be off by a hair) gets exactly the height of the lines it fills.
// Measuring goes through the installed TextMeasurer, so the headless run and a window agree.

#include "platform/script/choices/ChoiceHandlerButton.h"

namespace veyra {

class CustomChoiceButton : public engine::ChoiceHandlerButton {
public:
    static constexpr float kReferenceWidth = 3840;
    static constexpr float kWrapTolerance = 50;

    // --- set by the designer -------------------------------------------------------------------
    float screenPercent = 0.9f;  // 最大宽度占屏幕宽度百分比
    float lineHeight = 102;      // 字符每行高度
    float maxLine = 3;           // 最大行数
    float space = 50;            // 留白高度
    float maxRem = 50;           // 换行检测容错 (the sizing uses kWrapTolerance)

    void Initialize(const engine::ChoiceState& choice) override;
    void AdjustSize();

private:
    [[nodiscard]] float maxWidth() const { return screenPercent * kReferenceWidth; }
    [[nodiscard]] float maxHeight() const { return lineHeight * maxLine + space; }
};

}  // namespace veyra
