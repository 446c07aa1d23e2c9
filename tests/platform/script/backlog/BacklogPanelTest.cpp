/*
 * Drives the backlog panel through a started fixture and checks both what it stores and the entry
 * views it shows. Line builds the input, AddMessage, AddChoice and LoadMessages feed the panel,
 * and Views gathers the entry components under its container. Scenes are written before Start and
 * backlog() is used only after it. Removed views stay until the frame ends, so a view count taken
 * after a removal needs a Step first, while messages() can be read at once.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/script/backlog/BacklogMessageUI.h"
#include "platform/script/printers/PrinterFixture.h"
#include "platform/ui/Text.h"

namespace engine::testing {
namespace {

// The game's choice label, in the shape it will take: a word on the plate for choice entries.
class LabelledEntry : public BacklogMessageUI {
protected:
    void SetChoiceAuthor() override { ShowAuthorName("Choice"); }
};

class BacklogPanelTest : public PrinterFixture {
protected:
    BacklogPanelTest() {
        // The fixture is constructed anew for each test but the component registry is shared by
        // the whole process, so a function-local static keeps the registration to a single run.
        static const bool registered = [] {
            ComponentRegistry::Shared().Register<LabelledEntry>("LabelledEntry").Inherit<BacklogMessageUI>();
            return true;
        }();
        (void)registered;
    }
    static PrintedMessage Line(std::string author, std::string text) {
        PrintedMessage message;
        // The id is copied from author before the name moves out of it; in the other order the id
        // would be read from a moved-from string.
        message.authorId = author;
        message.authorName = std::move(author);
        message.text = std::move(text);
        return message;
    }
    std::vector<BacklogMessageUI*> Views() {
        return backlog()->messagesContainer->GetComponentsInChildren<BacklogMessageUI>();
    }
};

TEST_F(BacklogPanelTest, EachEntryGetsAViewWhoseLabelHookSeesChoices) {
    WriteScene("Backlog/Entry", EntryScene("LabelledEntry"));
    Start();
    backlog()->AddMessage(Line("Kai", "Come inside."));
    backlog()->AddMessage(Line("", "The rain kept on."));
    backlog()->AddChoice({{"Stay", true}});
    const auto views = Views();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0]->messageText->text, "Come inside.");
    EXPECT_EQ(views[0]->authorText->text, "Kai");
    EXPECT_TRUE(views[0]->authorPanel->activeSelf());
    EXPECT_FALSE(views[1]->authorPanel->activeSelf()) << "no name, no plate";
    EXPECT_TRUE(views[2]->IsChoice());
    EXPECT_EQ(views[2]->authorText->text, "Choice");
    backlog()->AddChoice({});
    EXPECT_EQ(backlog()->messages().size(), 3u) << "an empty choice list adds nothing";
}

TEST_F(BacklogPanelTest, TheOldestEntriesGoPastTheLimit) {
    Start();
    backlog()->maxMessages = 2;
    // With a limit of 2, adding "three" pushes out "one", so "two" becomes the front message.
    for (const char* text : {"one", "two", "three"}) backlog()->AddMessage(Line("Kai", text));
    ASSERT_EQ(backlog()->messages().size(), 2u);
    EXPECT_EQ(backlog()->messages().front().text, "two");
    Step();  // views are freed at the end of the frame
    ASSERT_EQ(Views().size(), 2u);
    EXPECT_EQ(Views().front()->messageText->text, "two");
    backlog()->Clear();
    Step();
    EXPECT_TRUE(Views().empty());
}

TEST_F(BacklogPanelTest, SavedEntriesThatDoNotReadAreLeftOutWithAWarning) {
    Start();
    using J = StateMap::Json;
    J record = J::array();
    record.push_back({{"Choice", false},
                      {"author", "Kai"},
                      {"text", "kept"},
                      {"rollbackSpot", {{"scriptName", "A"}, {"lineIndex", 4}}}});
    // This record fails because its flag is a string, and the bare 42 below is no record at all.
    // Those are the 2 in the warning, which gives the reason for the first one only. The good
    // record after them must still load.
    record.push_back({{"Choice", "yes"}, {"text", "bad flag"}});
    record.push_back(42);
    record.push_back({{"text", "also kept"}, {"voiceClips", {"v1"}}});
    backlog()->LoadMessages(record);
    ASSERT_EQ(backlog()->messages().size(), 2u);
    EXPECT_EQ(backlog()->messages()[0].rollbackSpot, (PlaybackSpot{"A", 4, 0}));
    EXPECT_EQ(backlog()->messages()[1].voiceClips, std::vector<std::string>{"v1"});
    EXPECT_TRUE(log().Contains(
        "Backlog: left out 2 saved entries that could not be read (the first: Choice is not true or false)"));

    backlog()->LoadMessages(J("not a list"));
    EXPECT_TRUE(backlog()->messages().empty());
    EXPECT_TRUE(log().Contains("Backlog: the saved entries are not a list"));

    backlog()->AddMessage(Line("Kai", "round trip"));
    const auto saved = backlog()->SaveMessages();
    // The saved copy is taken before the clear, so the message found afterwards can only have come
    // from it.
    backlog()->Clear();
    backlog()->LoadMessages(saved);
    ASSERT_EQ(backlog()->messages().size(), 1u);
    EXPECT_EQ(backlog()->messages()[0].text, "round trip");
}

}  // namespace
}  // namespace engine::testing
