/*
 * Drives a static helper that calls Java methods and turns Java's messages into C++ events, then a
 * sign-in button component built on those events. The wrapper tests swap the Java side for a
 * recorder and compare class, method and argument types. The later tests send bridge messages by
 * hand or use the fixture's simulated service, whose answers need world steps to arrive. The
 * helper's events and achievement callback are static, so a test that hooks one up unhooks it
 * before its captured locals go away.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/AndroidManager.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "saves/CloudFixture.h"
#include "saves/GoogleManager.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {
namespace {

using engine::JavaValue;
using testing::CloudFixture;

// Remembers every call that reaches the Java side.
class RecordingSide : public engine::JavaSide {
public:
    // Keeps the argument types as text, such as "(String, long, byte[], String)", and not the
    // values, so a wrong value would not show up here.
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
    };
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override {
        calls.push_back({className, method, engine::JavaSignature(args)});
        // Only this method answers with bytes, because its wrapper reads a byte array from the
        // result. The others get a default value.
        if (method == "getSaveDataByte") return std::vector<std::uint8_t>{'{', '}', '$'};
        return {};
    }
    std::vector<Call> calls;
};

// One row of the table: the wrapper to run and the Java call it must produce. The name becomes the
// test's suffix, so it has to be unique and made of letters, digits or underscores.
struct WrapperCase {
    const char* name;
    std::function<void()> call;
    const char* method;
    const char* signature;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const WrapperCase& c, std::ostream* os) { *os << c.name; }

class VellAndroidHelperWrapperTest : public CloudFixture, public ::testing::WithParamInterface<WrapperCase> {};

TEST_P(VellAndroidHelperWrapperTest, CallsTheNamedStaticMethodOfTheBridgeClassWithJavaTypes) {
    auto side = std::make_shared<RecordingSide>();
    // From here on bridge calls reach the recorder. The test keeps its own shared pointer so it
    // can read the calls afterwards.
    engine::JavaBridge::SetJavaSide(side);
    GetParam().call();
    // An assert, because the lines below index the first call. It also proves that a wrapper makes
    // one Java call and not several.
    ASSERT_EQ(side->calls.size(), 1u);
    EXPECT_EQ(side->calls[0].className, kJavaClass);
    EXPECT_EQ(side->calls[0].method, GetParam().method);
    EXPECT_EQ(side->calls[0].signature, GetParam().signature);
}

// Declared at namespace scope so that the lambdas in the table can use it without a capture.
const std::vector<std::uint8_t> kData{1, 2, 3};

// Some rows share a Java method on purpose. SaveData and SaveDataExtra both reach saveGameData,
// and only the extra long tells the two overloads apart. The two ShowUi rows are two C++ names for
// one call. In Increment the step count 3 is an int in C++ but must arrive as a String, so a
// changed conversion breaks that row.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, VellAndroidHelperWrapperTest,
    ::testing::Values(
        WrapperCase{"Login", [] { VellAndroidHelper::LoginGooglePlay(); }, "loginGooglePlay", "()"},
        WrapperCase{"LoadAchievements", [] { VellAndroidHelper::LoadAchievementsGooglePlay(); }, "loadAchievements",
                    "()"},
        WrapperCase{"Unlock", [] { VellAndroidHelper::UnlockAchievement("CgkI"); }, "unlockAchievement", "(String)"},
        WrapperCase{"Increment", [] { VellAndroidHelper::UnlockIncrementAchievement("CgkI", 3); },
                    "unlockIncrementAchievement", "(String, String)"},
        WrapperCase{"SaveData", [] { VellAndroidHelper::SaveData("Save_0", kData, "d"); }, "saveGameData",
                    "(String, byte[], String)"},
        WrapperCase{"SaveDataExtra", [] { VellAndroidHelper::SaveDataExtra("Save_0", 5, kData, "d"); }, "saveGameData",
                    "(String, long, byte[], String)"},
        WrapperCase{"ShowUi", [] { VellAndroidHelper::ShowSaveDataUiByGoogle(); }, "showSaveDataUiGoogle", "()"},
        WrapperCase{"ShowUiOtherName", [] { VellAndroidHelper::ShowGoogleSaveDataUI(); }, "showSaveDataUiGoogle", "()"},
        WrapperCase{"Load", [] { VellAndroidHelper::LoadSaveData("Save_3"); }, "loadGameData", "(String)"},
        WrapperCase{"GetBytes", [] { (void)VellAndroidHelper::GetSaveDataByte(); }, "getSaveDataByte", "()"},
        WrapperCase{"Release", [] { VellAndroidHelper::ReleaseSaveDataByte(); }, "releaseSaveDataByte", "()"}),
    [](const auto& p) { return std::string(p.param.name); });

class VellAndroidHelperTest : public CloudFixture {};

// The wrappers do not catch Java exceptions, so callers have to. GoogleManager does so for
// sign-in, as a later test shows.
TEST_F(VellAndroidHelperTest, AFailingJavaCallReachesTheCaller) {
    service().SetFailing("unlockAchievement");
    EXPECT_THROW(VellAndroidHelper::UnlockAchievement("CgkI"), engine::JavaException);
    // The class name is static state read at call time, so changing it affects the next call. Here
    // even a method without arguments throws.
    VellAndroidHelper::SetJavaClass("com.example.Missing");
    EXPECT_THROW(VellAndroidHelper::LoginGooglePlay(), engine::JavaException);
}

TEST_F(VellAndroidHelperTest, SignInResultsAreRaisedInOrderAndNonNumbersRaiseNothing) {
    std::vector<std::string> seen;
    const auto a = VellAndroidHelper::loginAction.AddListener(
        [&](bool s) { seen.push_back(std::string("action ") + (s ? "1" : "0")); });
    const auto b = VellAndroidHelper::OnLoginStatus.AddListener(
        [&](bool s) { seen.push_back(std::string("status ") + (s ? "1" : "0")); });
    // Any non-zero number counts as signed in, so "7" raises true just as "1" does. Each number
    // adds two entries, with loginAction raised before OnLoginStatus, which makes six entries for
    // three numbers. A code such as "yes" adds none and logs an error.
    for (const char* code : {"1", "0", "7", "yes", ""})
        engine::JavaBridge::SendMessage("VellAndroidHelper", "GoogleLoginResult", code);
    // Both lambdas hold a reference to the local list, so they must be gone from the static events
    // before the test returns.
    VellAndroidHelper::loginAction.RemoveListener(a);
    VellAndroidHelper::OnLoginStatus.RemoveListener(b);
    EXPECT_EQ(seen, (std::vector<std::string>{"action 1", "status 1", "action 0", "status 0", "action 1", "status 1"}));
    EXPECT_EQ(log().Messages(engine::LogLevel::Error).size(), 2u);
}

TEST_F(VellAndroidHelperTest, AchievementListsKeepTheirOrderAndAFailureGivesNull) {
    std::vector<std::vector<VellAchievementEntity>> lists;
    int failures = 0;
    // A single assignable callback, not a listener list: setting it replaces the previous one. A
    // null list means failure, while an empty list would still count as a success.
    VellAndroidHelper::loadAchievementAction() = [&](const std::vector<VellAchievementEntity>* list) {
        if (list)
            lists.push_back(*list);
        else
            ++failures;
    };
    // Records are separated by semicolons. The one at the end adds no third record, and the order
    // B, A is kept rather than sorted.
    engine::JavaBridge::SendMessage(
        "VellAndroidHelper", "LoadAchievementSuccess",
        R"({"achievementId":"B","achievementState":0};{"achievementId":"A","achievementState":1};)");
    // The second piece is not JSON and is dropped without losing the first. Record C has no state,
    // so it keeps the default of -1, which differs from the real states 0 and 1.
    engine::JavaBridge::SendMessage("VellAndroidHelper", "LoadAchievementSuccess", R"({"achievementId":"C"};not json)");
    // The text of a failure message is ignored; its arrival alone produces the null list.
    engine::JavaBridge::SendMessage("VellAndroidHelper", "LoadAchievementFail", "anything");
    VellAndroidHelper::loadAchievementAction() = nullptr;

    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists[0].size(), 2u);
    EXPECT_EQ(lists[0][0].achievementId, "B");
    EXPECT_EQ(lists[0][0].achievementState, 0);
    EXPECT_EQ(lists[0][1].achievementId, "A");
    EXPECT_EQ(lists[0][1].achievementState, 1);
    ASSERT_EQ(lists[1].size(), 1u);
    EXPECT_EQ(lists[1][0].achievementState, -1);
    EXPECT_EQ(failures, 1);
}

TEST_F(VellAndroidHelperTest, CloudAnswersBecomeRecordsOrNull) {
    std::vector<std::string> seen;
    // The bytes are copied into a string during the call. A null pointer stands for a save that
    // does not exist.
    const auto h = VellAndroidHelper::OnLoaded.AddListener([&](const std::vector<std::uint8_t>* bytes) {
        seen.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : "null");
    });
    WriteCloud("Save_4", "{}$");
    VellAndroidHelper::LoadSaveData("Save_4");
    VellAndroidHelper::LoadSaveData("Save_5");
    // Loading only sends the request. Both answers arrive during later steps, in the order of the
    // requests.
    StepUntil([&] { return seen.size() == 2; }, 1);
    VellAndroidHelper::OnLoaded.RemoveListener(h);
    EXPECT_EQ(seen, (std::vector<std::string>{"{}$", "null"}));
    // The lines are matched exactly, so the second one also checks the byte count: "{}$" has 3
    // bytes.
    for (const char* line : {"Orvo调用Google Play存档，读取存档-有数据", "Orvo->获取云存档数据:3",
                             "Orvo调用 Google Play 存档，数据转换：", "Orvo调用Google Play存档，读取存档-无数据"})
        EXPECT_TRUE(log().ContainsExact(line)) << line;
}

TEST_F(VellAndroidHelperTest, FailedUploadsAreLoggedAndTheBackKeyIsPassedOn) {
    int backs = 0;
    const auto h = VellAndroidHelper::OnBackPressed.AddListener([&] { ++backs; });
    // Signed out, the upload fails later through a message and not by an exception, so the log is
    // where the failure can be seen.
    service().SetSignedIn(false);
    VellAndroidHelper::SaveDataExtra("Save_0", 1, {'$'}, "d");
    service().PressBack();
    Step(2);
    VellAndroidHelper::OnBackPressed.RemoveListener(h);
    EXPECT_TRUE(log().ContainsExact("Orvo调用Google Play存档，存储失败"));
    EXPECT_TRUE(log().ContainsExact("Orvo OnAndroidBack"));
    EXPECT_EQ(backs, 1);
}

// --- the sign-in button -------------------------------------------------------------------------------

class GoogleManagerTest : public CloudFixture {
protected:
    // Builds the button pair and the manager under one root. The guard holds activation back until
    // the function returns, when both button fields are set; a manager waking earlier would find
    // them null. Platform, sign-in flag and service state must be set before this call, since the
    // tests check visibility right after it without a step.
    GoogleManager& MakeManager() {
        auto& root = world().CreateObject("Login");
        auto& signIn = world().CreateObject("SignIn", &root).AddComponent<engine::Button>();
        auto& save = world().CreateObject("Save", &root).AddComponent<engine::Button>();
        engine::World::ActivationGuard guard(world());
        auto& manager = root.AddComponent<GoogleManager>();
        manager.button = &signIn;
        manager.button_Save = &save;
        signIn_ = &signIn;
        save_ = &save;
        return manager;
    }
    [[nodiscard]] bool SignInShown() const { return signIn_->gameObject().activeSelf(); }
    [[nodiscard]] bool SaveShown() const { return save_->gameObject().activeSelf(); }
    void Click() { signIn_->onClick.Invoke(); }

    // Not owned, and null until MakeManager runs, so the helpers above may be used only after it.
    engine::Button* signIn_ = nullptr;
    engine::Button* save_ = nullptr;
};

TEST_F(GoogleManagerTest, TheButtonSignsInAgainstTheGameServiceAndThenHides) {
    service().SetSignedIn(false);
    MakeManager();
    EXPECT_TRUE(SignInShown());
    EXPECT_FALSE(SaveShown());
    // The click only starts the sign-in. The button hides when the result arrives, within the two
    // steps that follow.
    Click();
    Step(2);
    EXPECT_TRUE(service().signedIn());
    EXPECT_FALSE(SignInShown());
    EXPECT_TRUE(log().ContainsExact("Clicked"));
    EXPECT_TRUE(log().ContainsExact("GooglePlay"));
    EXPECT_TRUE(log().ContainsExact("statusTrue"));
}

TEST_F(GoogleManagerTest, ARefusedSignInLeavesTheButtonForAnotherTry) {
    service().SetSignedIn(false);
    service().SetRefuseSignIn(true);
    MakeManager();
    Click();
    Step(2);
    EXPECT_TRUE(SignInShown());
    EXPECT_TRUE(log().ContainsExact("statusFalse"));
    // Covers the other way to fail: the Java call itself throws. The manager catches and logs it
    // at once, so no step is needed before the checks.
    service().SetFailing("loginGooglePlay");
    Click();
    EXPECT_TRUE(SignInShown());
    EXPECT_TRUE(log().Contains("sign-in could not be started"));
}

TEST_F(GoogleManagerTest, APlayerAlreadySignedInNeverSeesTheButton) {
    // Set before the manager exists, because it reads this flag while it starts up.
    AndroidManager::GoogleLoginStatus() = true;
    MakeManager();
    EXPECT_FALSE(SignInShown());
}

TEST_F(GoogleManagerTest, OffAndroidBothButtonsStayHiddenAndNothingIsJoined) {
    world().application().SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    MakeManager();
    EXPECT_FALSE(SignInShown());
    EXPECT_FALSE(SaveShown());
    // Hiding is not enough: off Android the manager must not subscribe at all, neither to the
    // click nor to the static event.
    EXPECT_EQ(signIn_->onClick.listenerCount(), 0u);
    EXPECT_EQ(VellAndroidHelper::OnLoginStatus.listenerCount(), 0u);
}

TEST_F(GoogleManagerTest, ADestroyedManagerLeavesTheNotifications) {
    GoogleManager& manager = MakeManager();
    // Proves that the manager had subscribed, or the zero below would mean nothing.
    ASSERT_EQ(VellAndroidHelper::OnLoginStatus.listenerCount(), 1u);
    // Destroys the component only. The sign-in button's object lives on, so its listener count can
    // still be read after the step.
    world().Destroy(manager);
    Step();
    EXPECT_EQ(VellAndroidHelper::OnLoginStatus.listenerCount(), 0u);
    EXPECT_EQ(signIn_->onClick.listenerCount(), 0u);
}

}  // namespace
}  // namespace veyra
