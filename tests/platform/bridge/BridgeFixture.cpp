/*
 * Sets up both ends of the bridge: an object that records messages to the game, and a local
 * service that takes the calls to Java.
 */
#include "BridgeFixture.h"

namespace engine::testing {

BridgeFixture::BridgeFixture() {
    helper = &world().CreateObject("VellAndroidHelper").AddComponent<RecordingReceiver>();
    service = Install();
}

BridgeFixture::~BridgeFixture() = default;

std::shared_ptr<LocalGameService> BridgeFixture::Install(GameServiceState state,
                                                         std::vector<std::string> achievementIds) {
    GameServiceSettings settings;
    settings.javaBridgeClass = kBridgeClass;
    settings.achievementIds = std::move(achievementIds);
    auto made = std::make_shared<LocalGameService>(settings, dataPath(), state);
    // Replaces the side installed before. The service member keeps the constructor's instance, so
    // a test that installs another must use the returned pointer.
    JavaBridge::SetJavaSide(made);
    return made;
}

JavaValue BridgeFixture::Call(const std::string& method, std::vector<JavaValue> args) {
    return JavaBridge::CallStatic(kBridgeClass, method, args);
}

std::vector<std::string> BridgeFixture::Take() {
    std::vector<std::string> out;
    out.swap(helper->received);
    return out;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace engine::testing
