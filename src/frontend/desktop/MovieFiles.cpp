/*
 * Finds a movie's video file by trying extensions in the caller's order, and supplies the function
 * that tells its loudness.
 */
#include "frontend/desktop/MovieFiles.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"

namespace veyra::desktop {

std::filesystem::path FindMovieVideo(const std::string& contentPath, const engine::MovieDescription& movie,
                                     std::initializer_list<const char*> extensions) {
    namespace fs = std::filesystem;
    if (!movie.file.empty()) return movie.file;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(contentPath) / "movies", ec);
    for (const char* ext : extensions) {
        const fs::path candidate = fs::weakly_canonical(folder / (movie.name + ext), ec);
        const auto rel = candidate.lexically_relative(folder);
        // Both paths are resolved before they are compared, so a name like "../x" gives a relative
        // path starting with ".." and is passed over.
        if (!ec && !rel.empty() && *rel.begin() != ".." && fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::function<float()> MovieVolume(std::function<float()> volume) {
    if (volume) return volume;
    return [] {
        // Looked up at each call, so volume changes are heard during the movie; without the
        // service it is full volume.
        if (const auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>())
            return audio->MasterVolume() * audio->BgmVolume();
        return 1.0f;
    };
}

}  // namespace veyra::desktop
