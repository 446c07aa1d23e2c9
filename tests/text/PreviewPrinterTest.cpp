/*
 * Checks the text sample that shows players how their speed settings feel. One panel holds the
 * printer, its text provider and the triggers; showing the panel starts the sample, and hiding it
 * stops the loop. Pointer events on a trigger change the provider's key, which is built from the
 * current ending and the trigger's position key. The tests set speeds on the printer manager
 * first, then show the panel and step simulated time.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/ManagedTextProvider.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Text.h"
#include "support/game/GameEngineFixture.h"
#include "text/CustomPreviewPrinter.h"
#include "text/PreviewTextTool.h"
#include "text/PreviewTextTrigger.h"

namespace veyra {
namespace {

using engine::ScriptEngine;
using nlohmann::json;

// A panel with the printer, its provider and two controls carrying triggers, one of them inactive.
class PreviewPrinterTest : public testing::GameEngineFixture {
protected:
    // Runs before SetUp starts the engine, so the texts, the scene and the panel list are on disk
    // or in the configuration by then.
    PreviewPrinterTest() {
        WriteText("text/en/Script.txt",
                  "G_END1_Default: Twenty letters here ok\n"
                  "G_END1_Speed: Fast!\n"
                  "G_END2_Default: Second ending.\n"
                  "G_END2_Speed: Second speed.\n");
        WriteText("text/ja/Script.txt", "G_END1_Default: 日本語の文\n");
        // The Hidden trigger sits on an inactive object, so that binding can be shown to reach
        // inactive children too.
        WriteScene("Preview", json::parse(R"({
          "name": "Preview",
          "components": [ { "type": "CGViewerPanel" },
                          { "type": "PreviewTextTool", "printer": "Preview/Printer", "managedTextProvider": "Preview/Printer/Text" } ],
          "children": [
            { "name": "Printer", "components": [ { "type": "CustomPreviewPrinter", "revealableText": "Preview/Printer/Text",
                                                    "defaultPosKey": "Default", "repeat": true } ],
              "children": [ { "name": "Text", "components": [ { "type": "Text" }, { "type": "RevealableText" },
                                                              { "type": "ManagedTextProvider", "category": "Script", "key": "G_END1_Default" } ] } ] },
            { "name": "Speed", "components": [ { "type": "PreviewTextTrigger", "posKey": "Speed", "repeat": true } ] },
            { "name": "Hidden", "active": false, "components": [ { "type": "PreviewTextTrigger", "posKey": "Speed" } ] } ] })"));
        game["ui"]["panels"] = {"Preview"};
    }
    void SetUp() override { StartEngine(); }

    engine::ManagedPanel& Panel() { return *world().Find("/UI/Preview")->GetComponent<engine::ManagedPanel>(); }
    CustomPreviewPrinter& Printer() {
        return *world().Find("/UI/Preview/Printer")->GetComponent<CustomPreviewPrinter>();
    }
    engine::RevealableText& Revealable() { return *Printer().RevealableText(); }
    std::string Shown() { return Revealable().VisibleText(); }
    static engine::TextPrinterManager& Printers() { return *ScriptEngine::GetService<engine::TextPrinterManager>(); }
    PreviewTextTrigger& Trigger() { return *world().Find("/UI/Preview/Speed")->GetComponent<PreviewTextTrigger>(); }
};

// At speed 0 a pass types for a little over a second and holds for 0.5 s, so 1.6 s falls within
// the first pass, with the whole text standing.
TEST_F(PreviewPrinterTest, TheSampleTypesOutAtTheTextSpeedThenStandsAsAutoPlayWouldAndRepeats) {
    Printers().SetBaseRevealSpeed(0);  // 0.05 s a character
    Printers().SetBaseAutoDelay(0.5f);
    Panel().Show();
    Step();
    EXPECT_TRUE(Printer().Printing());
    EXPECT_LT(Revealable().RevealedCount(), 3);
    // 23 characters at 0.05 s, then the hold: 0.02 × 0.5 × 19 letters = 0.19 s, so the minimum 0.5 s.
    StepSeconds(1.6);
    EXPECT_EQ(Shown(), "Twenty letters here ok");
    EXPECT_EQ(Printer().Passes(), 1);
    StepSeconds(0.8);
    // About 2.4 s in, the second pass is already counted while part of its text is still hidden,
    // so the count does not wait for a pass to finish.
    EXPECT_EQ(Printer().Passes(), 2);
    EXPECT_LT(Revealable().RevealedCount(), Revealable().CharacterCount());
    Panel().Hide();
    Step();
    EXPECT_FALSE(Printer().Printing());
    const int passes = Printer().Passes();
    // Three seconds is longer than a whole pass with its hold, so a loop still running would raise
    // the count.
    StepSeconds(3);
    EXPECT_EQ(Printer().Passes(), passes);
}

// With an auto delay of 1 each counted character adds 0.02 s, so fifty give 1 s. Adding spaces and
// punctuation leaves that unchanged. The last case has three Japanese characters and 47 digits:
// they count as fifty characters, not by their UTF-8 bytes.
TEST_F(PreviewPrinterTest, HoldTimeCountsLettersAndDigitsOnlyWithTheMinimum) {
    Printers().SetBaseAutoDelay(1);
    EXPECT_FLOAT_EQ(Printer().GetDelayForText(std::string(20, 'a')), 0.5f);  // 0.4 under the minimum
    EXPECT_FLOAT_EQ(Printer().GetDelayForText(std::string(50, 'a')), 1.0f);
    EXPECT_FLOAT_EQ(Printer().GetDelayForText(std::string(50, 'a') + " ,.!?  "), 1.0f);
    EXPECT_FLOAT_EQ(Printer().GetDelayForText("日本語" + std::string(47, '1')), 1.0f);
}

TEST_F(PreviewPrinterTest, AtFullSpeedTheWholeSampleShowsAtOnceAndNothingLoops) {
    Printers().SetBaseRevealSpeed(1);
    Panel().Show();
    Step();
    EXPECT_EQ(Shown(), "Twenty letters here ok");
    EXPECT_FALSE(Printer().Printing());
    StepSeconds(2);
    // The pass count stays at 0 because text shown at once is not a typed pass, even though this
    // printer is set to repeat.
    EXPECT_EQ(Printer().Passes(), 0);
}

TEST_F(PreviewPrinterTest, TriggersShowTheirEndingsSampleAndLeavingPlaysTheDefaultOnce) {
    // Two triggers are bound, Speed and the inactive Hidden; the logged message carries the same
    // number.
    EXPECT_EQ(world().Find("/UI/Preview")->GetComponent<PreviewTextTool>()->Bind(), 2);
    EXPECT_TRUE(log().Contains("已经完成对2个PreviewTextTrigger的绑定"));
    Printers().SetBaseRevealSpeed(1);
    Panel().Show();
    Step();
    // Set before the pointer enters, since the ending in this variable forms the first half of the
    // key: G_END2 and Speed give G_END2_Speed.
    SetVariable("G_CurrentEnd", "G_END2");
    engine::PointerEventData pointer;
    Trigger().OnPointerEnter(pointer);
    EXPECT_EQ(world().Find("/UI/Preview/Printer/Text")->GetComponent<engine::ManagedTextProvider>()->key,
              "G_END2_Speed");
    EXPECT_EQ(Shown(), "Second speed.");
    EXPECT_TRUE(Printer().repeat);
    Trigger().OnPointerExit(pointer);
    EXPECT_EQ(Shown(), "Second ending.");
    // Entering took over the trigger's repeat setting; leaving switches repeat off, though the
    // scene had it on for the printer.
    EXPECT_FALSE(Printer().repeat);
}

TEST_F(PreviewPrinterTest, ADestroyedPrinterLeavesItsPanelsNotificationAndStops) {
    Printers().SetBaseRevealSpeed(0);
    Panel().Show();
    Step();
    // Counted while the printer still listens, so its removal must lower the number by exactly one
    // and leave the panel's other listeners alone.
    const auto listeners = Panel().onVisibilityChanged.listenerCount();
    world().Destroy(Printer().gameObject());
    Step(2);
    EXPECT_EQ(Panel().onVisibilityChanged.listenerCount(), listeners - 1);
    Panel().Hide();
    Panel().Show();  // would reach the freed printer if it were still listening
    StepSeconds(1);
    SUCCEED();
}

TEST_F(PreviewPrinterTest, APrinterWithoutARevealableTextIsReported) {
    auto& object = world().CreateObject("Broken");
    object.SetParent(&Panel().gameObject());
    object.AddComponent<CustomPreviewPrinter>();
    // No frame is stepped after the component is added, so the report has to come from adding it.
    EXPECT_TRUE(log().Contains("The field 'revealableText' of the preview printer"));
}

}  // namespace
}  // namespace veyra
