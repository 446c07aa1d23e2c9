#pragma once
// The record of the endings the player has reached, kept in global script variables so it lives
// through new games and travels with the global save: "G_END1".."G_END3" hold "True" once passed,
// "G_CurrentEnd" names the ending passed last. Static and stateless; main thread only.
//
// When things happen: PassedEnd runs when a story script records an ending (it exports the diary
// picture right away, inside the call); SetGameEnd runs when a tester picks the current ending.
// Neither waits for a save: the script command awaits the global save itself.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/WorldContext.h"
#include "progress/GameEnd.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace veyra {

class GameEndManager {
public:
    using DiarySpriteLoader = std::function<std::shared_ptr<engine::Sprite>(std::string_view resourcePath)>;

    static constexpr std::string_view kCurrentEndVariable = "G_CurrentEnd";
    static constexpr std::string_view kPassedValue = "True";
    static constexpr std::string_view kDiaryFileName = "Morwen.png";

    GameEndManager() = delete;

    // Sets the ending's flag and the current ending, then exports the diary. Saves nothing.
    static void PassedEnd(GameEnd end);
    [[nodiscard]] static bool CheckPassEnd(GameEnd end);
    [[nodiscard]] static bool CheckPassAnyEnd();
    // G_END1 when no ending has been recorded: ask CheckPassAnyEnd first to tell the two apart.
    [[nodiscard]] static GameEnd GetCurrentEnd();
    // The current ending only (flags untouched), with a global save started and not awaited.
    static void SetGameEnd(GameEnd gameEnd);

    // The diary picture's resource path for a locale; empty for a locale that has no picture.
    [[nodiscard]] static std::string DiaryPathFor(std::string_view locale);

    // Where the diary sprite is loaded from; the content's images by default. An empty function
    // puts the default back. A loader answers null for a resource it does not have.
    static void SetDiarySpriteLoader(DiarySpriteLoader loader);

private:
    static void SaveDiary();
    static void ExportDiary();
    [[nodiscard]] static std::unique_ptr<engine::Texture2D> SpriteToTexture2D(const engine::Sprite& sprite);
    [[nodiscard]] static std::shared_ptr<engine::Sprite> LoadDiarySprite(std::string_view resourcePath);

    // The running world's: a new world loads from the content's images.
    static DiarySpriteLoader& spriteLoader() { return engine::WorldStatic<GameEndManager, DiarySpriteLoader>(); }
};

}  // namespace veyra
