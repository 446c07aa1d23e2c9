/*
 * Runs the camera service through the script engine's life: the fixture writes a configuration and
 * registers a factory, Initialize steps the world until the engine is ready, and the tests then
 * look for the camera by path and by component. The engine is reached through static calls, so
 * whatever a test sets up has to be taken down before the next one. The last test needs no world
 * and checks the bloom lookup of a profile by itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/camera/PostProcessVolume.h"
#include "platform/ui/Camera.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class CameraManagerTest : public testing::WorldFixture {
protected:
    CameraManagerTest() {
        content = dataPath() / "content";
        std::filesystem::create_directories(content);
        std::ofstream(content / "game.json") << R"({"camera": {"orthographicSize": 5.4}})";
        // Has to be registered before InitializeAsync, which is why it sits in the constructor.
        // The engine holds it beyond this fixture's life unless the destructor clears it.
        ScriptEngine::AddServiceFactory([](World& world, const EngineConfiguration& config) {
            return std::make_unique<CameraManager>(world, config);
        });
    }
    ~CameraManagerTest() override {
        // A derived destructor runs before its base's, so the engine is destroyed while the
        // fixture's world still exists.
        ScriptEngine::Destroy();
        ScriptEngine::ClearExtraServiceFactories();
    }
    void Initialize() {
        auto task = ScriptEngine::InitializeAsync(world(), content.string());
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
        ASSERT_TRUE(ScriptEngine::Initialized());
    }
    int CamerasAtTheRoot() {
        int n = 0;
        // Counts root objects that have a camera; cameras on child objects are not counted.
        for (GameObject* root : world().roots()) n += root->GetComponent<Camera>() ? 1 : 0;
        return n;
    }
    std::filesystem::path content;
};

TEST_F(CameraManagerTest, TheUiCameraLivesFromInitialisationToDestroy) {
    Initialize();
    auto* cameras = ScriptEngine::GetService<CameraManager>();
    ASSERT_NE(cameras, nullptr);
    Camera* camera = cameras->UICamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f);
    EXPECT_EQ(world().Find("/UICamera"), &camera->gameObject());

    PostProcessVolume* volume = cameras->Volume();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume, camera->GetComponent<PostProcessVolume>()) << "found on the UI camera, as effects look for it";
    EXPECT_NE(camera->GetComponent<PostProcessLayer>(), nullptr);
    EXPECT_FALSE(volume->isGlobal);
    EXPECT_EQ(volume->profile, nullptr);

    world().LoadScene("Next", [](World& w) { w.CreateObject("Stage"); });
    Step();
    EXPECT_NE(world().Find("/UICamera"), nullptr) << "survives scene loads";

    ScriptEngine::Destroy();
    // Gives the destruction a frame to take effect before the world is searched.
    Step();
    EXPECT_EQ(world().Find("/UICamera"), nullptr);
    EXPECT_TRUE(CamerasAtTheRoot() == 0);
}

TEST_F(CameraManagerTest, InitialisingAgainMakesOneFreshCamera) {
    Initialize();
    ScriptEngine::Destroy();
    Initialize();
    // Lets the first camera go before counting; one left behind would make the count 2.
    Step();
    EXPECT_EQ(CamerasAtTheRoot(), 1);
}

TEST(PostProcessProfileTest, BloomIsFoundOnlyWhereTheProfileHasIt) {
    PostProcessProfile exposure;
    exposure.bloom = BloomSettings{true, 0.5f};
    ASSERT_NE(exposure.TryGetBloom(), nullptr);
    // Written through the returned pointer and read back from the field, which shows that the
    // pointer leads into the profile and not to a copy.
    exposure.TryGetBloom()->intensity = 3;
    EXPECT_FLOAT_EQ(exposure.bloom->intensity, 3);
    PostProcessProfile masking;
    EXPECT_EQ(masking.TryGetBloom(), nullptr);
}

}  // namespace
}  // namespace engine
