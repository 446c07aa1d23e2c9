#pragma once
// The transport of the Java bridge, both ways, as the phone's engine offers it.
//
//   CallStatic   game -> Java: calls a static method of a named Java class on the installed Java
//                side, at once, and returns its result. Every failure reaches the caller as a
//                JavaException; nothing is logged here.
//   SendMessage  Java -> game: delivers a message to the scene object of that name (a root name or
//                a "/"-separated path) in the current world, at once, by calling ReceiveMessage on
//                each of its IMessageReceiver components. A missing or inactive object, or a method
//                no component handles, is a warning and nothing more, as on the phone. A receiver
//                that throws is logged as an error and the others still get the message.
//
// Java sides answer on a later frame by calling SendMessage from a frame wait, never from inside
// CallStatic. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/JavaSide.h"
#include "platform/bridge/JavaValue.h"

namespace engine {

class JavaBridge {
public:
    JavaBridge() = delete;

    static JavaValue CallStatic(const std::string& className, const std::string& method,
                                const std::vector<JavaValue>& args);

    // The installed Java side is the current world's: it ends with the world that installed it.
    static void SetJavaSide(std::shared_ptr<JavaSide> side);
    static void ClearJavaSide();
    [[nodiscard]] static std::shared_ptr<JavaSide> GetJavaSide();

    // Returns whether some component handled the message.
    static bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);
};

}  // namespace engine
