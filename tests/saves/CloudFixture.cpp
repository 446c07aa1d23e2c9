/*
 * Builds the phone that the cloud save tests run on and moves files in and out of its save and
 * cloud folders. The content folder and the game service belong to the fixture and not to the
 * world, so both outlive a restart of the world. Whatever belongs to a process is set up in one
 * place, used for the first start and for each later one.
 */
#include "saves/CloudFixture.h"

#include <fstream>

#include "app/AndroidManager.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/script/ScriptEngine.h"
#include "saves/SaveData.h"
#include "saves/VellAndroidHelper.h"

namespace veyra::testing {

namespace fs = std::filesystem;

// The order matters: game.json and the service must exist before StartProcess points the world at
// them.
CloudFixture::CloudFixture() {
    WriteGameJson();
    service_ = std::make_shared<engine::LocalGameService>(kJavaClass, dataPath());
    StartProcess();
}

CloudFixture::~CloudFixture() { engine::ScriptEngine::Destroy(); }

void CloudFixture::StartProcess() {
    world().application().SetPlatform(engine::RuntimePlatform::Android);
    world().application().SetContentPath(content_.path().string());
    engine::JavaBridge::SetJavaSide(service_);
    world().CreateObject("VellAndroidHelper").AddComponent<VellAndroidHelper>();
    VellAndroidHelper::SetJavaClass(kJavaClass);
    SaveData::SetFullPath(savesPath());
}

// The engine is destroyed before its world is replaced. The new world starts bare, so StartProcess
// has to run again.
void CloudFixture::NewProcess() {
    engine::ScriptEngine::Destroy();
    RestartWorld();
    StartProcess();
}

void CloudFixture::WriteGameJson(double timeoutSeconds, double firstLaunchSeconds) {
    std::ofstream(content_.path() / "game.json")
        << R"({"title": "Test", "scripts": {"titleScript": "Title", "startGameScript": "Start"},
              "state": {"savesFolder": "Saves"},
              "gameService": {"javaBridgeClass": ")"
        << kJavaClass << R"(", "cloudLoadTimeoutSeconds": )" << timeoutSeconds
        << R"(, "firstLaunchCloudLoadTimeoutSeconds": )" << firstLaunchSeconds << "}}";
}

void CloudFixture::WriteSave(const std::string& name, const std::string& text) {
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(engine::FileIO::WriteAtomic(savesPath() / name, text));
}

std::optional<std::string> CloudFixture::ReadSave(const std::string& name) const {
    return engine::testing::FileText(savesPath() / name);
}

void CloudFixture::WriteCloud(const std::string& record, const std::string& bytes) {
    ASSERT_TRUE(engine::FileIO::WriteAtomic(cloudPath() / record, bytes));
}

std::optional<std::string> CloudFixture::ReadCloud(const std::string& record) const {
    return engine::testing::FileText(cloudPath() / record);
}

bool CloudFixture::EngineStarted() { return AndroidManager::processInitEngine(); }

bool CloudFixture::RunStartup(double maxSeconds) {
    world().CreateObject("Startup").AddComponent<AndroidManager>();
    return StepUntil([] { return EngineStarted(); }, maxSeconds);
}

// The fixed characters take 8 bytes, 6 before the string and 2 after, so size 10 gives two 'a's. A
// size below 8 would wrap around in the unsigned subtraction.
std::string JsonTextOfSize(std::size_t size) { return "{\"a\":\"" + std::string(size - 8, 'a') + "\"}"; }

}  // namespace veyra::testing
