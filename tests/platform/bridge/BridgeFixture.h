#pragma once
// A world with the game's callback object on it and a local game service installed as the Java
// side. The callback object records every message it gets as "Method argument", so a test asserts
// what arrived, and when, in one comparison.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/IMessageReceiver.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Component.h"
#include "support/WorldFixture.h"

namespace engine::testing {

inline constexpr const char* kBridgeClass = "com.vell.veyra.VellSdkBridge";

class RecordingReceiver : public Component, public IMessageReceiver {
public:
    bool ReceiveMessage(const std::string& method, const std::string& argument) override {
        if (!handles.empty() && std::find(handles.begin(), handles.end(), method) == handles.end()) return false;
        received.push_back(argument.empty() ? method : method + " " + argument);
        if (onMessage) onMessage(method, argument);
        return true;
    }
    std::vector<std::string> received;
    std::vector<std::string> handles;  // empty: every method
    std::function<void(const std::string&, const std::string&)> onMessage;
};

class BridgeFixture : public WorldFixture {
protected:
    BridgeFixture();
    ~BridgeFixture() override;

    // A fresh service on the fixture's data folder, installed as the Java side.
    std::shared_ptr<LocalGameService> Install(GameServiceState state = GameServiceState::SignedIn,
                                              std::vector<std::string> achievementIds = {});
    JavaValue Call(const std::string& method, std::vector<JavaValue> args = {});
    // Messages received since the last call, then forgets them.
    std::vector<std::string> Take();

    std::shared_ptr<LocalGameService> service;
    RecordingReceiver* helper = nullptr;
};

std::vector<std::uint8_t> Bytes(std::string_view text);

}  // namespace engine::testing
