/*
 * Runs the text printer service in a started engine and follows a line from PrintAsync to the
 * dialogue panel, the onPrinted event and the backlog. Time moves only when a test steps the
 * world, so the number of characters shown can be checked frame by frame. Tests that need only
 * settings or arithmetic build a manager of their own from the world and a default configuration,
 * without starting the engine.
 */
#include <gtest/gtest.h>

#include "PrinterFixture.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/core/GameObject.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/script/state/StateManager.h"
#include "platform/ui/Text.h"

namespace engine::testing {
namespace {

class TextPrinterManagerTest : public PrinterFixture {
protected:
    // Fills in the author's id but not the name, so a name seen in onPrinted or the backlog was
    // looked up while printing. The script name and line number are what the backlog's rollback
    // spot is checked against.
    static PrintedMessage Line(std::string authorId, std::string text, int line = 3) {
        PrintedMessage message;
        message.authorId = std::move(authorId);
        message.text = std::move(text);
        message.voiceClips = {"Voice/kai_01"};
        message.scriptName = "Chapter1";
        message.lineNumber = line;
        return message;
    }
    Text& AuthorLabel() { return *dialogue().authorLabel; }
    GameObject& AuthorPanel() { return *dialogue().authorPanel; }
    RevealableText& Shown() { return *dialogue().text; }

    std::vector<std::string> printed;
    // Call it after Start(), as it subscribes to the running service. An entry reads "name|text",
    // such as "Kai|Come inside."
    void Listen() {
        printers().onPrinted.AddListener(
            [this](const PrintedMessage& m) { printed.push_back(m.authorName + "|" + m.text); });
    }
};

TEST_F(TextPrinterManagerTest, AtFullSpeedALineIsShownWholeWithinTheCall) {
    Start();
    Listen();
    // At speed 1 no delay is left between characters, so the task is finished when PrintAsync
    // returns and the test needs no Step().
    printers().SetBaseRevealSpeed(1);
    ASSERT_FALSE(dialogue().Visible());
    auto task = printers().PrintAsync(Line("kai", "Morwen, you're soaked."));
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_TRUE(dialogue().Visible());
    EXPECT_EQ(Shown().VisibleText(), "Morwen, you're soaked.");
    EXPECT_EQ(AuthorLabel().text, "Kai") << "display name through the character service";
    EXPECT_TRUE(AuthorPanel().activeSelf());
    EXPECT_EQ(printed, std::vector<std::string>{"Kai|Morwen, you're soaked."});
    EXPECT_EQ(dialogue().CurrentMessage().text, "Morwen, you're soaked.");

    // An empty author id marks narration. Printing it right after Kai's line shows that the
    // earlier name is cleared and does not linger.
    auto narration = printers().PrintAsync(Line("", "The rain kept on."));
    EXPECT_TRUE(narration.IsSucceeded());
    EXPECT_EQ(AuthorLabel().text, "");
    EXPECT_FALSE(AuthorPanel().activeSelf()) << "narration hides the name plate";
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(TextPrinterManagerTest, RevealsOnUnscaledTimeAndOnPrintedComesWhenAllIsShown) {
    Start();
    Listen();
    printers().SetBaseRevealSpeed(0.5f);  // 0.06 × 0.5 = 0.03 s a character
    EXPECT_FLOAT_EQ(printers().RevealDelay(), 0.03f);
    // A frame of 0.1 s holds three whole delays of 0.03 s, so the count goes 1, 4, 7, 10. The ten
    // letters are all out after three frames.
    frameTime = 0.1;
    // Stops game time, so the reveal can go on only if it counts unscaled time.
    world().time().SetTimeScale(0);
    auto task = printers().PrintAsync(Line("kai", "abcdefghij"));
    EXPECT_EQ(Shown().RevealedCount(), 1);
    EXPECT_TRUE(printers().IsRevealing());
    Step();
    EXPECT_EQ(Shown().RevealedCount(), 4) << "a slow frame shows three more";
    Step(2);
    EXPECT_EQ(Shown().RevealedCount(), 10);
    // All ten characters are visible, but the reveal still waits one more delay before the task
    // ends and the event is sent.
    EXPECT_TRUE(printed.empty());
    Step();
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_FALSE(printers().IsRevealing());
}

TEST_F(TextPrinterManagerTest, RevealAllFinishesTheLineAndACancelledTokenStopsIt) {
    Start();
    Listen();
    // Speed 0 leaves the full delay of 0.06 s a character, so the line is far from done after two
    // frames.
    printers().SetBaseRevealSpeed(0);
    auto first = printers().PrintAsync(Line("kai", "A long line that types slowly."));
    Step(2);
    // Shows the rest at once, while the task itself completes on the next step.
    printers().RevealAll();
    EXPECT_EQ(Shown().VisibleText(), "A long line that types slowly.");
    Step();
    EXPECT_TRUE(first.IsSucceeded());
    EXPECT_EQ(printed.size(), 1u);

    CancellationTokenSource stop;
    auto second = printers().PrintAsync(Line("kai", "Interrupted line."), stop.Token());
    Step(2);
    // Taken before the cancel, so the check below proves that the step which notices the cancel
    // reveals nothing more.
    const int shown = Shown().RevealedCount();
    stop.Cancel();
    Step();
    EXPECT_TRUE(second.IsCanceled());
    EXPECT_EQ(Shown().RevealedCount(), shown) << "left as far as it got";
    EXPECT_EQ(printed.size(), 1u) << "a cancelled line is never reported as printed";
    ASSERT_NE(backlog(), nullptr);
    EXPECT_EQ(backlog()->messages().size(), 2u) << "both lines reached the history";
}

TEST_F(TextPrinterManagerTest, PrintedLinesAndChoicesGoToTheBacklogAndComeBackWithTheGame) {
    Start();
    printers().SetBaseRevealSpeed(1);
    (void)printers().PrintAsync(Line("kai", "Come inside.", 7));
    // The flag tells the option that was picked. Both go into one message, a line each, and the
    // one not picked is wrapped in white with alpha 80 hexadecimal, about half transparent.
    backlog()->AddChoice({{"Wait with her", true}, {"Go back inside", false}});
    ASSERT_EQ(backlog()->messages().size(), 2u);
    const BacklogMessage line = backlog()->messages()[0];
    EXPECT_FALSE(line.Choice);
    EXPECT_EQ(line.authorId, "kai");
    EXPECT_EQ(line.author, "Kai");
    EXPECT_EQ(line.voiceClips, std::vector<std::string>{"Voice/kai_01"});
    EXPECT_EQ(line.rollbackSpot, (PlaybackSpot{"Chapter1", 7, 0}));
    EXPECT_TRUE(backlog()->messages()[1].Choice);
    EXPECT_EQ(backlog()->messages()[1].text, "Wait with her\n<color=#FFFFFF80>Go back inside</color>");

    auto* state = ScriptEngine::GetService<StateManager>();
    ASSERT_NE(state, nullptr);
    // A copy, so that it still holds the two messages after the backlog has changed.
    const auto saved = backlog()->messages();
    auto save = state->SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
    ASSERT_TRUE(save.Result());

    (void)printers().PrintAsync(Line("", "Later."));
    // The narration printed just above came after the save, so loading has to remove it for the
    // lists to match.
    auto load = state->LoadGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }, 2));
    EXPECT_EQ(backlog()->messages(), saved);

    auto reset = state->ResetStateAsync();
    ASSERT_TRUE(StepUntil([&] { return reset.IsCompleted(); }, 2));
    EXPECT_TRUE(backlog()->messages().empty());
    EXPECT_EQ(dialogue().CurrentMessage().text, "");
}

TEST_F(TextPrinterManagerTest, PlayerSettingsRoundTripAndBadSavedValuesKeepDefaults) {
    const EngineConfiguration config;
    TextPrinterManager printer(world(), config);
    printer.SetBaseRevealSpeed(0.75f);
    // The upper limit of the base auto delay is 1, so 2 is stored, saved and restored as 1.
    printer.SetBaseAutoDelay(2);
    EXPECT_FLOAT_EQ(printer.BaseAutoDelay(), 1) << "clamped";
    StateMap settings;
    printer.SaveSettingsState(settings);

    TextPrinterManager restored(world(), config);
    restored.LoadSettingsState(settings);
    EXPECT_FLOAT_EQ(restored.BaseRevealSpeed(), 0.75f);
    EXPECT_FLOAT_EQ(restored.BaseAutoDelay(), 1);

    StateMap bad;
    // One field is bad and the other good, and they are judged separately: the speed falls back to
    // its default, not to the 0.75 loaded before, while the delay of 0.2 is taken.
    bad.SetRaw(StateMap::DefaultKey<TextPrinterManager>(), {{"baseRevealSpeed", "fast"}, {"baseAutoDelay", 0.2}});
    restored.LoadSettingsState(bad);
    EXPECT_FLOAT_EQ(restored.BaseRevealSpeed(), TextPrinterManager::kDefaultRevealSpeed);
    EXPECT_FLOAT_EQ(restored.BaseAutoDelay(), 0.2f);
    EXPECT_TRUE(log().Contains("the saved baseRevealSpeed is not a number"));

    // A map without the manager's record resets the settings too, so the 0.2 loaded above does not
    // stay.
    restored.LoadSettingsState(StateMap{});
    EXPECT_FLOAT_EQ(restored.BaseAutoDelay(), TextPrinterManager::kDefaultAutoDelay) << "no record: defaults";
}

TEST_F(TextPrinterManagerTest, ReadsItsGameJsonSectionAndNamesWrongValues) {
    struct Case {
        nlohmann::json section;
        std::string error;  // "" for none
    };
    // The first row is wholly valid and uses other values than the defaults, so a section that
    // went unread would show. The remaining rows hold one fault each.
    const std::vector<Case> cases = {
        {{{"maxRevealDelay", 0.1}, {"maxAutoWaitDelay", 0.02}, {"defaultPrinter", "Wide"}}, ""},
        {{{"maxRevealDelay", -1}}, "game.json: /printers/maxRevealDelay must be a number of seconds, 0 or more"},
        {{{"maxAutoWaitDelay", "slow"}},
         "game.json: /printers/maxAutoWaitDelay must be a number of seconds, 0 or more"},
        {{{"defaultPrinter", ""}}, "game.json: /printers/defaultPrinter must be a non-empty string"},
        {nlohmann::json::array(), "game.json: /printers must be an object; the text printers use their defaults"},
    };
    for (const Case& c : cases) {
        // Clears the errors of the row before, which would otherwise satisfy or spoil this row's
        // checks.
        log().Clear();
        EngineConfiguration config;
        config.json["printers"] = c.section;
        const auto settings = TextPrinterManager::ReadSettings(config);
        if (c.error.empty()) {
            EXPECT_FALSE(log().HasErrors());
            EXPECT_FLOAT_EQ(settings.maxRevealDelay, 0.1f);
            EXPECT_FLOAT_EQ(settings.maxAutoWaitDelay, 0.02f);
            EXPECT_EQ(settings.defaultPrinter, "Wide");
        } else {
            EXPECT_TRUE(log().ContainsExact(c.error)) << c.error;
            // Holds for every failing row, since none of them gives a usable maxRevealDelay.
            EXPECT_FLOAT_EQ(settings.maxRevealDelay, 0.06f) << "default kept";
        }
    }
}

TEST_F(TextPrinterManagerTest, AutoWaitCountsLettersAndDigitsOnly) {
    const EngineConfiguration config;
    TextPrinterManager printer(world(), config);
    printer.SetBaseAutoDelay(0.4f);
    // Counted are H, i, 4, 2, o and k, but not the blanks or punctuation.
    EXPECT_EQ(TextPrinterManager::CountLettersAndDigits("Hi, 42 — ok?"), 6);
    // Tags do not count and neither does the ideographic full stop, which leaves three characters.
    EXPECT_EQ(TextPrinterManager::CountLettersAndDigits("<b>雨の夜。</b>"), 3);
    EXPECT_EQ(TextPrinterManager::CountLettersAndDigits("Ça va… «oui»"), 7);
    // The maximum wait, the base delay and the number of letters are multiplied: 0.05 × 0.4 × 5 =
    // 0.1 s.
    EXPECT_FLOAT_EQ(printer.AutoWaitDelay("abcde"), 0.05f * 0.4f * 5);
}

TEST_F(TextPrinterManagerTest, WithoutAPrinterTheLineIsAnErrorAndNotReportedPrinted) {
    // Leaves out the dialogue panel. The engine is then started by hand, because Start() asserts
    // that a default printer exists.
    game["ui"]["panels"] = {"Panels/Choices"};
    WriteFile("game.json", game.dump());
    ScriptEngine::SetServiceFactories(EngineServiceFactories());
    ScriptEngine::AddServiceFactory(TextPrinterManager::Create);
    auto init = ScriptEngine::InitializeAsync(world(), content.string());
    ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
    Listen();
    auto task = printers().PrintAsync(Line("kai", "Nobody sees this."));
    // The task still succeeds, so a script waiting for it is not held up. The failure shows in the
    // log and in the missing event.
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(log().Contains("Text printers: no printer panel 'Dialogue'"));
}

}  // namespace
}  // namespace engine::testing
