#pragma once
// What stands on the far side of the Java bridge: the phone's Java classes. On a phone that is the
// game-service class shipped with the app; on this machine it is LocalGameService, or a test's own
// double. Called on the main thread, inside JavaBridge::CallStatic; whatever it answers later comes
// back through JavaBridge::SendMessage, never from inside the call.

#include <string>
#include <vector>

#include "platform/bridge/JavaValue.h"

namespace engine {

class JavaSide {
public:
    virtual ~JavaSide() = default;
    JavaSide() = default;
    JavaSide(const JavaSide&) = delete;
    JavaSide& operator=(const JavaSide&) = delete;

    // Throws JavaException for an unknown class or method, wrong argument types, or a failure.
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
};

}  // namespace engine
