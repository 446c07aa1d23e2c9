/*
 * Checks both directions of the bridge between the game and its Java side. Calls go through
 * JavaBridge to the installed side, which is either the fixture's local service or a small echo
 * that shows what was passed, and failures must come back as a JavaException. Messages go the
 * other way, to the components of a named object, where a failed delivery leaves a line in the log
 * and does not throw. Receivers record what they get, so the tests compare whole lists.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "BridgeFixture.h"

namespace engine {
namespace {

using testing::BridgeFixture;
using testing::RecordingReceiver;

class JavaBridgeTest : public BridgeFixture {};

// A Java side of the test's own, to see exactly what the transport passes and what it does with
// failures that are not JavaExceptions.
class EchoSide : public JavaSide {
public:
    // The call is recorded before it can throw, and the last argument comes back as the result, or
    // an empty value if there is none. The method name explode stands for a side that fails with
    // an ordinary C++ exception.
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override {
        seen = className + "." + method + JavaSignature(args);
        if (method == "explode") throw std::out_of_range("index 3");
        return args.empty() ? JavaValue{} : args.back();
    }
    std::string seen;
};

TEST_F(JavaBridgeTest, CallsReachTheInstalledSideWithTheirArgumentsAndResult) {
    auto echo = std::make_shared<EchoSide>();
    JavaBridge::SetJavaSide(echo);
    // Three argument types in one call show up in the signature as String, long and byte[], and
    // the bytes return unchanged as the last argument.
    const JavaValue result =
        JavaBridge::CallStatic("a.B", "m", {std::string("x"), std::int64_t{7}, testing::Bytes("z")});
    EXPECT_EQ(echo->seen, "a.B.m(String, long, byte[])");
    EXPECT_EQ(result, JavaValue{testing::Bytes("z")});

    // The side throws std::out_of_range, but the caller has to deal with one exception type only:
    // the transport wraps it and puts the class, method and signature before the original text.
    try {
        (void)JavaBridge::CallStatic("a.B", "explode", {});
        FAIL() << "a failing Java side must reach the caller";
    } catch (const JavaException& e) {
        EXPECT_STREQ(e.what(), "a.B.explode() failed: index 3");
    }
}

TEST_F(JavaBridgeTest, EveryWayACallCanGoWrongThrowsAJavaException) {
    struct Case {
        const char* what;
        std::string className;
        std::string method;
        std::vector<JavaValue> args;
        std::string message;
    };
    // Each message is only a part of the full text, looked up with find. Argument types belong to
    // the match, so a known name with a long in place of its own arguments is reported as a
    // missing method, and an empty value appears in the signature as null.
    const std::vector<Case> cases = {
        {"unknown class", "com.other.Bridge", "loginGooglePlay", {}, "ClassNotFoundException: com.other.Bridge"},
        {"unknown method", testing::kBridgeClass, "loginFacebook", {}, "no static method loginFacebook()"},
        {"wrong types",
         testing::kBridgeClass,
         "loadGameData",
         {std::int64_t{0}},
         "no static method loadGameData(long)"},
        {"too few", testing::kBridgeClass, "saveGameData", {std::string("Save_0")}, "saveGameData(String)"},
        {"null for String", testing::kBridgeClass, "unlockAchievement", {JavaValue{}}, "unlockAchievement(null)"},
    };
    for (const auto& c : cases) {
        try {
            (void)JavaBridge::CallStatic(c.className, c.method, c.args);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const JavaException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Frames have to pass before the check, so that an answer sent later than the call itself
    // would be seen as well.
    Step(2);
    EXPECT_TRUE(Take().empty()) << "a refused call answers nothing";

    // With no side installed a call must throw too, even for a method that the service has.
    JavaBridge::ClearJavaSide();
    EXPECT_THROW((void)Call("loginGooglePlay"), JavaException);
}

TEST_F(JavaBridgeTest, MessagesReachReceiversByNameOrPath) {
    GameObject& root = world().CreateObject("Canvas");
    GameObject& child = world().CreateObject("Panel", &root);
    auto& first = child.AddComponent<RecordingReceiver>();
    auto& second = child.AddComponent<RecordingReceiver>();
    // This receiver refuses every method but Other, so OnAndroidBack counts as delivered through
    // the first receiver alone, while Other must reach both and not stop at the first that accepts
    // it.
    second.handles = {"Other"};

    EXPECT_TRUE(JavaBridge::SendMessage("VellAndroidHelper", "GoogleLoginResult", "1"));
    EXPECT_TRUE(JavaBridge::SendMessage("/Canvas/Panel", "OnAndroidBack", ""));
    EXPECT_TRUE(JavaBridge::SendMessage("Canvas/Panel", "Other", "x"));
    EXPECT_EQ(Take(), std::vector<std::string>{"GoogleLoginResult 1"});
    // A message with an empty argument is recorded as the bare method name, without a trailing
    // space.
    EXPECT_EQ(first.received, (std::vector<std::string>{"OnAndroidBack", "Other x"}));
    EXPECT_EQ(second.received, std::vector<std::string>{"Other x"});
    EXPECT_TRUE(log().Messages(LogLevel::Warning).empty());
}

TEST_F(JavaBridgeTest, UndeliverableMessagesOnlyWarn) {
    world().CreateObject("Plain");
    world().CreateObject("Sleeping").AddComponent<RecordingReceiver>();
    world().Find("Sleeping")->SetActive(false);
    // With this list the helper answers false to NoSuchCallback. An object whose receivers all
    // refuse gets the same warning as Plain, which has no receiver at all.
    helper->handles = {"GoogleLoginResult"};

    EXPECT_FALSE(JavaBridge::SendMessage("Nowhere", "GoogleLoginResult", "1"));
    EXPECT_FALSE(JavaBridge::SendMessage("Plain", "GoogleLoginResult", "1"));
    EXPECT_FALSE(JavaBridge::SendMessage("Sleeping", "GoogleLoginResult", "1"));
    EXPECT_FALSE(JavaBridge::SendMessage("VellAndroidHelper", "NoSuchCallback", "1"));
    EXPECT_EQ(log().Messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "SendMessage Nowhere.GoogleLoginResult: object 'Nowhere' not found",
                  "SendMessage Plain.GoogleLoginResult: no component of 'Plain' has a method 'GoogleLoginResult'",
                  "SendMessage Sleeping.GoogleLoginResult: object 'Sleeping' is not active",
                  "SendMessage VellAndroidHelper.NoSuchCallback: no component of 'VellAndroidHelper' has a method "
                  "'NoSuchCallback'",
              }));
    EXPECT_FALSE(log().HasErrors());
    EXPECT_TRUE(helper->received.empty());
}

TEST_F(JavaBridgeTest, AReceiverThatThrowsIsLoggedAndTheOthersStillHearIt) {
    // A receiver's own failure, with a text of its own: a standard library's wording (std::stoi's
    // is "stoi" in one and something else in another) is not what this checks.
    helper->onMessage = [](const std::string&, const std::string& argument) {
        // The receiver records the message before it runs this, so the failure comes in the middle
        // of a delivery.
        if (argument == "yes") throw std::invalid_argument("a result code that is not a number");
    };
    auto& second = world().Find("VellAndroidHelper")->AddComponent<RecordingReceiver>();
    // The result is still true, because the second receiver accepted the message after the first
    // had thrown.
    EXPECT_TRUE(JavaBridge::SendMessage("VellAndroidHelper", "GoogleLoginResult", "yes"));
    EXPECT_EQ(second.received, std::vector<std::string>{"GoogleLoginResult yes"});
    EXPECT_EQ(log().Messages(LogLevel::Error),
              std::vector<std::string>{
                  "SendMessage VellAndroidHelper.GoogleLoginResult failed: a result code that is not a number"});
}

}  // namespace
}  // namespace engine
