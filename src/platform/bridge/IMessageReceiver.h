#pragma once
// A component that takes messages from the Java side. JavaBridge::SendMessage calls ReceiveMessage
// on every such component of the addressed object, on the main thread, during the frame in which
// the message is delivered.

#include <string>

namespace engine {

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // True when the component has a method of that name and ran it. `argument` is the one text
    // argument the Java side sent ("" for methods without one).
    virtual bool ReceiveMessage(const std::string& method, const std::string& argument) = 0;

protected:
    IMessageReceiver() = default;
    IMessageReceiver(const IMessageReceiver&) = default;
    IMessageReceiver& operator=(const IMessageReceiver&) = default;
};

}  // namespace engine
