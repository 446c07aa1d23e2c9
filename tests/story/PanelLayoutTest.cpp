/*
 * Walks the panels the demo has built and checks properties a player would notice: centred button
 * labels, opaque menu backgrounds and control buttons that stay inside the window. Panels are
 * found through the UI manager, by type or by object name. The last test resizes the window and
 * steps the engine before measuring.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "story/ControlPanel.h"
#include "story/DemoEngineFixture.h"

namespace veyra::testing {
namespace {

// The demo's panels as built from their scene files, read for what a player sees of them.
class PanelLayoutTest : public DemoEngineFixture {
protected:
    // An unknown name records a failure and still returns a real, empty object, because a
    // reference has to refer to something. The test then goes on, and looking for an Image on that
    // object finds none.
    engine::GameObject& PanelObject(const std::string& name) {
        for (engine::ManagedPanel* panel : Service<engine::UIManager>().Panels())
            if (panel->gameObject().name() == name) return panel->gameObject();
        ADD_FAILURE() << "no panel " << name;
        return world().CreateObject("missing");
    }
};

// A label filling its button stands in its middle, not in the button's upper-left corner.
TEST_F(PanelLayoutTest, EveryButtonsOwnLabelIsCentredInIt) {
    int labels = 0;
    for (engine::ManagedPanel* panel : Service<engine::UIManager>().Panels()) {
        std::vector<engine::Selectable*> widgets;
        for (auto* b : panel->gameObject().GetComponentsInChildren<engine::Button>(true)) widgets.push_back(b);
        for (engine::Selectable* widget : widgets) {
            engine::GameObject& button = widget->gameObject();
            for (std::size_t i = 0; i < button.childCount(); ++i) {
                const engine::Text* label = button.GetChild(i).GetComponent<engine::Text>();
                if (!label) continue;
                const auto& rect = button.GetChild(i).rectTransform();
                // Anchors from 0 to 1 on both axes stretch the label over the whole button. A
                // label anchored otherwise, say beside an icon, is placed on purpose and not
                // judged.
                const bool fillsButton =
                    rect.anchorMin.x == 0 && rect.anchorMax.x == 1 && rect.anchorMin.y == 0 && rect.anchorMax.y == 1;
                if (!fillsButton) continue;
                ++labels;
                EXPECT_EQ(label->alignment, engine::TextAlignment::MiddleCenter)
                    << panel->gameObject().name() << ": " << button.name();
            }
        }
    }
    // Without a minimum count the test would pass when no label was found at all.
    EXPECT_GT(labels, 20);
}

// Full-screen menus over the title hide it completely.
TEST_F(PanelLayoutTest, MenusOverTheTitleHaveAnOpaqueBase) {
    for (const char* name : {"ThankList", "Settings", "CGGallery"}) {
        const engine::Image* base = PanelObject(name).GetComponent<engine::Image>();
        ASSERT_NE(base, nullptr) << name;
        EXPECT_FLOAT_EQ(base->color.a, 1.0f) << name;
    }
}

// The control panel sits in the top right corner with a margin, at every screen shape.
TEST_F(PanelLayoutTest, TheControlPanelKeepsAMarginFromTheScreensEdges) {
    // Two wide windows, one nearly square and one upright.
    for (const auto& [w, h] : {std::pair{1920, 1080}, {2400, 1080}, {1280, 1024}, {1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world().screen().SetWindowSize(w, h);
        Step();
        auto& panel = Panel<ControlPanel>();
        for (engine::Button* button : {panel.historyButton.get(), panel.settingsButton.get()}) {
            const engine::Rect r = *engine::ScreenRect(button->gameObject());
            // Y grows upwards, so the top edge is y plus height. At 1920x1080 a button may reach
            // no higher than 1072 and no further right than 1912.
            EXPECT_LE(r.y + r.height, static_cast<float>(h) - 8) << button->gameObject().name() << " off the top edge";
            EXPECT_LE(r.x + r.width, static_cast<float>(w) - 8) << button->gameObject().name() << " off the right edge";
            EXPECT_GE(r.x, 0.0f) << button->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace veyra::testing
