#include "story/MovieCommand.h"

#include <exception>

#include "platform/async/FrameWait.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/movie/MoviePlayer.h"
#include "story/CustomMovieUI.h"
#include "story/StoryPanels.h"
#include "story/SubtitleUI.h"

namespace veyra {

engine::MoviePlayer* MovieCommand::Player() { return engine::ScriptEngine::GetService<engine::MoviePlayer>(); }

engine::Task<> MovieCommand::PreloadResourcesAsync() {
    auto* player = Player();
    // A list that is already filled means the movies are held, so a repeated preload does not hold
    // them twice.
    if (!player || !MovieName.HasValue() || !heldNames_.empty()) co_return;
    heldNames_ = PlayableNames();
    for (const std::string& name : heldNames_) player->HoldResources(name);
}

void MovieCommand::ReleaseResources() {
    // Exactly what the preload held, whatever name was played since.
    if (auto* player = Player())
        for (const std::string& name : heldNames_) player->ReleaseResources(name);
    // Emptied even when the player service is gone, so that a later preload can hold again.
    heldNames_.clear();
}

engine::Task<> MovieCommand::ExecuteAsync(engine::CancellationToken token) {
    auto* moviePanel = FindPanel<CustomMovieUI>();
    if (!moviePanel) co_return;
    // Before anything shows: without a subtitle panel the command fails with the screen untouched.
    SubtitleUI& subtitles = RequirePanel<SubtitleUI>();
    const engine::Ref<CustomMovieUI> movieRef(moviePanel);
    const engine::Ref<SubtitleUI> subtitleRef(&subtitles);
    auto* player = Player();
    if (!player) throw std::runtime_error("the engine has no movie player service");
    const float fade = Duration.HasValue() ? *Duration : player->FadeDuration();
    playedName_ = *MovieName;

    // Lifted into the modal layer for this movie only; each panel's own setting comes back once its
    // hide has begun, which is when a modal panel goes back to its place.
    const bool movieWasModal = moviePanel->modal;
    const bool subtitlesWereModal = subtitles.modal;
    if (OverModalPanels()) {
        moviePanel->modal = true;
        subtitles.modal = true;
    }
    const auto restoreModal = [&] {
        if (movieRef) movieRef->modal = movieWasModal;
        if (subtitleRef) subtitleRef->modal = subtitlesWereModal;
    };

    std::exception_ptr failure;
    // Every awaiter is a named local: GCC 12 mishandles temporaries awaited inside a try block.
    try {
        auto show = moviePanel->ChangeVisibilityAsync(true, fade, token);
        co_await show;
        OpenSubtitle(fade);
        auto play = player->PlayAsync(playedName_, token);
        auto texture = co_await play;
        if (movieRef) movieRef->SetMovieTexture(std::move(texture));
        while (player->Playing()) {
            auto frameEnd = engine::EndOfFrame(token);
            co_await frameEnd;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A stopped script takes its movie and its panels with it; the backdrop is what was there.
        if (auto* live = Player()) live->Stop();
        if (subtitleRef) {
            subtitleRef->Stop();
            subtitleRef->SetBackdrop(true);
        }
        if (movieRef) movieRef->Hide();
        restoreModal();
        std::rethrow_exception(failure);
    }
    if (subtitleRef) subtitleRef->ChangeVisibilityAsync(false, fade, token).Forget();
    auto hide = movieRef ? movieRef->ChangeVisibilityAsync(false, fade, token) : engine::Task<>();
    restoreModal();
    if (hide.IsValid()) co_await hide;
    if (subtitleRef) subtitleRef->SetBackdrop(true);
}

const std::vector<std::string>& MovieCommand::MovieExtensions() {
    static const std::vector<std::string> extensions{".webm", ".mkv", ".mp4", ".ogv", ".json"};
    return extensions;
}

// Built from PlayableNames, so it reports the same names that a preload holds.
std::vector<engine::ResourceReference> MovieCommand::ReferencedResources() const {
    std::vector<engine::ResourceReference> out;
    for (const std::string& name : PlayableNames()) out.push_back({"movies", MovieExtensions(), name});
    return out;
}

std::vector<std::string> MovieCommand::PlayableNames() const { return {*MovieName}; }

}  // namespace veyra
