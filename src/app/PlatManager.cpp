/*
 * Builds the platform objects and switches on the one that matches the platform.
 * CreatePlatformObjects hangs an iOS and an Android child, both off, under a root with a
 * PlatManager. That component's Awake settles the type, and its Start calls ActivePlat, which
 * activates at most one child.
 */
#include "app/PlatManager.h"

#include "app/AndroidManager.h"
#include "app/DontDestroyOnLoad.h"
#include "app/VellIOSHelper.h"
#include "platform/core/World.h"
#include "progress/AndroidAchievement.h"
#include "progress/GameCenterIOSAchievement.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

PlatType PlatTypeOf(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::Android: return PlatType::Android;
        case engine::RuntimePlatform::IPhonePlayer: return PlatType::iOS;
        default: return PlatType::Editor;
    }
}

void PlatManager::Awake() {
    if (!platTypeGiven_) platType_ = PlatTypeOf(world().application().platform());
}

void PlatManager::ActivePlat() {
    engine::GameObject* target = nullptr;
    if (platType_ == PlatType::Android)
        target = androidPlat.get();
    else if (platType_ == PlatType::iOS)
        target = iosPlat.get();
    // Null for Editor or an unset reference, and then nothing changes. The other object is not
    // switched off here, so both must start inactive.
    if (target) target->SetActive(true);
}

engine::GameObject& CreatePlatformObjects(engine::World& world, const std::string& callbackObject) {
    engine::GameObject& helper = world.CreateObject(callbackObject);
    helper.AddComponent<VellAndroidHelper>();
    helper.AddComponent<DontDestroyOnLoad>();

    engine::GameObject& root = world.CreateObject("Platform");
    engine::GameObject& ios = world.CreateObject("iOS", &root);
    engine::GameObject& android = world.CreateObject("Android", &root);
    ios.SetActive(false);
    android.SetActive(false);
    ios.AddComponent<VellIOSHelper>();
    ios.AddComponent<GameCenterIOSAchievement>();
    android.AddComponent<AndroidManager>();
    android.AddComponent<AndroidAchievement>();
    auto& manager = root.AddComponent<PlatManager>();
    // Start reads these references a frame later, so setting them after AddComponent is in time;
    // Awake does not use them.
    manager.iosPlat = &ios;
    manager.androidPlat = &android;
    root.AddComponent<DontDestroyOnLoad>();
    return root;
}

}  // namespace veyra
