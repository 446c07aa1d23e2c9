// What the Java side sends back: every callback of the bridge with any argument, and the local
// game service's achievement store as any text. Nothing crashes; a result code that is not a
// decimal integer fails the callback with an invalid_argument, and nothing else escapes.

#include <cstdint>
#include <stdexcept>

#include "FuzzSupport.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/FileIO.h"
#include "platform/core/World.h"
#include "saves/VellAndroidHelper.h"

namespace {

constexpr const char* kClass = "com.vell.fuzz.VellSdkBridge";

struct Bed {
    double now = 0;
    engine::World world{engine::WorldOptions{.dataPath = "", .realClock = [this] { return now; }}};
    veyra::VellAndroidHelper* helper = nullptr;
    std::shared_ptr<engine::LocalGameService> service;

    Bed() {
        helper = &world.CreateObject("VellAndroidHelper").AddComponent<veyra::VellAndroidHelper>();
        veyra::VellAndroidHelper::SetJavaClass(kClass);
        service = std::make_shared<engine::LocalGameService>(kClass, fuzz::Scratch(), "VellAndroidHelper",
                                                             engine::GameServiceState::SignedIn);
        engine::JavaBridge::SetJavaSide(service);
        veyra::VellAndroidHelper::loadAchievementAction() = [](const std::vector<veyra::VellAchievementEntity>*) {};
    }
    void Step() {
        now += 1.0 / 60;
        world.Tick(1.0 / 60);
    }
};

constexpr const char* kMethods[] = {"GoogleLoginResult", "LoadAchievementSuccess", "LoadAchievementFail",
                                    "SaveDataResult",    "LoadSaveDataResult",     "SaveDataUiShowResult",
                                    "OnAndroidBack"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static Bed bed;
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    const std::string argument(fuzz::Text(data + 1, size - 1));
    if (pick < 0x80) {
        const char* method = kMethods[pick % std::size(kMethods)];
        try {
            (void)bed.helper->ReceiveMessage(method, argument);
        } catch (const std::invalid_argument&) {
            // A result code that is not a number: the documented failure.
        }
        (void)veyra::VellAndroidHelper::ParseAchievements(argument);
    } else {
        // The service's own store, read on a query and rewritten on an unlock.
        if (!engine::FileIO::WriteAtomic(bed.service->cloudPath() / "achievements.json", argument))
            fuzz::Broken("cannot write the store");
        (void)bed.service->CallStatic(kClass, "loadAchievements", {});
        (void)bed.service->CallStatic(kClass, "unlockAchievement", {std::string("CgkIfuzz")});
        (void)bed.service->CallStatic(kClass, "unlockIncrementAchievement",
                                      {std::string("CgkIfuzz2"), std::string("3")});
    }
    bed.Step();
    return 0;
}
