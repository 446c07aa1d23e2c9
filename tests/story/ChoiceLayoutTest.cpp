#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "story/CustomChoiceButton.h"
#include "story/StoryFixture.h"

namespace veyra::testing {
namespace {

class ChoiceLayoutTest : public StoryFixture {
protected:
    void SetUp() override {
        auto& object = Child(Canvas(), "Button");
        button = &object.AddComponent<CustomChoiceButton>();
        label = &Child(object, "Label").AddComponent<engine::Text>();
        label->fontSize = 20;  // headless: a Latin letter is 10 px wide, a line 24 px high
    }
    engine::Vec2 SizeFor(const std::string& text) {
        engine::ChoiceState choice;
        choice.summary = text;
        button->Initialize(choice);
        return label->gameObject().rectTransform().sizeDelta;
    }

    CustomChoiceButton* button = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(ChoiceLayoutTest, TheLabelBoxFitsItsTextWithinTheLimits) {
    const struct {
        std::string text;
        float width;
        float height;
    } cases[] = {
        // 3460 px on one line: 4 px over the 3456 limit, within the tolerance, so exactly two lines.
        {std::string(346, 'a'), 3456, 204},
        // 1000 px: its own preferred height (one headless line, 24 px).
        {std::string(100, 'a'), 1000, 24},
        // A very long label never grows past 3 × 102 + 50.
        {[] {
             std::string words;
             for (int i = 0; i < 1500; ++i) words += "aaaa ";
             return words;
         }(),
         3456, 356},
    };
    for (const auto& c : cases) {
        const engine::Vec2 size = SizeFor(c.text);
        EXPECT_FLOAT_EQ(size.x, c.width) << c.text.size();
        EXPECT_FLOAT_EQ(size.y, c.height) << c.text.size();
    }
}

TEST_F(ChoiceLayoutTest, WideScriptsWrapAtTheLimitWithTheMeasurersLineHeight) {
    button->screenPercent = 0.25f;  // 960 px
    button->lineHeight = 24;
    // 60 CJK characters at 20 px are 1200 px: two wrapped lines of the measurer, 48 px high.
    std::string text;
    for (int i = 0; i < 60; ++i) text += "雨";
    const engine::Vec2 size = SizeFor(text);
    EXPECT_FLOAT_EQ(size.x, 960);
    EXPECT_FLOAT_EQ(size.y, 48);
}

}  // namespace
}  // namespace veyra::testing
