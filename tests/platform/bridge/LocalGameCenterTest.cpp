/*
 * Drives the simulated Game Center frame by frame and checks what it answers, on which frame, and
 * what it leaves on disk. Tests hand the simulator callbacks that append one line of text to a
 * shared list, run frames with Step so that waiting answers arrive, then compare the whole list,
 * so the order of answers counts as much as their content. Tests that need a special store write
 * the file before the call that reads it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/bridge/LocalGameCenter.h"
#include "platform/core/FileIO.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

using Strings = std::vector<std::string>;

class LocalGameCenterTest : public testing::WorldFixture {
protected:
    // Member initialisers run before this body, so center already exists when it is installed.
    LocalGameCenterTest() { SocialPlatform::Install(center); }

    // Every answer as text, in arrival order.
    SocialPlatform::ResultCallback Record(std::string what) {
        return [this, what = std::move(what)](bool success, std::string error) {
            answers.push_back(what + (success ? " ok" : " failed: " + error));
        };
    }
    SocialPlatform::AchievementsCallback RecordList() {
        // An achievement becomes its id and its percentage cut to a whole number, with "!" when
        // completed; a list with no entries stays just "list".
        return [this](std::vector<SocialAchievement> list) {
            std::string line = "list";
            for (const auto& a : list)
                line +=
                    " " + a.id + "=" + std::to_string(static_cast<int>(a.percentCompleted)) + (a.completed ? "!" : "");
            answers.push_back(line);
        };
    }

    std::shared_ptr<LocalGameCenter> center = std::make_shared<LocalGameCenter>(dataPath());
    Strings answers;
};

TEST_F(LocalGameCenterTest, SignInListAndReportAnswerOnALaterFrameAndPersist) {
    ASSERT_EQ(SocialPlatform::Current(), center);
    center->Authenticate(Record("auth"));
    // Sign-in takes effect inside the call; the callback is what waits for a frame.
    EXPECT_TRUE(center->IsAuthenticated());
    center->LoadAchievements(RecordList());
    center->ReportProgress("ACHIEVEMENT_7", 100.0, Record("report 7"));
    center->ReportProgress("ACHIEVEMENT_9", 40.0, Record("report 9"));
    EXPECT_TRUE(answers.empty()) << "nothing answers inside the call";
    Step();
    // The list is empty because it was asked for before the two reports, though all four answers
    // arrive on the same frame.
    EXPECT_EQ(answers, (Strings{"auth ok", "list", "report 7 ok", "report 9 ok"}));

    // Game Center keeps the best progress it was told.
    center->ReportProgress("ACHIEVEMENT_7", 10.0, Record("report 7 again"));
    Step();
    answers.clear();

    // A second simulator on the same folder plays a restart: progress comes back from disk,
    // sign-in does not.
    center = std::make_shared<LocalGameCenter>(dataPath());
    center->LoadAchievements(RecordList());
    center->Authenticate(Record("auth"));
    center->LoadAchievements(RecordList());
    Step();
    EXPECT_EQ(answers, (Strings{"list", "auth ok", "list ACHIEVEMENT_7=100! ACHIEVEMENT_9=40"}))
        << "a player not signed in sees no achievements";
}

TEST_F(LocalGameCenterTest, RefusedSignInAndFailingReportsAnswerFailure) {
    center->SetRefuseSignIn(true);
    center->Authenticate(Record("auth"));
    center->ReportProgress("ACHIEVEMENT_2", 100.0, Record("unsigned"));
    Step();
    EXPECT_FALSE(center->IsAuthenticated());

    center->SetRefuseSignIn(false);
    center->Authenticate(Record("auth"));
    center->SetFailReports(true);
    center->ReportProgress("ACHIEVEMENT_2", 100.0, Record("refused"));
    // Reports are accepted again before the frame that delivers the answer, so the refusal has to
    // be settled at the call.
    center->SetFailReports(false);
    center->ReportProgress("", 100.0, Record("no id"));
    // NaN compares false with everything, so a test for "below 0 or above 100" would let it
    // through.
    center->ReportProgress("ACHIEVEMENT_3", std::numeric_limits<double>::quiet_NaN(), Record("nan"));
    center->ReportProgress("ACHIEVEMENT_3", 101.0, Record("too much"));
    Step();
    EXPECT_EQ(
        answers,
        (Strings{"auth failed: The local player could not be authenticated",
                 "unsigned failed: The local player is not authenticated", "auth ok",
                 "refused failed: The report was refused (simulated)", "no id failed: An achievement needs an id",
                 "nan failed: Progress must be from 0 to 100", "too much failed: Progress must be from 0 to 100"}));
    EXPECT_FALSE(std::filesystem::exists(center->storePath())) << "a failed report stores nothing";
}

TEST_F(LocalGameCenterTest, ASilentGameCenterNeverCallsBackButStillTakesEffect) {
    center->SetNeverAnswer(true);
    center->Authenticate(Record("auth"));
    center->ReportProgress("ACHIEVEMENT_4", 100.0, Record("report"));
    center->LoadAchievements(RecordList());
    Step(10);
    EXPECT_TRUE(answers.empty());
    // Silenced answers are dropped, not queued, so none of them turns up when the silence is
    // lifted below.
    EXPECT_EQ(center->PendingAnswers(), 0);
    EXPECT_TRUE(center->IsAuthenticated());
    EXPECT_TRUE(FileIO::Read(center->storePath()));

    center->SetNeverAnswer(false);
    // Four frames of delay: three bring nothing, the fourth brings the list.
    center->SetAnswerDelay(AnswerDelay{4, 0});
    center->LoadAchievements(RecordList());
    Step(3);
    EXPECT_TRUE(answers.empty());
    Step();
    EXPECT_EQ(answers, Strings{"list ACHIEVEMENT_4=100!"});
}

TEST_F(LocalGameCenterTest, ADamagedStoreIsKeptAsideAndOddEntriesAreLeftOut) {
    // The first entry's percentage is text, so it is skipped and logged while its neighbour still
    // loads. That one counts as completed from its 100 percent alone.
    ASSERT_TRUE(FileIO::WriteAtomic(
        center->storePath(),
        std::string_view(
            R"({"ACHIEVEMENT_5": {"percentCompleted": "all"}, "ACHIEVEMENT_6": {"percentCompleted": 100}})")));
    center->Authenticate({});
    center->LoadAchievements(RecordList());
    Step();
    EXPECT_EQ(answers, Strings{"list ACHIEVEMENT_6=100!"});
    EXPECT_TRUE(log().Contains("achievement 'ACHIEVEMENT_5'"));

    // Replaced while the simulator is alive: the next load notices, so it reads the file again.
    ASSERT_TRUE(FileIO::WriteAtomic(center->storePath(), std::string_view("not json")));
    answers.clear();
    center->LoadAchievements(RecordList());
    Step();
    EXPECT_EQ(answers, Strings{"list"});
    EXPECT_EQ(FileIO::Read(center->storePath().string() + ".damaged"), "not json");
}

TEST_F(LocalGameCenterTest, AStoreNestedFarTooDeepIsKeptAsideAndAReportStillLands) {
    // A parser that recurses once per level could exhaust the stack on 100,000 brackets, so depth
    // has to be limited before that.
    const std::string store = R"({"ACHIEVEMENT_5":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    ASSERT_TRUE(FileIO::WriteAtomic(center->storePath(), store));
    center->Authenticate({});
    center->ReportProgress("ACHIEVEMENT_6", 100, Record("report"));
    center->LoadAchievements(RecordList());
    Step();
    EXPECT_EQ(answers, (Strings{"report ok", "list ACHIEVEMENT_6=100!"}));
    EXPECT_EQ(FileIO::Read(center->storePath().string() + ".damaged"), store);
    EXPECT_TRUE(log().Contains("nested more than 512 levels deep"));
}

TEST_F(LocalGameCenterTest, AnswersOfASimulatorThatIsGoneAreDropped) {
    center->Authenticate(Record("auth"));
    // The installed pointer and the test's own are both let go while the sign-in answer is still
    // waiting.
    SocialPlatform::Install(nullptr);
    center.reset();
    Step(2);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(log().HasErrors());
}

}  // namespace
}  // namespace engine
