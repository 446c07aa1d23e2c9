/*
 * Shows one movie's locked or unlocked picture and replays the movie on a press. Awake connects
 * the button to PlayMovieAsync, while SetState checks ID with the unlockable manager and sets both
 * the picture and whether the button reacts. ID serves the unlock check here and movie names what
 * is played, so the two have to be set to match. Services are looked up at each use and not kept.
 */
#include "gallery/MovieGallerySlot.h"

#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptParser.h"
#include "platform/script/ui/UIManager.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "story/SubtitleUI.h"

namespace veyra {

void MovieGallerySlot::Awake() {
    if (engine::Button* b = button.get())
        clickHandle_ = b->onClick.AddListener([this] {
            // The field is read at the press, so a movie assigned after Awake is still picked up.
            if (!movie.empty()) PlayMovieAsync().Forget();
        });
    if (engine::Image* m = mask.get()) m->gameObject().SetActive(true);
}

void MovieGallerySlot::OnDestroy() {
    if (engine::Button* b = button.get()) b->onClick.RemoveListener(clickHandle_);
}

void MovieGallerySlot::SetState() {
    auto* unlockables = engine::ScriptEngine::GetService<engine::UnlockableManager>();
    // Without an unlockable manager the slot counts as locked.
    const bool unlocked = unlockables && unlockables->ItemUnlocked(ID);
    if (engine::Button* b = button.get()) b->interactable = unlocked;
    if (engine::RawImage* picture = rawImage.get()) {
        const auto& sprite = unlocked ? icon : lockIcon;
        picture->texture = sprite ? sprite->texture() : nullptr;
    }
}

void MovieGallerySlot::PlaySubTitle(const std::string& subTitle) {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    auto* subtitles = ui ? ui->GetUI<SubtitleUI>() : nullptr;
    const auto type = SubtitleUI::ParseSubtitleType(subTitle);
    if (!type) return;
    const auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    const auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>();
    const std::string text = localization ? localization->SelectedLocale() : std::string();
    const std::string voice = audio ? audio->VoiceLocale() : std::string();
    // Subtitles are for a voice in another language: text "en" with voice "ja" goes on to play
    // them, while "ja" for both stops here.
    if (text == voice || !subtitles) return;
    subtitles->PlaySubtitle(*type);
}

engine::Task<> MovieGallerySlot::PlayMovieAsync() {
    const std::string name = movie;
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    if (player && player->Commands().Has("galleryMovie")) {
        // A movie of "ED" becomes the one-line script "@galleryMovie ED", and the command is built
        // from that first line.
        const auto parsed = engine::ScriptParser::Parse("MovieGallery", "@galleryMovie " + name);
        std::vector<engine::ScriptDiagnostic> errors;
        auto command = parsed.script.lines().empty()
                           ? nullptr
                           : player->Commands().Create(parsed.script.lines().front(), "MovieGallery", errors);
        if (!command) {
            for (const auto& error : errors) engine::Log::Error("Movie gallery: " + error.message);
            co_return;
        }
        // The order matters: the resources are loaded before the command runs and released only
        // once it has finished with them.
        co_await command->PreloadResourcesAsync();
        co_await command->ExecuteAsync({});
        command->ReleaseResources();
        co_return;
    }
    // Content without the story's movie command still plays the movie, only without its panels.
    auto* movies = engine::ScriptEngine::GetService<engine::MoviePlayer>();
    if (!movies) co_return;
    const auto texture = co_await movies->PlayAsync(name);
    // A null texture means there is no playback to wait for, so the task completes here.
    if (!texture) co_return;
    co_await movies->WaitForEndAsync();
}

void MovieGallerySlot::OnPointerEnter(engine::PointerEventData& eventData) {
    (void)eventData;
    if (engine::Image* m = mask.get()) m->gameObject().SetActive(false);
}

void MovieGallerySlot::OnPointerExit(engine::PointerEventData& eventData) {
    (void)eventData;
    if (engine::Image* m = mask.get()) m->gameObject().SetActive(true);
}

}  // namespace veyra
