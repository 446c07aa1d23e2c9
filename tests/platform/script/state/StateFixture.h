#pragma once
// A script engine with the state service and two recording stateful services, on a test world
// whose data folder holds the save folder. The services' journal lives in the fixture, so it
// outlives the engine.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/EngineService.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/StatefulService.h"
#include "platform/script/state/StateManager.h"
#include "support/WorldFixture.h"

namespace engine::testing {

struct FakeRecord {
    std::string value;
    friend bool operator==(const FakeRecord&, const FakeRecord&) = default;
};

template <typename J>
void to_json(J& json, const FakeRecord& record) {
    json = J{{"value", record.value}};
}
template <typename J>
void from_json(const J& json, FakeRecord& record) {
    json.at("value").get_to(record.value);
}

struct ServiceJournal {
    std::vector<std::string> lines;
};

// Keeps one value per kind of save and says in the journal when it resets.
class FakeStatefulService : public EngineService, public StatefulService {
public:
    FakeStatefulService(ServiceJournal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    std::string settings = "default settings";
    std::string global = "default global";
    std::string game = "default game";

    void ResetService() override {
        game = "default game";
        journal_.lines.push_back(name_ + ".reset");
    }
    void SaveSettingsState(StateMap& map) override { map.SetState(FakeRecord{settings}, name_); }
    void LoadSettingsState(const StateMap& map) override { settings = Read(map, "default settings"); }
    void SaveGlobalState(StateMap& map) override { map.SetState(FakeRecord{global}, name_); }
    void LoadGlobalState(const StateMap& map) override { global = Read(map, "default global"); }
    void SaveGameState(StateMap& map) override { map.SetState(FakeRecord{game}, name_); }
    Task<> LoadGameStateAsync(const StateMap& map) override {
        game = Read(map, "default game");
        co_return;
    }

private:
    std::string Read(const StateMap& map, const char* fallback) const {
        const auto record = map.GetState<FakeRecord>(name_);
        return record ? record->value : fallback;
    }

    ServiceJournal& journal_;
    std::string name_;
};

class OtherStatefulService final : public FakeStatefulService {
    using FakeStatefulService::FakeStatefulService;
};

class StateFixture : public ServiceJournal, public WorldFixture {
protected:
    StateFixture();
    ~StateFixture() override;

    // Writes game.json with the given "state" section (JSON text; empty for none).
    void WriteConfiguration(const std::string& stateSection);
    // Initialises the engine; fails the test when it does not finish.
    void Initialize();
    // Destroys the engine and initialises it again on the same files.
    void Reinitialize();

    StateManager& state() { return *ScriptEngine::GetService<StateManager>(); }
    FakeStatefulService& fake() { return *ScriptEngine::GetService<FakeStatefulService>(); }
    OtherStatefulService& other() { return *ScriptEngine::GetService<OtherStatefulService>(); }

    [[nodiscard]] std::filesystem::path saves() const { return dataPath() / "Saves"; }
    [[nodiscard]] static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes);

    // Runs a task to its end, stepping frames as needed.
    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 5)) << "the operation did not finish";
        if constexpr (!std::is_void_v<T>) return task.Result();
    }

    std::filesystem::path content;
};

}  // namespace engine::testing
