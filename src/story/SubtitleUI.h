#pragma once
// The subtitle panel: a backdrop and three prepared subtitle sets (SubtitleAnimation clips), one per
// SubtitleType. Movies start their set when they start ("ED" and the concert); the fake credits roll
// ("FakeED") plays by itself over the backdrop and is awaited.
//
// The backdrop (`fadeImage`) is on whenever no movie runs; a movie command switches it off so the
// movie shows through. While the panel is visible the pointer's cursor is hidden; when the CG
// gallery is on screen as it shows, the sound is muted for as long as the panel stays up, and the
// panel gives the sound back when it hides (whatever the gallery does meanwhile).

#include <optional>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "story/ISubtitleUI.h"

namespace engine {
class Animation;
class Image;
}  // namespace engine

namespace veyra {

class SubtitleUI : public engine::ManagedPanel, public ISubtitleUI {
public:
    enum class SubtitleType { VocalConcert = 0, FakeED = 1, ED = 2 };

    // The enumeration's names as spelled ("FakeED", not "fakeed"), or a decimal number of one.
    [[nodiscard]] static std::optional<SubtitleType> ParseSubtitleType(std::string_view text);

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Animation> VocalConcertSubtitle;
    engine::Ref<engine::Animation> FakeEDSubtitle;
    engine::Ref<engine::Animation> EDSubtitle;

    void PlaySubtitle(SubtitleType type);
    [[nodiscard]] engine::Task<> PlaySubtitleAsync(SubtitleType type);
    [[nodiscard]] engine::Task<> PlayFakeED();
    void Stop() override;

    [[nodiscard]] bool Playing() const override;
    void SetPlaying(bool) override {}

    void SetBackdrop(bool on);

    // Public for the movie commands, which open the sets themselves.
    void PlayVocalConcert();
    void PlayED();

protected:
    void Awake() override;
    void HandleVisibilityChanged(bool visible) override;

private:
    bool mutedForGallery_ = false;
};

// The CG gallery panel when it is registered (the panel in the gallery role, else the one named
// "CGGallery"), or null.
[[nodiscard]] engine::ManagedPanel* FindGalleryPanel();

}  // namespace veyra
