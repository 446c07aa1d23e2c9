/*
 * Plays the three subtitle sets and looks after what surrounds them: backdrop, cursor and sound.
 * The types are split between two entry points: PlaySubtitle starts the concert and the ED set and
 * returns at once, while PlaySubtitleAsync handles the fake credits and finishes when they do.
 * Awake and Stop both leave the backdrop on and the sets inactive, so a later start finds the same
 * state. Sound is tied to visibility through mutedForGallery_, which remembers whether this panel
 * did the muting.
 */
#include "story/SubtitleUI.h"

#include "platform/async/FrameWait.h"
#include "platform/core/Cursor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/commands/CommandParameter.h"
#include "platform/script/gallery/ICGGalleryUI.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"

namespace veyra {

namespace {

// An empty reference is passed over, so a scene may leave a set unassigned.
void SetObjectActive(engine::Animation* animation, bool on) {
    if (animation) animation->gameObject().SetActive(on);
}

bool IsPlaying(const engine::Animation* animation) { return animation && animation->isPlaying(); }

}  // namespace

// The gallery role is an interface, so the cast is needed to reach the panel behind it. The cast
// yields null for a null result too, and both cases fall through to the lookup by name.
engine::ManagedPanel* FindGalleryPanel() {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!ui) return nullptr;
    // The panel in the gallery's role first; by its object name for content that has no such panel.
    if (auto* gallery = dynamic_cast<engine::ManagedPanel*>(ui->GetUI<engine::ICGGalleryUI>())) return gallery;
    return ui->GetUI("CGGallery");
}

// Names are tried first, then a number: "FakeED" and "1" give the same type. Text that is neither
// gives nullopt, which lets the caller tell a misspelt word from a type.
std::optional<SubtitleUI::SubtitleType> SubtitleUI::ParseSubtitleType(std::string_view text) {
    if (text == "VocalConcert") return SubtitleType::VocalConcert;
    if (text == "FakeED") return SubtitleType::FakeED;
    if (text == "ED") return SubtitleType::ED;
    if (const auto number = engine::ScriptValues::ReadInteger(text)) return static_cast<SubtitleType>(*number);
    return std::nullopt;
}

void SubtitleUI::Awake() {
    ManagedPanel::Awake();
    SetBackdrop(true);
    SetObjectActive(VocalConcertSubtitle.get(), false);
    SetObjectActive(FakeEDSubtitle.get(), false);
    SetObjectActive(EDSubtitle.get(), false);
}

void SubtitleUI::SetBackdrop(bool on) {
    if (fadeImage) fadeImage->gameObject().SetActive(on);
}

// FakeED does nothing here, because its caller has to wait for the end; it goes through
// PlaySubtitleAsync.
void SubtitleUI::PlaySubtitle(SubtitleType type) {
    if (type == SubtitleType::ED)
        PlayED();
    else if (type == SubtitleType::VocalConcert)
        PlayVocalConcert();
}

void SubtitleUI::PlayVocalConcert() {
    engine::Log::Info("VocalConcert Subtitle Play Suc!!!");
    if (!VocalConcertSubtitle) return;
    // Awake and Stop leave the set's object inactive, so it has to be switched on again before the
    // clip plays.
    SetObjectActive(VocalConcertSubtitle.get(), true);
    VocalConcertSubtitle->Play();
}

void SubtitleUI::PlayED() {
    engine::Log::Info("ED Subtitle Play Suc!!!");
    if (!EDSubtitle) return;
    SetObjectActive(EDSubtitle.get(), true);
    EDSubtitle->Play();
}

// For the other two types the task completes without starting or awaiting anything.
engine::Task<> SubtitleUI::PlaySubtitleAsync(SubtitleType type) {
    if (type == SubtitleType::FakeED) {
        co_await PlayFakeED();
    }
}

engine::Task<> SubtitleUI::PlayFakeED() {
    // A local copy keeps the coroutine on the set it started, and nothing after the wait reads a
    // member of the panel.
    const engine::Ref<engine::Animation> credits = FakeEDSubtitle;
    if (!credits) co_return;
    SetObjectActive(credits.get(), true);
    credits->Play();
    // An emptied reference ends the wait as well as a finished clip; without that test the
    // predicate would dereference null.
    const auto ended = [credits] { return !credits || !credits->isPlaying(); };
    auto waiting = engine::WaitUntil(ended);
    co_await waiting;
    SetObjectActive(credits.get(), false);
}

bool SubtitleUI::Playing() const {
    return IsPlaying(VocalConcertSubtitle.get()) || IsPlaying(FakeEDSubtitle.get()) || IsPlaying(EDSubtitle.get());
}

// Clips are stopped before their objects go inactive, and the panel hides last, once backdrop and
// sets are back in their resting state.
void SubtitleUI::Stop() {
    for (engine::Animation* animation : {VocalConcertSubtitle.get(), FakeEDSubtitle.get(), EDSubtitle.get()})
        if (animation) animation->Stop();
    SetBackdrop(true);
    SetObjectActive(VocalConcertSubtitle.get(), false);
    SetObjectActive(FakeEDSubtitle.get(), false);
    SetObjectActive(EDSubtitle.get(), false);
    Hide();
}

void SubtitleUI::HandleVisibilityChanged(bool visible) {
    ManagedPanel::HandleVisibilityChanged(visible);
    engine::Cursor::SetVisible(!visible);
    auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>();
    if (!audio) return;
    if (visible) {
        const engine::ManagedPanel* gallery = FindGalleryPanel();
        if (gallery && gallery->Visible()) {
            audio->SetMute(true);
            // Set only when this panel muted the sound, so hiding after a show without the gallery
            // leaves the audio's mute state alone.
            mutedForGallery_ = true;
        }
    } else if (mutedForGallery_) {
        // Given back even when the gallery has closed meanwhile, or the player would be left mute.
        audio->SetMute(false);
        mutedForGallery_ = false;
    }
}

}  // namespace veyra
