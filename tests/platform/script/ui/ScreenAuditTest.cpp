// The screen audit over small screens built in code: one planted fault of each kind is found (once,
// with its object's path), and the look-alikes that are fine are left alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/ScreenAudit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// Builds screens in pixel coordinates and audits them as they are presented: tests place objects,
// step time, then read the findings.
class ScreenAuditTest : public testing::WorldFixture {
protected:
    ScreenAuditTest() {
        GameObject& root = world().CreateObject("UI");
        root.AddComponent<Canvas>();  // an overlay in screen pixels: 1920 × 1080
        ui = &root;
        // The audit runs from the presenter, so stepping the world is enough to feed it and most
        // tests never call Check themselves.
        world().SetPresenter([this](World& w) { audit.Check(ScreenAudit::ComposePictures(w)); });
    }

    // An object at (x, y) (its lower-left corner, screen pixels) of w × h under `parent`.
    GameObject& Place(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        GameObject& object = world().CreateObject(name, &parent);
        auto& rt = object.rectTransform();
        // Anchors and pivot all sit at the lower left, which makes the position an offset from the
        // parent's lower-left corner. Nested objects therefore use local numbers: a label at (0,
        // 0) in a button placed at (60, 90) starts at (60, 90) on the screen.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return object;
    }

    // A shown panel covering the screen.
    ManagedPanel& Panel(const std::string& name) {
        GameObject& object = Place(name, *ui, 0, 0, 1920, 1080);
        ManagedPanel* panel = nullptr;
        {
            // Holds activation back until the brace, so the panel starts up already knowing that
            // it is to be shown.
            const World::ActivationGuard guard(world());
            panel = &object.AddComponent<ManagedPanel>();
            panel->visibleOnStart = true;
        }
        return *panel;
    }

    GameObject& ButtonAt(const std::string& name, GameObject& parent, float x, float y) {
        // The size is fixed, and the cases rely on it: a button at x = 100 reaches to x = 400 and
        // is 80 high.
        GameObject& object = Place(name, parent, x, y, 300, 80);
        object.AddComponent<Image>();
        object.AddComponent<Button>();
        return object;
    }

    Text& Label(const std::string& name, GameObject& parent, float x, float y, float w, float h, std::string words) {
        auto& text = Place(name, parent, x, y, w, h).AddComponent<Text>();
        text.text = std::move(words);
        // The box sizes in the cases are chosen against this font size: a box 20 high is too low
        // for one line, one 30 high is just enough.
        text.fontSize = 30;
        return text;
    }

public:
    static std::shared_ptr<Sprite> Picture(int w, int h) {
        auto texture = std::make_shared<Texture2D>(w, h);
        return Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    }

protected:
    // The findings as "KIND at PATH".
    std::vector<std::string> Found() const {
        std::vector<std::string> out;
        // Keeps the audit's own order, and the cases compare whole lists, so an expected list must
        // name its findings in that order.
        for (const auto& f : audit.findings()) out.push_back(f.kind + " at " + f.path);
        return out;
    }

    ScreenAudit audit{world()};
    GameObject* ui = nullptr;
};

struct Case {
    const char* name;
    std::function<void(ScreenAuditTest&)> build;
    // Faults of visibility, reach and covering use 1.2 s, just past the second they must last,
    // while text and picture faults show up within 0.1 s.
    double seconds;                  // how long the screen stays so
    std::vector<std::string> found;  // empty: nothing
};

// The using declarations make the protected helpers public, because the table's lambdas are not
// members and could not call them otherwise.
class ScreenAuditCases : public ScreenAuditTest, public ::testing::WithParamInterface<Case> {
public:
    // The fixture's helpers, for the table's builders.
    using ScreenAuditTest::ButtonAt;
    using ScreenAuditTest::Label;
    using ScreenAuditTest::Panel;
    using ScreenAuditTest::Picture;
    using ScreenAuditTest::Place;
    GameObject& Ui() { return *ui; }
};

TEST_P(ScreenAuditCases, FindsWhatAPlayerWouldSeeWrong) {
    GetParam().build(*this);
    StepSeconds(GetParam().seconds);
    EXPECT_EQ(Found(), GetParam().found);
    // A finding must also reach the log, as the same line the finding gives for itself.
    for (const auto& finding : audit.findings()) EXPECT_TRUE(log().Contains(finding.Line())) << finding.Line();
}

// The cast holds only because the builders are run from the parameterised test above, whose
// fixture is a ScreenAuditCases. Calling one with a plain ScreenAuditTest would be undefined
// behaviour.
ScreenAuditCases* Self(ScreenAuditTest& t) { return static_cast<ScreenAuditCases*>(&t); }

const Case kCases[] = {
    {"AButtonOfAPanelStuckAtOpacityZeroForASecond",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& panel = s.Panel("Choices");
         s.ButtonAt("Ring", panel.gameObject(), 800, 500);
         // Only the opacity changes; the group still takes taps, so the button is reported along
         // with its panel.
         panel.canvasGroup().alpha = 0;  // a cancelled fade-in
     },
     1.2,
     {"invisible button at /UI/Choices/Ring", "invisible panel at /UI/Choices"}},
    {"ThePanelStillFadingInIsNoFaultYet",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& panel = s.Panel("Choices");
         s.ButtonAt("Ring", panel.gameObject(), 800, 500);
         // The same screen as the case before, but it lasts 0.5 s and so stays under the
         // one-second limit.
         panel.canvasGroup().alpha = 0;
     },
     0.5,
     {}},
    {"AHiddenPanelsButtonsTakeNoTaps",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& panel = s.Panel("Choices");
         s.ButtonAt("Ring", panel.gameObject(), 800, 500);
         panel.canvasGroup().alpha = 0;
         // With taps and interaction off the button can no longer be pressed unseen, which leaves
         // the panel as the only finding: it still counts as shown.
         panel.canvasGroup().blocksRaycasts = false;
         panel.canvasGroup().interactable = false;
     },
     1.2,
     {"invisible panel at /UI/Choices"}},
    {"ASeeThroughTapAreaIsMeantToBe",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& area = s.ButtonAt("TapAnywhere", s.Ui(), 0, 0);
         // The image's own colour is transparent here, not a group above it, and that is accepted
         // as deliberate.
         area.GetComponent<Image>()->color.a = 0;
     },
     1.2,
     {}},
    {"ADialogueBoxShrunkTo60x20",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         s.Label("Text", s.Panel("Dialogue").gameObject(), 100, 100, 60, 20,
                 "Kai: Morwen, you're soaked. Come inside.");
     },
     0.1,
     {"text overflows at /UI/Dialogue/Text"}},
    {"AOneLineLabelAsTallAsItsFont",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         s.Label("Text", s.Ui(), 100, 100, 300, 30, "Settings");
     },
     0.1,
     {}},
    {"ALabelThatDoesNotWrapAndIsTooWide",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         // The box is high enough at 60 for a font of 30, so the overflow can only come from the
         // width.
         s.Label("Text", s.Ui(), 100, 100, 100, 60, "Keep the lantern burning").wordWrap = false;
     },
     0.1,
     {"text overflows at /UI/Text"}},
    {"AMaskedListClipsItsText",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& list = s.Place("List", s.Ui(), 100, 100, 60, 20);
         // The same 60 × 20 box that is a fault in the dialogue case; the mask on the parent is
         // what excuses it.
         list.AddComponent<RectMask>();
         s.Label("Text", list, 0, 0, 60, 20, "a long line that would never fit the box");
     },
     0.1,
     {}},
    {"TwoLabelsOfAPanelOverEachOther",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& panel = s.Panel("Settings").gameObject();
         s.Label("Windowed", panel, 100, 100, 300, 40, "Windowed");
         // The labels span x 100 to 400 and 110 to 410 at the same height, so they share 290
         // pixels. The pair gives one finding, under the label placed first.
         s.Label("CharacterName", panel, 110, 100, 300, 40, "Morwen");
     },
     0.1,
     {"text overlaps at /UI/Settings/Windowed"}},
    {"ALabelSlidUnderTheButtonBesideIt",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& panel = s.Panel("Settings").gameObject();
         s.Label("LanguageLabel", panel, 100, 100, 120, 40, "ja");
         // The button covers x 60 to 360 and y 90 to 170, which swallows the label at x 100 to 220
         // and y 100 to 140.
         auto& toggle = s.ButtonAt("FullScreen", panel, 60, 90);
         s.Label("Label", toggle, 0, 0, 300, 80, "Full screen");
     },
     0.1,
     {"text overlaps at /UI/Settings/LanguageLabel"}},
    {"AButtonsOwnLabelOverItsPlate",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& toggle = s.ButtonAt("FullScreen", s.Panel("Settings").gameObject(), 60, 90);
         // Fills its parent button exactly; text over the plate it belongs to is no overlap.
         s.Label("Label", toggle, 0, 0, 300, 80, "Full screen");
     },
     0.1,
     {}},
    {"LabelsSideBySide",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         auto& panel = s.Panel("Settings").gameObject();
         s.Label("Windowed", panel, 100, 100, 300, 40, "Windowed");
         // Starts at x = 500 where the other label ends at 400, so 100 pixels lie between them.
         s.Label("FullScreen", panel, 500, 100, 300, 40, "Full screen");
     },
     0.1,
     {}},
    {"AButtonCutOffAtTheScreensEdge",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         // Spans x -200 to 100, so two thirds of the button lie beyond the left edge.
         s.ButtonAt("Reset", s.Ui(), -200, 500);
     },
     1.2,
     {"off screen at /UI/Reset"}},
    {"AButtonUnderAnInvisibleBlocker",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         s.ButtonAt("Close", s.Ui(), 800, 500);
         // Placed after the button under the same parent, so it lies on top, and its image catches
         // taps even at zero opacity.
         s.Place("Blocker", s.Ui(), 0, 0, 1920, 1080).AddComponent<Image>().color.a = 0;
     },
     1.2,
     {"covered at /UI/Close"}},
    {"AButtonUnderAHiddenPanelThatStillTakesTaps",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         s.ButtonAt("Close", s.Ui(), 800, 500);
         auto& gallery = s.Panel("Gallery");
         gallery.gameObject().AddComponent<Image>();
         // Must be set before the hide, which would otherwise switch off the group's interaction.
         // The full-screen image then keeps catching taps, and since the panel itself counts as
         // hidden, only the covered button is reported.
         gallery.disableInteraction = false;
         (void)gallery.ChangeVisibilityAsync(false, 0.0f);
     },
     1.2,
     {"covered at /UI/Close"}},
    {"AButtonUnderAShownModalPanelIsHeldBackOnPurpose",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         s.ButtonAt("NewGame", s.Ui(), 800, 500);
         auto& settings = s.Panel("Settings");
         // The layout matches the invisible blocker case; being part of a shown modal panel is
         // what makes covering the other button acceptable.
         settings.modal = true;
         s.Place("Backdrop", settings.gameObject(), 0, 0, 1920, 1080).AddComponent<Image>().color.a = 0;
         // Added after the backdrop, so it lies above it and is not covered itself.
         s.ButtonAt("Return", settings.gameObject(), 100, 100);
     },
     1.2,
     {}},
    {"APictureStretched",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         // 960 × 648 on 1920 × 1080 scales by 2 across but only about 1.67 upwards.
         s.Place("Backdrop", s.Ui(), 0, 0, 1920, 1080).AddComponent<Image>().sprite =
             ScreenAuditCases::Picture(960, 648);
     },
     0.1,
     {"stretched picture at /UI/Backdrop"}},
    {"PicturesThatKeepTheirShapeOrAskToStretch",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         // 960 × 540 doubles in both directions, so its shape is kept.
         s.Place("Backdrop", s.Ui(), 0, 0, 1920, 1080).AddComponent<Image>().sprite =
             ScreenAuditCases::Picture(960, 540);
         auto& fitted = s.Place("Moon", s.Ui(), 0, 0, 600, 200).AddComponent<Image>();
         fitted.sprite = ScreenAuditCases::Picture(100, 100);
         // A square picture in a 600 × 200 box would be a fault if it filled the box; keeping its
         // aspect prevents that.
         fitted.preserveAspect = true;
         auto& plate = s.Place("Plate", s.Ui(), 0, 300, 500, 80).AddComponent<Image>();
         plate.sprite = ScreenAuditCases::Picture(300, 80);
         plate.type = ImageType::Sliced;
         // A 4 × 4 picture pulled to 500 × 80 is far from its shape and still passes, unlike the
         // large backdrop; the block below has no sprite to compare at all.
         s.Place("Swatch", s.Ui(), 0, 500, 500, 80).AddComponent<Image>().sprite = ScreenAuditCases::Picture(4, 4);
         s.Place("Block", s.Ui(), 0, 700, 500, 80).AddComponent<Image>();
     },
     0.1,
     {}},
    {"APanelLeftShownAtOpacityZero",
     [](ScreenAuditTest& t) {
         auto& s = *Self(t);
         // Slightly above zero, so the audit has to treat nearly transparent as invisible and not
         // test for exactly 0.
         s.Panel("Subtitles").canvasGroup().alpha = 0.01f;
     },
     1.2,
     {"invisible panel at /UI/Subtitles"}},
};

// The case name becomes part of the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenAuditCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST_F(ScreenAuditTest, AFaultIsLoggedOnceHoweverLongItLasts) {
    ManagedPanel& panel = Panel("Choices");
    ButtonAt("Ring", panel.gameObject(), 800, 500);
    panel.canvasGroup().alpha = 0;
    StepSeconds(5);
    // One finding for the button and one for the panel, although the fault lasts five times the
    // limit.
    EXPECT_EQ(audit.findings().size(), 2u);
    EXPECT_EQ(log().Count("Audit: /UI/Choices/Ring: invisible button"), 1u);
}

TEST_F(ScreenAuditTest, AFaultThatComesAndGoesMustLastASecondInOneGo) {
    ManagedPanel& panel = Panel("Choices");
    ButtonAt("Ring", panel.gameObject(), 800, 500);
    // Four spells of 0.6 s add up to 2.4 s unseen, but each 0.2 s at full opacity starts the count
    // again, so no spell reaches a second.
    for (int i = 0; i < 4; ++i) {
        panel.canvasGroup().alpha = 0;
        StepSeconds(0.6);
        panel.canvasGroup().alpha = 1;
        StepSeconds(0.2);
    }
    EXPECT_TRUE(audit.findings().empty());
}

TEST_F(ScreenAuditTest, PicturesAFrontEndDrewAreCheckedAsDrawn) {
    // The window draws the stage itself: a square picture over a 16:9 stage is stretched.
    DrawnPicture stage;
    stage.name = "the stage background Backgrounds/Forest";
    stage.area = {0, 0, 1920, 1080};
    stage.sourceWidth = 1000;
    stage.sourceHeight = 1000;
    // Handed over directly, without the presenter or any stepped time: a single check is enough
    // for a stretched picture. The scales are 1.92 across and 1.08 upwards.
    audit.Check({stage});
    ASSERT_EQ(audit.findings().size(), 1u);
    EXPECT_EQ(audit.findings()[0].path, "the stage background Backgrounds/Forest");
    EXPECT_EQ(audit.findings()[0].kind, "stretched picture");
}

}  // namespace
}  // namespace engine
