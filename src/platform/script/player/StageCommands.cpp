/*
 * Carries out @back and @char by checking their parameters and then changing the stage kept by the
 * script player. The checks come before the change, so one that throws leaves the stage as it was.
 * ReferencedResources names the same pictures without running the command.
 */
#include "platform/script/player/StageCommands.h"

#include "platform/script/player/CommandSupport.h"
#include "platform/script/player/ScriptPlayer.h"

namespace engine {

using commands::PictureExtensions;
using commands::RequireResource;
using commands::RequireService;

Task<> BackCommand::ExecuteAsync(CancellationToken) {
    auto& player = RequireService<ScriptPlayer>();
    // An empty name has no file to check and goes straight on to clear the background.
    if (!picture->empty()) RequireResource("images", PictureExtensions(), *picture);
    player.SetBackground(*picture);
    co_return;
}

std::vector<ResourceReference> BackCommand::ReferencedResources() const {
    if (picture->empty()) return {};
    return {{"images", PictureExtensions(), *picture}};
}

Task<> CharCommand::ExecuteAsync(CancellationToken) {
    auto& player = RequireService<ScriptPlayer>();
    if (*hide) {
        player.HideCharacter(*id);
        co_return;
    }
    // Both ends are allowed: 0 and 1 pass, 1.2 throws.
    if (position.HasValue() && (*position < 0 || *position > 1))
        throw std::runtime_error("pos must lie between 0 and 1, not " + std::to_string(*position));
    const std::string shown = Picture();
    RequireResource("images", PictureExtensions(), shown);
    // nullopt tells the player that the script gave no position, which an explicit 0 would not.
    player.ShowCharacter(*id, shown, position.HasValue() ? std::optional<float>(*position) : std::nullopt);
}

std::vector<std::string> CharCommand::Lint() const {
    if (position.HasValue() && (*position < 0 || *position > 1)) return {"pos must lie between 0 and 1"};
    return {};
}

std::vector<ResourceReference> CharCommand::ReferencedResources() const {
    if (*hide) return {};
    return {{"images", PictureExtensions(), Picture()}};
}

}  // namespace engine
