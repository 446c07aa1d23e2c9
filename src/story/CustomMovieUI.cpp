/*
 * Puts a movie's texture on the movie image and, at creation, loads the fade texture named by the
 * movie player. Texture and alpha change together: SetMovieTexture makes the picture opaque, and a
 * visibility change clears and hides it. A texture set before such a change is therefore lost.
 */
#include "story/CustomMovieUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/ui/Png.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Texture2D.h"

namespace veyra {

void CustomMovieUI::Awake() {
    ManagedPanel::Awake();
    if (!movieImage || !fadeImage) {
        engine::Log::Error("CustomMovieUI on " + gameObject().Path() +
                           " is missing a required dependency: " + (movieImage ? "fadeImage" : "movieImage"));
        return;
    }
    const auto* player = engine::ScriptEngine::GetService<engine::MoviePlayer>();
    // Without a player or a texture name the fade image keeps what the designer gave it, and
    // nothing is logged.
    if (!player || player->FadeTexture().empty()) return;
    engine::ResourceLoader images(engine::ScriptEngine::Configuration().contentPath, "images", {".png"});
    const auto bytes = images.LoadBytes(player->FadeTexture());
    if (!bytes) {
        engine::Log::Error("CustomMovieUI: the movie fade texture '" + player->FadeTexture() + "' cannot be read");
        return;
    }
    if (auto texture = engine::LoadPNG(*bytes))
        fadeImage->texture = std::move(texture).value();
    else
        engine::Log::Error("CustomMovieUI: the movie fade texture '" + player->FadeTexture() +
                           "': " + texture.message());
}

void CustomMovieUI::SetMovieTexture(std::shared_ptr<engine::Texture> texture) {
    // The image can still be missing here, since Awake only logs that and returns.
    if (!movieImage) return;
    movieImage->texture = std::move(texture);
    movieImage->color.a = 1;
}

void CustomMovieUI::HandleVisibilityChanged(bool visible) {
    ManagedPanel::HandleVisibilityChanged(visible);
    if (!movieImage) return;
    movieImage->texture = nullptr;
    movieImage->color.a = 0;
}

}  // namespace veyra
