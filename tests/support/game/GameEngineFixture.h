#pragma once
// A world running the game's script engine over a small content folder the test writes: game.json
// (a base the test may extend before StartEngine), pictures, texts and scene files. The engine's
// own services and the game's components are installed as the game boots them.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/Texture.h"
#include "support/WorldFixture.h"

namespace veyra::testing {

class GameEngineFixture : public engine::testing::WorldFixture {
protected:
    GameEngineFixture();
    ~GameEngineFixture() override;

    [[nodiscard]] const std::filesystem::path& content() const { return content_; }
    // The configuration StartEngine writes; tests add panels, locales … before it.
    nlohmann::json game;

    void WriteText(const std::string& relative, const std::string& text) const;
    // A picture under images/ ("Unlockables/CG/cg01_1"), one colour.
    void WritePicture(const std::string& resourcePath, engine::Color32 colour = {200, 100, 50, 255}, int width = 4,
                      int height = 3) const;
    // content/scenes/<name>.json holding the one object.
    void WriteScene(const std::string& name, const nlohmann::json& object) const;

    // Writes game.json and initialises the engine; fails the test when it does not finish.
    void StartEngine();
    void StopEngine();
    // Stops the engine, ends the world and starts both again on the same data and content.
    void Relaunch();

    // Sets a script variable through the variable store.
    void SetVariable(const std::string& name, const std::string& value);
    void SelectLocale(const std::string& locale);

private:
    std::filesystem::path content_;
};

}  // namespace veyra::testing
