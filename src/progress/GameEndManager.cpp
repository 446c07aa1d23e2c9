/*
 * Keeps the endings in script variables and exports a picture when one is recorded. PassedEnd
 * writes the ending's own flag and the current ending's name, then runs the export; the readers
 * take their answers from the same variables, and SetGameEnd changes just the name and starts a
 * global save. The export picks a resource by locale, copies the sprite's rectangle into a new
 * texture, encodes it as PNG and writes it to the install folder.
 */
#include "progress/GameEndManager.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentAssetResolver.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/ui/Png.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"
#include "progress/SteamHelper.h"

namespace veyra {

using engine::Log;

namespace {

// For the writers, where a missing store means a lost change and is logged as an error. The
// readers look the service up themselves and fall back to a default without logging.
engine::CustomVariableManager* Variables(std::string_view operation) {
    auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    if (!variables)
        Log::Error(std::string("Endings: ") + std::string(operation) +
                   " needs the variable store, which is not running");
    return variables;
}

}  // namespace

void GameEndManager::PassedEnd(GameEnd end) {
    auto* variables = Variables("recording an ending");
    if (!variables) return;
    const std::string name(GameEndName(end));
    // The flag's variable carries the ending's own name: passing G_END2 sets "G_END2" to "True"
    // and then "G_CurrentEnd" to "G_END2". Flags of endings passed earlier are left alone.
    variables->SetVariableValue(name, kPassedValue);
    Log::Info(name + " Passed!!!");
    variables->SetVariableValue(kCurrentEndVariable, name);
    Log::Info("G_CurrentEnd\xEF\xBC\x9A" + name);
    SaveDiary();
}

bool GameEndManager::CheckPassEnd(GameEnd end) {
    const auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    // A missing store gives false, the same answer as an ending not yet passed.
    return variables && variables->GetVariableValue(GameEndName(end)) == kPassedValue;
}

bool GameEndManager::CheckPassAnyEnd() {
    for (const GameEnd end : kGameEnds)
        if (CheckPassEnd(end)) return true;
    return false;
}

GameEnd GameEndManager::GetCurrentEnd() {
    const auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    if (!variables) return GameEnd::G_END1;
    // Text that is not exactly an ending's name parses to nothing, and value_or turns that into
    // G_END1.
    return ParseGameEnd(variables->GetVariableValue(kCurrentEndVariable)).value_or(GameEnd::G_END1);
}

void GameEndManager::SetGameEnd(GameEnd gameEnd) {
    auto* variables = Variables("setting the current ending");
    if (!variables) return;
    variables->SetVariableValue(kCurrentEndVariable, GameEndName(gameEnd));
    auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
    // The variable has already changed here, so the running game sees the new ending even though
    // no save is started.
    if (!state) {
        Log::Warning("Endings: the state service is not running; the current ending stays unsaved");
        return;
    }
    state->SaveGlobalStateAsync().Forget();
}

std::string GameEndManager::DiaryPathFor(std::string_view locale) {
    static constexpr std::string_view kDiary = "Backgrounds/MainBackground/diary4";
    // The base picture serves zh-CN directly, while the others sit under their locale's folder:
    // "ja" gives "Localization/ja/Backgrounds/MainBackground/diary4". The match is exact, so
    // "en-US" gets an empty path.
    if (locale == "zh-CN") return std::string(kDiary);
    if (locale == "zh-HK" || locale == "en" || locale == "ja")
        return "Localization/" + std::string(locale) + "/" + std::string(kDiary);
    return {};
}

void GameEndManager::SetDiarySpriteLoader(DiarySpriteLoader loader) { spriteLoader() = std::move(loader); }

std::shared_ptr<engine::Sprite> GameEndManager::LoadDiarySprite(std::string_view resourcePath) {
    if (const DiarySpriteLoader& loader = spriteLoader()) return loader(resourcePath);
    std::string contentPath;
    // The engine's configuration is read only when the variable store is running; otherwise the
    // current world's application supplies the path. With neither, the path stays empty and there
    // is no sprite.
    if (engine::ScriptEngine::GetService<engine::CustomVariableManager>())
        contentPath = engine::ScriptEngine::Configuration().contentPath;
    else if (engine::World* world = engine::World::Current())
        contentPath = world->application().contentPath();
    if (contentPath.empty()) return nullptr;
    engine::ContentAssetResolver resources(contentPath);
    auto sprite = resources.LoadSprite(resourcePath);
    if (!sprite) {
        Log::Debug("Endings: diary picture '" + std::string(resourcePath) + "': " + sprite.message());
        return nullptr;
    }
    return *sprite;
}

void GameEndManager::SaveDiary() {
    // The ending is already recorded when the export runs; a picture that cannot be made must never
    // cost the player the save and upload that follow, so nothing the export does escapes. An
    // exception boundary the design names (docs/engine.md, "Reporting a failure").
    try {
        ExportDiary();
    } catch (const std::exception& e) {
        Log::Error(std::string("Failed to save diary image: ") + e.what());
    } catch (...) {
        Log::Error("Failed to save diary image: unknown error");
    }
}

void GameEndManager::ExportDiary() {
    std::string locale;
    if (const auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>())
        locale = localization->SelectedLocale();
    // Without a localization service the locale is empty, and so is the path. It is still handed
    // to the loader, and a null answer ends the export.
    const std::string path = DiaryPathFor(locale);

    const auto sprite = LoadDiarySprite(path);
    if (!sprite) {
        Log::Error("Failed to load diary sprite at path: " + path);
        return;
    }
    // This runs before the platform check, so a sprite that cannot be copied throws here on a
    // phone too, and SaveDiary logs it.
    const auto texture = SpriteToTexture2D(*sprite);

    if (!SteamHelper::StoreOnThisPlatform()) {
        Log::Info("Diary: no desktop store on this platform, so no diary picture is exported");
        return;
    }
    const auto folder = SteamHelper::GetGameInstallPath();
    // No value and an empty string both mean there is no folder to write to.
    if (!folder || folder->empty()) {
        Log::Error("Failed to retrieve Steam game path.");
        return;
    }
    const std::filesystem::path target = std::filesystem::path(*folder) / kDiaryFileName;

    const std::vector<std::uint8_t> png = engine::EncodeToPNG(*texture);
    if (png.empty()) {
        Log::Error("Failed to encode diary texture to PNG.");
        return;
    }
    // Thrown, not returned: the export's caller logs any failure of it as the design has it
    // ("Failed to save diary image: …"), EncodeToPNG's own included.
    if (const auto written = engine::FileIO::WriteAtomic(target, png); !written)
        throw std::runtime_error(written.message().empty() ? "cannot write " + target.string() : written.message());
    Log::Info("Diary image successfully saved to: " + target.string());
}

// Copies just the sprite's rectangle, which may be part of a larger texture: a 300 by 200
// rectangle at (10, 20) becomes a 300 by 200 texture of its own.
std::unique_ptr<engine::Texture2D> GameEndManager::SpriteToTexture2D(const engine::Sprite& sprite) {
    // The cast gives null both for a sprite without a texture and for a texture of another type.
    const auto* source = dynamic_cast<const engine::Texture2D*>(sprite.texture().get());
    if (!source) throw std::runtime_error("the diary sprite's texture has no readable pixels");
    const engine::Rect rect = sprite.rect();
    const int x = static_cast<int>(rect.x);
    const int y = static_cast<int>(rect.y);
    const int width = static_cast<int>(rect.width);
    const int height = static_cast<int>(rect.height);
    auto texture = std::make_unique<engine::Texture2D>(width, height);
    // Throws for a display-only texture; an empty block means the rectangle left the texture.
    const auto pixels = source->GetPixels(x, y, width, height);
    if (pixels.empty() || texture->width() != width || texture->height() != height)
        throw std::runtime_error("the diary sprite's rectangle cannot be copied");
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

}  // namespace veyra
