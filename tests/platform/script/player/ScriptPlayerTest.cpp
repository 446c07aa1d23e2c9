/*
 * Plays small scripts through the real player and compares the printed lines, variables, stage,
 * choices and log with what the script should do. A test writes its scripts, calls Start and Play,
 * and steps frames or continues until playback stops. Failing commands are expected to be logged
 * with script and line while the story goes on, whereas a script that does not parse is not played
 * at all. Line numbers in messages count from 1, but the player's own indexes count from 0 and
 * include label lines.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/script/Expression.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/unlockables/UnlockableManager.h"

namespace engine {
namespace {

using testing::PlayerFixture;
using Lines = std::vector<std::string>;

class ScriptPlayerTest : public PlayerFixture {};

TEST_F(ScriptPlayerTest, PlaysThroughNestedGosubsAndGotoIntoAnotherScript) {
    // The path is A, into Outer for B, into Inner for C, back for D, back again for E, then over
    // to the other script. 'Never shown' would appear if the @Goto came back like a @Gosub.
    WriteScript("Start",
                "# Start\n"
                "Line A\n"
                "@Gosub .Outer\n"
                "Line E\n"
                "@Goto Other.Entry\n"
                "Never shown\n"
                "# Outer\n"
                "Line B\n"
                "@Gosub .Inner\n"
                "Line D\n"
                "@Return\n"
                "# Inner\n"
                "Kai: Line C\n"
                "@Return\n");
    WriteScript("Other", "Not from the top\n# Entry\nLine F\n@Stop\nLine G\n");
    Start();
    int plays = 0, stops = 0;
    player->onPlay.AddListener([&] { ++plays; });
    player->onStop.AddListener([&] { ++stops; });
    Play("Start");
    EXPECT_TRUE(player->Playing());
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(printer->Texts(), (Lines{"Line A", "Line B", "Kai: Line C", "Line D", "Line E", "Line F"}));
    EXPECT_EQ(player->PlayedScriptName(), "Other");
    // Index 4 is the fifth line of 'Other', 'Line G'; the label line is counted.
    EXPECT_EQ(player->PlayedIndex(), 4) << "resumes after the @Stop";
    EXPECT_TRUE(player->GosubStack().empty());
    // The jump into another script is part of the same run and raises no second play event.
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(stops, 1);

    player->Play();
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(printer->Texts().back(), "Line G");
    EXPECT_EQ(stops, 2) << "the end of the script stops playback";
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(ScriptPlayerTest, ACommandThatFailsIsLoggedWithItsPlaceAndPlaybackGoesOn) {
    // Each line between 'First' and 'Last' fails in its own way: nothing to return to, a missing
    // picture, a missing label, a missing script and an unknown command.
    WriteScript("Broken",
                "First\n"
                "@Return\n"
                "@back Backgrounds/Nowhere\n"
                "@Goto .NoSuchLabel\n"
                "@Goto Missing.Start\n"
                "@nonsense 1\n"
                "@nonsense 1\n"
                "Last\n");
    Start();
    Play("Broken");
    ASSERT_TRUE(ContinueUntilStopped());
    // Both lines appear, so none of the failures in between stopped playback or moved it
    // elsewhere.
    EXPECT_EQ(printer->Texts(), (Lines{"First", "Last"}));
    EXPECT_TRUE(
        log().ContainsExact("Script command failed at Broken:2 @Return: @Return without a @Gosub to return to"));
    EXPECT_TRUE(log().Contains("Script command failed at Broken:3 @back: resource 'Backgrounds/Nowhere' not found"));
    EXPECT_TRUE(
        log().ContainsExact("Script command failed at Broken:4 @Goto: script 'Broken' has no label 'NoSuchLabel'"));
    EXPECT_TRUE(log().ContainsExact("Script command failed at Broken:5 @Goto: script 'Missing' cannot be played"));
    EXPECT_TRUE(log().ContainsExact("Script Broken:6: unknown command 'nonsense'")) << "reported when the script loads";
    EXPECT_TRUE(log().ContainsExact("Script Broken:7: unknown command 'nonsense'"))
        << "a repeated line is reported again";
    // The failed @back must leave the stage as it was.
    EXPECT_TRUE(player->Stage().background.empty());
}

TEST_F(ScriptPlayerTest, IfSkipsACommandWhenFalseAndABrokenConditionIsACommandError) {
    struct Case {
        std::string condition;
        std::string expectedA;
        bool error;
    };
    // The command sets `a` to 1 when its condition holds, and `a` starts at 0. A false condition
    // and a broken one both leave 0; only the log tells them apart.
    const std::vector<Case> cases{
        {"flag == \"False\"", "1", false},
        {"flag", "0", false},
        {"b == \"\" && a < 5", "1", false},
        {"a <", "0", true},
        {"(a", "0", true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string quoted;
        // The condition sits inside a quoted value, so its own quotes need a backslash: flag ==
        // "False" is written as if:"flag == \"False\"".
        for (const char c : cases[i].condition) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
        WriteScript("If" + std::to_string(i), "@SetCustomVariable \"a = 1\" if:\"" + quoted + "\"\nAfter\n");
    }
    Start();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].condition);
        // Put back for each case, as a 1 left by an earlier row would hide a skipped command.
        ScriptEngine::GetService<CustomVariableManager>()->SetVariableValue("a", "0");
        log().Clear();
        printer->printed.clear();
        Play("If" + std::to_string(i));
        ASSERT_TRUE(ContinueUntilStopped());
        EXPECT_EQ(Variable("a"), cases[i].expectedA);
        EXPECT_EQ(printer->Texts(), Lines{"After"}) << "playback goes on either way";
        // Compares two booleans, so a row without an error also fails if the message does appear.
        // The message shows the condition without the added backslashes.
        EXPECT_EQ(log().Contains("Script command failed at If" + std::to_string(i) + ":1 @SetCustomVariable: if:\"" +
                                 cases[i].condition + "\": "),
                  cases[i].error);
    }
}

TEST_F(ScriptPlayerTest, SetCustomVariableRunsAWholeAssignmentListOrNone) {
    // The first list gives a = 1, b = 'x', then a = 1 + 2 = 3. In the second, 'a = 10' is fine by
    // itself but 'b = 1 +' is not, so `a` must stay 3. The third turns 'x' into 'xy'.
    WriteScript("Vars",
                "@SetCustomVariable \"a = 1; b = \\\"x\\\"; a += 2\"\n"
                "@SetCustomVariable \"a = 10; b = 1 +\"\n"
                "@SetCustomVariable \"b = b + \\\"y\\\"\"\n");
    Start();
    Play("Vars");
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(Variable("a"), "3") << "the broken list changed nothing";
    EXPECT_EQ(Variable("b"), "xy");
    EXPECT_TRUE(log().Contains("Script command failed at Vars:2 @SetCustomVariable: 'a = 10; b = 1 +': "));
}

TEST_F(ScriptPlayerTest, WaitCountsGameTimeAndSkipModeDoesNotWait) {
    WriteScript("Wait", "@Wait 1\nAfter\n@Wait 5\nLater\n");
    Start();
    Play("Wait");
    StepSeconds(0.9);
    EXPECT_TRUE(printer->printed.empty());
    // With the scale at 0 two real seconds pass. The wait has 0.9 s behind it, so the later 0.15 s
    // takes it to 1.05 s and past its end.
    world().time().SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(printer->printed.empty()) << "paused game time does not count";
    world().time().SetTimeScale(1);
    StepSeconds(0.15);
    EXPECT_EQ(printer->Texts(), Lines{"After"});

    // The player now stands at 'After', waiting for input, with the 5 s wait still ahead.
    player->SetSkipEnabled(true);
    Step(2);
    EXPECT_EQ(printer->Texts(), (Lines{"After", "Later"})) << "skip passes the printed line and the 5 s wait at once";
    EXPECT_FALSE(player->Playing());
}

TEST_F(ScriptPlayerTest, APrintedLineWaitsForContinueAndAContinueWhileRevealingRevealsIt) {
    WriteScript("Talk", "Kai: One\nTwo\n");
    Start();
    // Long enough that the two frames stepped below leave the line half revealed.
    printer->revealFrames = 30;
    Play("Talk");
    Step(2);
    EXPECT_FALSE(player->WaitingForInput()) << "still revealing";
    // Comes too early to mean 'next line': it is passed on to the printer as RevealAll, and 'Two'
    // must not start.
    player->Continue();
    Step(2);
    EXPECT_EQ(printer->revealAllCalls, 1);
    ASSERT_EQ(printer->Texts(), Lines{"Kai: One"});
    EXPECT_TRUE(player->WaitingForInput());
    // Far longer than the 0.5 s minimum delay, so auto-play running by mistake would have moved
    // on.
    StepSeconds(3);
    EXPECT_EQ(printer->printed.size(), 1u) << "no input, no auto-play: it waits";

    PressKey(KeyCode::Return);  // the "Continue" sampler
    StepSeconds(1);             // "Two" reveals over 30 frames
    EXPECT_EQ(printer->Texts(), (Lines{"Kai: One", "Two"}));
    EXPECT_TRUE(player->WaitingForInput());
    EXPECT_EQ(printer->printed[0].lineNumber, 1);
    EXPECT_EQ(printer->printed[0].scriptName, "Talk");
}

TEST_F(ScriptPlayerTest, AutoPlayWaitsTheLongerOfThePrintersDelayAndTheMinimum) {
    struct Case {
        float printerDelay;
        double expected;
    };
    // The wait is the larger of the printer's delay and the 0.5 s from the settings: 0.1 gives
    // 0.5, and 1.5 stays 1.5.
    for (const Case c : {Case{0.1f, 0.5}, Case{1.5f, 1.5}}) {
        SCOPED_TRACE(c.printerDelay);
        WriteScript("Auto", "One\nTwo\n");
        Start();
        printer->autoDelay = c.printerDelay;
        player->SetAutoPlayEnabled(true);
        Play("Auto");
        ASSERT_EQ(printer->printed.size(), 1u);
        // Looks 0.1 s before the expected moment and again 0.05 s after it, so a wait that is
        // clearly too short or too long fails.
        StepSeconds(c.expected - 0.1);
        EXPECT_EQ(printer->printed.size(), 1u);
        StepSeconds(0.15);
        EXPECT_EQ(printer->printed.size(), 2u);
        // The next round calls Start again, which needs the former engine gone.
        ScriptEngine::Destroy();
    }
}

TEST_F(ScriptPlayerTest, AScriptThatDoesNotParseFailsToLoadWithLineAndReason) {
    WriteScript("Bad", "Fine\n# two words\n@Goto \"open\n");
    Start();
    Play("Bad");
    EXPECT_FALSE(player->Playing());
    EXPECT_TRUE(printer->printed.empty());
    EXPECT_TRUE(log().ContainsExact("Script Bad:2: label 'two words' may hold only letters, digits and '_'"));
    EXPECT_TRUE(log().ContainsExact("Script Bad:3: a quoted value is not closed"));
    EXPECT_TRUE(log().ContainsExact("Cannot play script 'Bad': it is missing or does not parse"));
    // A script without a file fails at loading and likewise leaves the player stopped.
    Play("Nowhere");
    EXPECT_TRUE(log().Contains("Failed to load script 'Nowhere'"));
    EXPECT_FALSE(player->Playing());
}

TEST_F(ScriptPlayerTest, PlayingFromALabelAndAMissingLabel) {
    WriteScript("Title", "Top\n# OnNewGame\nNew game\n@Stop\n");
    Start();
    // Starts behind the label, so 'Top' is passed over.
    Play("Title", "OnNewGame");
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(printer->Texts(), Lines{"New game"});
    // The player must not fall back to the top of the script when the label is missing.
    Play("Title", "LoadGame");
    EXPECT_FALSE(player->Playing());
    EXPECT_TRUE(log().ContainsExact("Cannot play script 'Title' at label 'LoadGame': the script has no such label"));
}

TEST_F(ScriptPlayerTest, APickedChoiceRunsItsAssignmentsAndContinuesAtTheTarget) {
    WriteScript("Start",
                "Kai: What now?\n"
                "@choice \"Wait with her\" goto:.Wait set:\"waited = true; a = a + 1\"\n"
                "@choice \"Go inside\" goto:Side.Inside\n"
                "@choice \"Shrug\" play:true\n"
                "@Stop\n"
                "Shrugged\n"
                "@Stop\n"
                "# Wait\n"
                "Kai: Then I'll wait too.\n");
    WriteScript("Side", "# Inside\nInside\n");
    Start();
    Play("Start");
    // Playback halts at the @Stop below the choices, which leaves all three on offer.
    ASSERT_TRUE(ContinueUntilStopped());
    ASSERT_EQ(choices->shown.size(), 3u);
    EXPECT_EQ(choices->shown[0].first, "ButtonList");
    // Refers into the list that Pick empties, so it must not be read after the pick below.
    const ChoiceState& wait = choices->shown[0].second;
    EXPECT_EQ(wait.summary, "Wait with her");
    // The assignments become a command line of their own ahead of the @Goto, so they have run by
    // the time the target's lines play.
    EXPECT_EQ(wait.onSelectScript, "@SetCustomVariable \"waited = true; a = a + 1\"\n@Goto .Wait");
    EXPECT_FALSE(wait.autoPlay) << "a jump continues the story by itself";
    EXPECT_EQ(choices->shown[1].second.onSelectScript, "@Goto Side.Inside");
    // 'Shrug' has no target, so picking it must resume playback after the @Stop, at 'Shrugged'.
    EXPECT_TRUE(choices->shown[2].second.autoPlay);

    choices->Pick(0);
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(Variable("waited"), "True");
    EXPECT_EQ(Variable("a"), "1");
    EXPECT_EQ(printer->Texts(), (Lines{"Kai: What now?", "Kai: Then I'll wait too."}));

    // Each round plays the script anew. The previous Pick emptied the list, so the indexes 1 and 2
    // again mean 'Go inside' and 'Shrug'.
    for (const auto& [pick, expected] :
         std::vector<std::pair<std::size_t, std::string>>{{1, "Inside"}, {2, "Shrugged"}}) {
        Play("Start");
        ASSERT_TRUE(ContinueUntilStopped());
        choices->Pick(pick);
        ASSERT_TRUE(ContinueUntilStopped());
        EXPECT_EQ(printer->Texts().back(), expected);
    }
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(ScriptPlayerTest, AChoiceForAHandlerThatDoesNotExistIsACommandError) {
    // The label stands on the very next line, so 'End' is reached by playing on after the failed
    // command; no choice is ever picked.
    WriteScript("Start", "@choice \"Nowhere\" handler:Missing goto:.End\n# End\nEnd\n");
    Start();
    Play("Start");
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_TRUE(log().ContainsExact("Script command failed at Start:1 @choice: there is no choice handler 'Missing'"));
    EXPECT_EQ(printer->Texts(), Lines{"End"});
}

TEST_F(ScriptPlayerTest, TheStageFollowsBackAndChar) {
    // The third command is out of range on purpose. It must leave the position at 0.25 and raise
    // no event, so four commands make three changes.
    WriteScript("Stage",
                "@back Backgrounds/Forest\n"
                "@char Kai pos:0.25\n"
                "@char Kai pos:2\n"
                "@char Kai hide:true\n");
    Start();
    int changes = 0;
    player->onStageChanged.AddListener([&] { ++changes; });
    Play("Stage");
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(player->Stage().background, "Backgrounds/Forest");
    ASSERT_EQ(player->Stage().characters.size(), 1u);
    EXPECT_EQ(player->Stage().characters[0].picture, "Characters/Kai");
    EXPECT_FLOAT_EQ(player->Stage().characters[0].position, 0.25f);
    // Hiding keeps the character in the list and only marks it invisible.
    EXPECT_FALSE(player->Stage().characters[0].visible);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(log().Contains("Script command failed at Stage:3 @char: pos must lie between 0 and 1"));
}

TEST_F(ScriptPlayerTest, TheSpotStageAndGosubsAreSavedInTheSlotAndPutBackOnLoad) {
    WriteScript("Start",
                "@back Backgrounds/Forest\n"
                "@Gosub .Sub\n"
                "Back from the sub\n"
                "@Stop\n"
                "# Sub\n"
                "In the sub\n"
                "Still in the sub\n"
                "@Return\n");
    Start();
    Play("Start");
    // Stops at the first line inside the Gosub, so the slot has to hold the place to return to as
    // well.
    ASSERT_TRUE(StepUntil([&] { return player->WaitingForInput(); }));
    ASSERT_EQ(printer->Texts(), Lines{"In the sub"});
    auto& state = *ScriptEngine::GetService<StateManager>();
    auto save = state.SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }));
    ASSERT_TRUE(save.Result());
    // Line index 5 is the sixth line of the script, 'In the sub', which is the line on show and
    // not the one after it.
    EXPECT_EQ(state.GameState().playbackSpot, (PlaybackSpot{"Start", 5, 0}));

    // Plays on beyond the saved spot and out of the Gosub, so the load really has to bring both
    // back.
    ASSERT_TRUE(ContinueUntilStopped());
    ASSERT_EQ(printer->Texts().back(), "Back from the sub");
    // Empties the player first; the background and the return spot seen after the load can then
    // only come from the slot.
    auto reset = state.ResetStateAsync();
    ASSERT_TRUE(StepUntil([&] { return reset.IsCompleted(); }));
    EXPECT_TRUE(player->Stage().background.empty());
    EXPECT_EQ(player->PlayedScript(), nullptr);

    printer->printed.clear();
    auto load = state.LoadGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_EQ(player->Stage().background, "Backgrounds/Forest");
    EXPECT_TRUE(player->Playing());
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(printer->Texts(), (Lines{"In the sub", "Still in the sub", "Back from the sub"}))
        << "the saved line shows again and the Gosub still returns";
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(ScriptPlayerTest, AGameSavedAtAChoiceGetsItsChoicesBackOnLoad) {
    WriteScript(
        "Start",
        "Pick one\n@choice \"Left\" goto:.Left\n@choice \"Right\" goto:.Right\n@Stop\n# Left\nLeft\n# Right\nRight\n");
    Start();
    Play("Start");
    ASSERT_TRUE(ContinueUntilStopped());
    // Two choices are on show and playback has stopped when the slot is saved.
    ASSERT_EQ(choices->shown.size(), 2u);
    auto& state = *ScriptEngine::GetService<StateManager>();
    auto save = state.SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }));
    printer->printed.clear();

    // Loads without a reset, so the old buttons are still up. If they were not cleared, four
    // choices would be counted below.
    auto load = state.LoadGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(choices->cleared, Lines{"ButtonList"}) << "the old buttons go before the same choices come again";
    ASSERT_EQ(choices->shown.size(), 2u);
    EXPECT_TRUE(printer->printed.empty()) << "the line before the choices is not shown again";
    // Picks 'Right', which shows that the restored choices still carry their jump and are not mere
    // labels.
    choices->Pick(1);
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(printer->Texts(), Lines{"Right"});
}

TEST_F(ScriptPlayerTest, ADamagedRecordOrNoneStartsFromNothing) {
    WriteScript("Start", "Hello\n");
    Start();
    Play("Start");
    StateMap game;
    // The record has a valid script name but a text where the list of spots belongs. The whole
    // record must be refused, not just the bad field.
    game.SetRaw(StateMap::DefaultKey<ScriptPlayer>(), StateMap::Json{{"scriptName", "Start"}, {"gosubStack", "oops"}});
    auto load = player->LoadGameStateAsync(game);
    // Checked without stepping a frame: a refused record leaves nothing to wait for.
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(player->PlayedScript(), nullptr);
    EXPECT_TRUE(log().Contains("State record 'engine::ScriptPlayer' could not be read (gosubStack is not a list)"));

    // A slot saved by a runaway Gosub holds more returns than a game may: not put back.
    StateMap::Json spots = StateMap::Json::array();
    // Counting with <= makes one spot more than allowed, 1001 against a limit of 1000.
    for (std::size_t i = 0; i <= ScriptPlayer::kMaxGosubDepth; ++i)
        spots.push_back({{"scriptName", "Start"}, {"lineIndex", 0}});
    game.SetRaw(StateMap::DefaultKey<ScriptPlayer>(), StateMap::Json{{"scriptName", "Start"}, {"gosubStack", spots}});
    auto deep = player->LoadGameStateAsync(game);
    ASSERT_TRUE(deep.IsCompleted());
    EXPECT_TRUE(log().Contains("could not be read (gosubStack holds more than 1000 spots)"));

    // A state with no player record also ends with no script, which is what a slot without one
    // should give.
    auto empty = player->LoadGameStateAsync(StateMap{});
    EXPECT_TRUE(empty.IsCompleted());
    EXPECT_EQ(player->PlayedScript(), nullptr);
}

TEST_F(ScriptPlayerTest, ALoopWithoutWaitsDoesNotFreezeTheFrame) {
    WriteScript("Loop", "# Top\n@SetCustomVariable \"a = a + 1\"\n@Goto .Top\n");
    Start();
    Play("Loop");
    // That Play returned at all shows that the player gave the frame back in the middle of the
    // loop.
    const int afterFirstFrame = std::stoi(Variable("a"));
    Step();
    EXPECT_GT(std::stoi(Variable("a")), afterFirstFrame) << "the loop goes on, a frame at a time";
    player->Stop();
    // Stop must also end the continuation due on the next frame, so the counter may not move over
    // three more frames.
    const std::string stopped = Variable("a");
    Step(3);
    EXPECT_EQ(Variable("a"), stopped);
}

TEST_F(ScriptPlayerTest, RunawayGosubsAndDoublingTextsStopAtALimitNamingTheLine) {
    // A Gosub that jumps back to itself, and a text that doubles itself in a loop: each is stopped
    // at its limit with an error naming its line, and the story goes on after that line.
    WriteScript("Runaway",
                "# Again\n"
                "@Gosub .Again\n"
                "@SetCustomVariable \"s = \\\"ab\\\"\"\n"
                "# Double\n"
                "@SetCustomVariable \"n += 1\"\n"
                "@SetCustomVariable \"s = s + s\"\n"
                "@Goto .Double if:\"n < 25\"\n"
                "@SetCustomVariable \"t = \\\"x\\\"\"\n"
                "# Grow\n"
                "@SetCustomVariable \"m += 1\"\n"
                "@SetCustomVariable \"t += t\"\n"
                "@Goto .Grow if:\"m < 25\"\n"
                "Done\n");
    Start();
    Play("Runaway");
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_EQ(printer->Texts(), (Lines{"Done"}));
    EXPECT_TRUE(log().Contains("Script command failed at Runaway:2 @Gosub: @Gosub nested more than 1000 deep"));
    // The stack stays full: the Gosub that failed added nothing, and the script has no @Return to
    // take anything off.
    EXPECT_EQ(player->GosubStack().size(), ScriptPlayer::kMaxGosubDepth);
    // Column 7 is the '+' in 's = s + s'; in 't += t' the operator starts at column 3.
    EXPECT_TRUE(
        log().Contains("Script command failed at Runaway:6 @SetCustomVariable: 's = s + s': the text would be longer "
                       "than 1048576 bytes at column 7"));
    EXPECT_TRUE(
        log().Contains("Script command failed at Runaway:11 @SetCustomVariable: 't += t': the text would be longer "
                       "than 1048576 bytes at column 3"));
    // A text of exactly the limit is allowed, and a failed doubling keeps the last value that
    // fitted.
    EXPECT_EQ(Variable("s").size(), kMaxScriptTextBytes);
    EXPECT_EQ(Variable("t").size(), kMaxScriptTextBytes);
}

TEST_F(ScriptPlayerTest, UnlockAndCommandExecutedNotification) {
    WriteScript("Start", "@unlock CG/Forest\n@unlock CG/Forest if:\"false\"\n");
    Start();
    std::vector<std::string> executed, reached;
    // Raised for commands that ran, whereas the listener below also hears of those skipped by
    // their condition.
    player->onCommandExecuted.AddListener([&](const Command& command) { executed.push_back(command.Location()); });
    player->onCommandReached.AddListener([&](const Command& command) { reached.push_back(command.Location()); });
    Play("Start");
    ASSERT_TRUE(ContinueUntilStopped());
    EXPECT_TRUE(ScriptEngine::GetService<UnlockableManager>()->ItemUnlocked("CG/Forest"));
    EXPECT_EQ(executed, Lines{"Start:1 @unlock"}) << "a skipped command did not execute";
    EXPECT_EQ(reached, (Lines{"Start:1 @unlock", "Start:2 @unlock"})) << "but the player came to it";
}

TEST_F(ScriptPlayerTest, ResetStopsPlaybackAndClearsModes) {
    WriteScript("Start", "One\nTwo\n");
    Start();
    player->SetAutoPlayEnabled(true);
    Play("Start");
    // Called while 'One' is on show and auto-play is due to move on.
    player->ResetService();
    EXPECT_FALSE(player->Playing());
    EXPECT_FALSE(player->AutoPlayActive());
    EXPECT_EQ(player->PlayedScript(), nullptr);
    // Four times the 0.5 s minimum delay, so 'Two' would be printed if the pending auto-play had
    // outlived the reset.
    StepSeconds(2);
    EXPECT_EQ(printer->printed.size(), 1u);
    EXPECT_FALSE(player->WaitingForInput());
}

}  // namespace
}  // namespace engine
