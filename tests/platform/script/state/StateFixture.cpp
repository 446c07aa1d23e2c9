/*
 * Sets up the script engine that the state tests run against. The constructor creates the content
 * folder, writes a minimal game.json and registers the service factories, but starts nothing, so a
 * test can still change the configuration or plant save files before it calls Initialize.
 * Reinitialize starts a new engine on the files the last one left.
 */
#include "StateFixture.h"

#include <fstream>
#include <iterator>

#include "platform/script/ScriptEngine.h"

namespace engine::testing {

StateFixture::StateFixture() {
    content = dataPath() / "content";
    std::filesystem::create_directories(content);
    WriteConfiguration("");
    ScriptEngine::AddServiceFactory(
        [this](World&, const EngineConfiguration&) { return std::make_unique<FakeStatefulService>(*this, "Fake"); });
    ScriptEngine::AddServiceFactory(StateManager::Create);
    ScriptEngine::AddServiceFactory(
        [this](World&, const EngineConfiguration&) { return std::make_unique<OtherStatefulService>(*this, "Other"); });
}

StateFixture::~StateFixture() {
    ScriptEngine::Destroy();
    // The factories capture this fixture, so they must not outlive it; the engine goes first
    // because its services write to the fixture's journal.
    ScriptEngine::ClearExtraServiceFactories();
}

void StateFixture::WriteConfiguration(const std::string& stateSection) {
    std::string text = R"({"title": "State test")";
    if (!stateSection.empty()) text += R"(, "state": )" + stateSection;
    text += "}";
    WriteFile(content / "game.json", text);
}

void StateFixture::Initialize() {
    auto task = ScriptEngine::InitializeAsync(world(), content.string());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 5));
    ASSERT_TRUE(ScriptEngine::Initialized());
}

void StateFixture::Reinitialize() {
    ScriptEngine::Destroy();
    Initialize();
}

std::string StateFixture::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StateFixture::WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace engine::testing
