/*
 * Checks the list of supporters' names from the raw file text to the pages on screen. ParseNames
 * splits a category's text, CutName shortens a name, and the panel spreads the names over a fixed
 * set of slots, with a page size that depends on the tab. Tabs count from 0 and categories from 1,
 * so tab 1 shows category 2. The panel tests write their name files before starting the engine,
 * then open the list and work it through its buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/script/localization/LocalizationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "title/ThanksLinkData.h"
#include "title/ThanksList.h"

namespace veyra {
namespace {

// Only "\r\n" ends a name, and the last name may lack it. A repeated name keeps its first place:
// Ann, an empty line, Bo and Ann again give Ann, Bo.
TEST(ThanksLinkDataTest, NamesAreCrLfLinesWithoutEmptiesOrRepeats) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"plain", "Ann\r\nBo\r\n", {"Ann", "Bo"}},
        {"empty lines and a repeat", "Ann\r\n\r\nBo\r\nAnn\r\n\r\n", {"Ann", "Bo"}},
        {"a byte-order mark", "\xEF\xBB\xBFZoe\r\nAnn", {"Zoe", "Ann"}},
        {"bare line feeds make one long name", "Ann\nBo\nCy", {"Ann\nBo\nCy"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ThanksLinkData::ParseNames(c.text), c.names) << c.name;
}

// The limit counts characters, not bytes, so a multi-byte character is never split: 20 letters are
// cut to 16, and 16 Chinese characters keep 48 bytes.
TEST(ThanksListNamesTest, LongNamesAreCutToSixteenWholeCharacters) {
    EXPECT_EQ(ThanksList::CutName("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(ThanksList::CutName("Short"), "Short");
    const std::string chinese = "阿丽娅林德奎斯特布拉姆奥卡福陈宇达莉亚";  // 19 characters, 3 bytes each
    EXPECT_EQ(ThanksList::CutName(chinese), chinese.substr(0, 16 * 3));
    // Two letters, one four-byte character and 15 more letters make 18 characters; the cut keeps 2
    // + 1 + 13 and ends at o. The literals are split because c would otherwise be read as part of
    // the \xA7 escape.
    EXPECT_EQ(ThanksList::CutName("ab\xF0\x9F\x8C\xA7"
                                  "cdefghijklmnopq"),
              "ab\xF0\x9F\x8C\xA7"
              "cdefghijklmno");
}

// The demo's own lists are shown whole: every name within the cut, none listed twice (which the
// list would hide, leaving a writer wondering where a supporter went).
TEST(ThanksListNamesTest, TheDemosNamesFitAndAreListedOnce) {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    // Without the environment variable the path is relative to the working directory, so the test
    // then has to run from the source root.
    const std::filesystem::path data = std::filesystem::path(source ? source : ".") / "content" / "Data";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        if (entry.path().filename().string().starts_with("DisplayName_Cate_")) files.push_back(entry.path());
    // Without this minimum the loop below would pass on an empty set of files.
    ASSERT_GE(files.size(), 3u);
    for (const auto& file : files) {
        // Binary mode keeps "\r\n" as it is on every platform; a text mode that turned it into
        // "\n" would join the names into one.
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        std::string body = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
        // Splits like ParseNames but keeps repeats, so a difference between the two results
        // reveals a name listed twice. For "Ann\r\nBo", at goes 0, 5, 9 and stops past the size of
        // 7. A missing final line break is covered by taking the text's end instead of npos.
        for (std::size_t at = 0; at <= body.size();) {
            const std::size_t end = std::min(body.find("\r\n", at), body.size());
            if (end > at) lines.push_back(body.substr(at, end - at));
            at = end + 2;
        }
        EXPECT_EQ(ThanksLinkData::ParseNames(text), lines) << file << ": a name is listed twice";
        for (const auto& name : lines)
            EXPECT_EQ(ThanksList::CutName(name), name) << file << ": '" << name << "' is cut";
    }
}

TEST(ThanksListNamesTest, PageSizesFollowTheTab) {
    // Tabs 8 to 10 repeat the sizes of tabs 0 to 2.
    const int expected[] = {10, 24, 48, 48, 48, 48, 48, 48, 10, 24, 48};
    for (int tab = 0; tab < 11; ++tab) EXPECT_EQ(ThanksList::PageSizeFor(tab), expected[tab]) << tab;
}

// Supplies name files of any length and reads back what the panel shows: the active slots and the
// page label.
class ThanksListTest : public testing::GameFixture {
protected:
    // An output stream creates no folders, so the one for Japanese names has to exist before Names
    // writes there.
    ThanksListTest() { testing::fs::create_directories(content_ / "Data" / "Localization" / "ja"); }
    // Writes "Name 1" to "Name count", or the Japanese form into the locale's folder. Tests call
    // it before StartEngine.
    void Names(int category, int count, const std::string& locale = "") {
        const auto folder = locale.empty() ? content_ / "Data" : content_ / "Data" / "Localization" / locale;
        std::ofstream out(folder / ("DisplayName_Cate_" + std::to_string(category) + ".txt"), std::ios::binary);
        for (int i = 1; i <= count; ++i) out << (locale.empty() ? "Name " : "名前 ") << i << "\r\n";
    }
    ThanksList& List() { return Panel<ThanksList>(); }
    // The list appears with a delay after Show, so the helper steps until it is visible.
    void Open() {
        List().Show();
        ASSERT_TRUE(StepUntil([&] { return List().Visible(); }, 1));
    }
    void Click(const char* button) { List().gameObject().Find(button)->GetComponent<engine::Button>()->Click(); }
    // Slots that the current page does not fill are inactive and left out, so the size is the
    // number of names on the page.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const auto& slot : List().displaySlots)
            if (slot && slot->gameObject().activeSelf()) out.push_back(slot->text);
        return out;
    }
    std::string Pages() { return List().text_Pages->text; }
};

TEST_F(ThanksListTest, PagesStepAndWrapAroundInEachDirection) {
    Names(1, 12);   // 10 a page: 2 pages
    Names(2, 25);   // 24 a page: 2 pages
    Names(3, 100);  // 48 a page: 3 pages
    StartEngine();
    Open();
    EXPECT_EQ(Pages(), "1/2");
    EXPECT_EQ(Shown().size(), 10u);
    List().SelectTab(1);
    EXPECT_EQ(Shown().size(), 24u);
    Click("Next");
    EXPECT_EQ(Pages(), "2/2");
    // 25 names at 24 a page leave one for the second page.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Name 25"});
    EXPECT_TRUE(List().bottomPanel->activeSelf());
    Click("Next");
    EXPECT_EQ(Pages(), "1/2") << "forward from the last page is the first";
    Click("Previous");
    EXPECT_EQ(Pages(), "2/2") << "back from the first page is the last";
    List().SelectTab(2);
    EXPECT_EQ(Pages(), "1/3");
    // From the first of three pages, index (0 + 5) mod 3 = 2 is the last. Five back gives (2 - 5)
    // mod 3 = 0, the first again, so the negative step has to wrap too.
    Click("NextFive");
    EXPECT_EQ(Pages(), "3/3") << "5 mod 3 = 2";
    Click("PreviousFive");
    EXPECT_EQ(Pages(), "1/3");
}

// Only category 2 has a file while the list opens on category 1. The label still reads one page,
// not zero, and stepping forward wraps to that same page.
TEST_F(ThanksListTest, ACategoryWithoutNamesIsOneEmptyPage) {
    Names(2, 3);
    StartEngine();
    Open();
    EXPECT_EQ(Pages(), "1/1");
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(List().bottomPanel->activeSelf());
    Click("Next");
    EXPECT_EQ(Pages(), "1/1");
}

TEST_F(ThanksListTest, TabButtonsSelectTheirCategoryAndMarkIt) {
    Names(1, 3);
    Names(2, 5);
    StartEngine();
    Open();
    Click("Tabs/Tab2");
    EXPECT_EQ(List().tabIndex, 1);
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_TRUE(Object("/UI/ModalUI/ThankList/Tabs/Tab2/Mark2").activeSelf());
    EXPECT_FALSE(Object("/UI/ModalUI/ThankList/Tabs/Tab1/Mark2").activeSelf());
    // An index outside the tabs leaves the selection as it was, whether too high or negative.
    List().SelectTab(7);  // there are three tabs
    List().SelectTab(-1);
    EXPECT_EQ(List().tabIndex, 1);
    EXPECT_TRUE(log().Contains("ThanksList: there is no tab 7"));
}

TEST_F(ThanksListTest, ButtonsWorkOnceAfterTheListIsSwitchedOffAndOn) {
    // Four full pages hold 192 names and the last holds 8.
    Names(3, 200);  // 5 pages
    StartEngine();
    Open();
    List().SelectTab(2);
    for (int round = 0; round < 2; ++round) {
        List().SetEnabled(false);
        List().SetEnabled(true);
    }
    // A lost handler would leave the label at 1/5, and a doubled one would step past page 2.
    Click("Next");
    EXPECT_EQ(Pages(), "2/5") << "each handler once: not lost, not doubled";
    Click("Close");
    EXPECT_FALSE(List().Visible());
}

TEST_F(ThanksListTest, TheNamesOfTheSelectedTextLanguageWin) {
    Names(1, 3);
    Names(1, 2, "ja");
    StartEngine();
    auto select = engine::ScriptEngine::GetService<engine::LocalizationManager>()->SelectLocaleAsync("ja");
    Step(2);
    // The Japanese file replaces the default list: two names come back, not the three of the
    // default or a mix of both.
    EXPECT_EQ(ThanksLinkData::LoadListByCate(1), (std::vector<std::string>{"名前 1", "名前 2"}));
    // A category without a list gives no value at all, which callers can tell from an empty list.
    EXPECT_FALSE(ThanksLinkData::LoadListByCate(9).has_value());
    EXPECT_FALSE(ThanksLinkData::LoadListByCate(0).has_value());
}

// The delay lies between 0.1 and 0.3 seconds after Show: the list is still hidden at the first
// check and visible at the second.
TEST_F(ThanksListTest, ShowWaitsAMomentBeforeTheListAppears) {
    StartEngine();
    List().Show();
    StepSeconds(0.1);
    EXPECT_FALSE(List().Visible());
    StepSeconds(0.2);
    EXPECT_TRUE(List().Visible());
    EXPECT_EQ(List().gameObject().Path(), "/UI/ModalUI/ThankList");
}

}  // namespace
}  // namespace veyra
