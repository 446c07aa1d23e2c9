#pragma once
// A phone on this machine: a world that runs as Android on a small content folder, the local game
// service answering the bridge class of that content, the bridge's callback object, and helpers to
// put save files in place and read what reached the save folder and the cloud folder.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/LocalGameService.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace veyra::testing {

class CloudFixture : public engine::testing::WorldFixture {
protected:
    static constexpr const char* kJavaClass = "com.vell.sdk.VellSdkBridge";
    static constexpr double kTimeoutSeconds = 2.0;

    CloudFixture();
    ~CloudFixture() override;

    [[nodiscard]] engine::LocalGameService& service() { return *service_; }
    [[nodiscard]] std::filesystem::path savesPath() const { return dataPath() / "Saves"; }
    [[nodiscard]] std::filesystem::path cloudPath() const { return dataPath() / "cloud"; }
    [[nodiscard]] const std::filesystem::path& contentPath() const { return content_.path(); }

    void WriteSave(const std::string& name, const std::string& text);
    [[nodiscard]] std::optional<std::string> ReadSave(const std::string& name) const;
    void WriteCloud(const std::string& record, const std::string& bytes);
    [[nodiscard]] std::optional<std::string> ReadCloud(const std::string& record) const;

    // Adds the startup component (which asks for "Save_0" at once) and steps until the engine start
    // has been reached; false if it never was.
    bool RunStartup(double maxSeconds = 10);
    // True once the startup has started the script engine.
    [[nodiscard]] static bool EngineStarted();

    // A new process on the same device: the world ends, and what the last process held with it;
    // a new one starts on the same data folder, the same phone service and cloud.
    void NewProcess();

    // game.json of the content folder, rewritten with these cloud time-outs.
    void WriteGameJson(double timeoutSeconds = kTimeoutSeconds, double firstLaunchSeconds = kTimeoutSeconds);

private:
    // What the game's boot does on a phone: the platform, the service's Java side, its callback object.
    void StartProcess();

    engine::testing::TempDir content_;
    std::shared_ptr<engine::LocalGameService> service_;
};

// A save text of exactly `size` bytes (at least 8): an object with one member, a string of 'a's;
// it reads as any of the three records.
[[nodiscard]] std::string JsonTextOfSize(std::size_t size);

}  // namespace veyra::testing
