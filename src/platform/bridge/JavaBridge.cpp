#include "platform/bridge/JavaBridge.h"

#include <exception>

#include "platform/bridge/IMessageReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldContext.h"

namespace engine {

const char* JavaTypeName(const JavaValue& value) {
    switch (value.index()) {
        case 1: return "String";
        case 2: return "long";
        case 3: return "byte[]";
        default: return "null";
    }
}

std::string JavaSignature(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        out += JavaTypeName(args[i]);
    }
    return out + ")";
}

namespace {

// The running world's: the Java side a world's boot installs ends with the world.
std::shared_ptr<JavaSide>& InstalledSide() { return WorldStatic<JavaBridge, std::shared_ptr<JavaSide>>(); }

}  // namespace

void JavaBridge::SetJavaSide(std::shared_ptr<JavaSide> side) { InstalledSide() = std::move(side); }
void JavaBridge::ClearJavaSide() { InstalledSide().reset(); }
std::shared_ptr<JavaSide> JavaBridge::GetJavaSide() { return InstalledSide(); }

JavaValue JavaBridge::CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) {
    // Held for the length of the call: the Java side may be replaced by whatever the call runs.
    const std::shared_ptr<JavaSide> side = InstalledSide();
    const std::string what = className + "." + method + JavaSignature(args);
    // Exception boundary: a failed call into Java is raised to the caller as a JavaException, as a
    // Java exception reaches the caller of a real bridge (docs/engine.md, "Reporting a failure").
    if (!side) throw JavaException("no Java side is installed: cannot call " + what);
    try {
        return side->CallStatic(className, method, args);
    } catch (const JavaException&) {
        throw;
    } catch (const std::exception& e) {
        throw JavaException(what + " failed: " + e.what());
    } catch (...) {
        throw JavaException(what + " failed");
    }
}

bool JavaBridge::SendMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
    const std::string what = objectName + "." + method;
    World* world = World::Current();
    if (!world) {
        Log::Warning("SendMessage " + what + ": no world to deliver it to");
        return false;
    }
    // The phone's engine looks the object up among active objects only.
    GameObject* object = world->Find(objectName);
    if (!object || object->IsDestroyPending()) {
        Log::Warning("SendMessage " + what + ": object '" + objectName + "' not found");
        return false;
    }
    if (!object->activeInHierarchy()) {
        Log::Warning("SendMessage " + what + ": object '" + objectName + "' is not active");
        return false;
    }
    bool handled = false;
    // A receiver may add or remove components; walk the ones there when the message arrived.
    // Exception boundary: a receiver that throws (a result code that is not a number, say) fails
    // its own message only, and it is logged (docs/engine.md, "Reporting a failure").
    for (IMessageReceiver* receiver : object->GetComponents<IMessageReceiver>()) {
        try {
            handled = receiver->ReceiveMessage(method, argument) || handled;
        } catch (const std::exception& e) {
            handled = true;
            Log::Error("SendMessage " + what + " failed: " + e.what());
        } catch (...) {
            handled = true;
            Log::Error("SendMessage " + what + " failed");
        }
    }
    if (!handled)
        Log::Warning("SendMessage " + what + ": no component of '" + objectName + "' has a method '" + method + "'");
    return handled;
}

}  // namespace engine
