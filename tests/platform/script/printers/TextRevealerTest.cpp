/*
 * Tests the component that shows the first part of a text and the loop that lengthens that part
 * over time. The component is checked on its own first, for what counts as a character and how
 * count and progress relate. The loop is then run with fixed frame lengths, where each Step() is
 * one frame, so the exact count after every frame can be listed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/CancellationTokenSource.h"
#include "platform/core/World.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/script/printers/TextRevealer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasurer.h"
#include "support/WorldFixture.h"

namespace engine::testing {
namespace {

class TextRevealerTest : public WorldFixture {
protected:
    // The RevealableText works on the Text of the same object, so both are added here. richText is
    // set before the string, because it decides whether tags count as characters.
    RevealableText& MakeText(const std::string& value, bool richText = true) {
        GameObject& object = world().CreateObject("Line");
        object.AddComponent<Text>().richText = richText;
        auto& text = object.AddComponent<RevealableText>();
        text.SetText(value);
        return text;
    }
};

TEST_F(TextRevealerTest, CharactersAreWhatTheMeasurerCountsAndMarkupTravelsWithThem) {
    struct Case {
        std::string text;
        bool rich;
        int revealed;
        std::string visible;
        std::string last;
    };
    // With rich text on, a tag is not counted and a closing tag appears with the character before
    // it, so two characters of "<b>ab</b>c" show "<b>ab</b>". A sprite counts as one character.
    // With it off, the same two show "<b". A lone "<" and a byte that is not valid UTF-8 count as
    // one each.
    const std::vector<Case> cases = {
        {"Hello", true, 2, "He", "e"},
        {"雨の夜", true, 2, "雨の", "の"},
        {"<b>ab</b>c", true, 2, "<b>ab</b>", "b"},
        {"a<sprite=0>b", true, 2, "a<sprite=0>", "<sprite=0>"},
        {"<b>ab</b>c", false, 2, "<b", "b"},
        {"a < b", true, 3, "a <", "<"},
        {std::string("x\xFF"
                     "y"),
         true, 2, std::string("x\xFF"), std::string("\xFF")},
    };
    for (const Case& c : cases) {
        RevealableText& text = MakeText(c.text, c.rich);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text.CharacterCount(), static_cast<int>(VisibleUnits(c.text, c.rich).size()));
        EXPECT_EQ(text.VisibleText(), "");
        EXPECT_FLOAT_EQ(text.revealProgress(), 0);
        text.RevealNextChars(c.revealed, 0.1f);
        EXPECT_EQ(text.VisibleText(), c.visible);
        EXPECT_EQ(text.LastRevealedChar(), c.last);
        // Progress is a fraction, so converting it back must not lose a character to rounding: 2
        // of 5 in "Hello" has to come back as 2, not 1.
        text.SetRevealProgress(text.revealProgress());
        EXPECT_EQ(text.RevealedCount(), c.revealed) << "progress read back gives the same count";
        text.SetRevealProgress(1);
        EXPECT_EQ(text.VisibleText(), c.text);
    }
}

TEST_F(TextRevealerTest, AChangedStringIsReadAgainKeepingWhatStillExists) {
    RevealableText& text = MakeText("abcdef");
    text.RevealNextChars(4, 0);
    // Changes the string on the Text directly, not through SetText, so the component has to notice
    // by itself. Of the four characters revealed only two still exist, which makes the count 2 and
    // the progress 1.
    text.text()->text = "xy";
    EXPECT_EQ(text.CharacterCount(), 2);
    EXPECT_EQ(text.VisibleText(), "xy");
    EXPECT_FLOAT_EQ(text.revealProgress(), 1);
    MakeText("");
    EXPECT_FLOAT_EQ(MakeText("").revealProgress(), 1) << "an empty text counts as shown";
}

// The loop's count follows whole reveal delays of unscaled time since the last batch; what is
// left over is dropped when a batch appears.
TEST_F(TextRevealerTest, RevealsByWholeDelaysOfUnscaledTime) {
    struct Case {
        float delay;
        double frame;
        std::vector<int> shownAfterEachFrame;  // before the first frame: 1
    };
    // At 1/60 s a frame, about 0.0167 s, a delay of 0.01 fits once and the rest is dropped, giving
    // 2, 3, 4. Were the rest kept, the second frame would already reach 4. A delay of 0.025 needs
    // two frames for one character. The last row adds three a frame and stops at the 20 there are.
    const std::vector<Case> cases = {
        {0.01f, 1.0 / 60, {2, 3, 4, 5}},
        {0.005f, 1.0 / 60, {4, 7, 10, 13}},
        {0.025f, 1.0 / 60, {1, 2, 2, 3, 3}},
        {0.03f, 0.1, {4, 7, 10, 13, 16, 19, 20}},  // slow frames show several at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        frameTime = c.frame;
        RevealableText& text = MakeText("abcdefghijklmnopqrst");
        std::vector<std::string> batches;
        // The callback gets the last character of each batch, the first one included.
        TextRevealer revealer(text, [&](const std::string& last, CancellationToken) { batches.push_back(last); });
        world().time().SetTimeScale(0);  // game time stands still; the reveal does not
        auto task = revealer.RevealAsync(c.delay, {});
        EXPECT_EQ(text.RevealedCount(), 1) << "the first character shows at once";
        std::vector<int> shown;
        for (std::size_t i = 0; i < c.shownAfterEachFrame.size(); ++i) {
            Step();
            shown.push_back(text.RevealedCount());
        }
        EXPECT_EQ(shown, c.shownAfterEachFrame);
        EXPECT_EQ(batches.front(), "a");
        EXPECT_FALSE(task.IsCompleted()) << "the loop waits one more delay after the last batch";
        // Only the last row gets to the end of its text, so only there can the loop finish, one
        // step later.
        if (text.revealProgress() >= 1) {
            Step();
            EXPECT_TRUE(task.IsSucceeded());
        }
        // The world is shared by the rows, so its time scale is put back.
        world().time().SetTimeScale(1);
    }
}

TEST_F(TextRevealerTest, ZeroDelayShowsAllAtOnceAndCancellingStopsWhereItIs) {
    RevealableText& instant = MakeText("whole line");
    TextRevealer all(instant);
    auto done = all.RevealAsync(0, {});
    EXPECT_TRUE(done.IsSucceeded());
    EXPECT_EQ(instant.VisibleText(), "whole line");

    RevealableText& text = MakeText("abcdefghij");
    TextRevealer revealer(text);
    CancellationTokenSource cancel;
    auto task = revealer.RevealAsync(0.01f, cancel.Token());
    Step(2);
    cancel.Cancel();
    // The cancel takes effect in this step without another character: one shown at once and two by
    // the steps before make 3.
    Step();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(text.RevealedCount(), 3);
    Step(3);
    EXPECT_EQ(text.RevealedCount(), 3);
}

}  // namespace
}  // namespace engine::testing
