#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "minigames/QTEUI.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Text.h"
#include "support/game/GameEngineFixture.h"

namespace veyra {
namespace {

namespace fs = std::filesystem;

// The demo's lantern game with its words, instruction and score caption as managed texts.
class QTEWordsTest : public testing::GameEngineFixture {
protected:
    QTEWordsTest() {
        const char* source = std::getenv("VEYRA_SOURCE_DIR");
        const fs::path demo = fs::path(source ? source : ".") / "content";
        fs::create_directories(content() / "scenes" / "Panels");
        for (const char* scene : {"QTE", "QTEButton", "QTEScore"})
            fs::copy_file(demo / "scenes" / "Panels" / (std::string(scene) + ".json"),
                          content() / "scenes" / "Panels" / (std::string(scene) + ".json"));
        fs::create_directories(content() / "images");
        fs::copy(demo / "images" / "MiniGames", content() / "images" / "MiniGames", fs::copy_options::recursive);
        for (const char* locale : {"en", "ja"}) {
            fs::create_directories(content() / "text" / locale);
            fs::copy_file(demo / "text" / locale / "QTE.txt", content() / "text" / locale / "QTE.txt");
        }
        game["ui"]["panels"] = {"Panels/QTE"};
        game["localization"] = {{"sourceLocale", "en"}, {"locales", {"en", "ja"}}};
    }
    static QTEUI& Panel() { return *engine::ScriptEngine::GetService<engine::UIManager>()->GetUI<QTEUI>(); }
};

// The words sit under a hidden node, where a managed text never wakes by itself: without asking
// for them at the start, the targets carried the scene's English words in every language.
TEST_F(QTEWordsTest, TheTargetsCarryTheWordsOfTheChosenLanguage) {
    StartEngine();
    SelectLocale("ja");
    Step();
    auto first = Panel().StartQTE(1, 0.1f, 0.1f, 0.1f, {0.1f, 0.1f}, {1, 1});
    EXPECT_EQ(Panel().showText, (std::vector<std::string>{"ランタン", "モーウェン", "願い", "灯り", "名前"}));
    EXPECT_TRUE(StepUntil([&] { return first.IsCompleted(); }, 5));
    SelectLocale("en");
    Step();
    auto again = Panel().StartQTE(1, 0.1f, 0.1f, 0.1f, {0.1f, 0.1f}, {1, 1});
    EXPECT_EQ(Panel().showText, (std::vector<std::string>{"Lantern", "Morwen", "Wish", "Light", "Name"}));
    EXPECT_TRUE(StepUntil([&] { return again.IsCompleted(); }, 5));
}

}  // namespace
}  // namespace veyra
