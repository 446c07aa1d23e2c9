#pragma once
// One movie of the gallery's movie page: shows the movie's picture once the movie is unlocked (and
// can then be pressed), the lock picture before. The dark mask is on while the pointer is away.
// A press replays the movie through the script command "galleryMovie", which picks its subtitles.

#include <functional>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class RawImage;
}  // namespace engine

namespace veyra {

class MovieGallerySlot : public engine::Component,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler {
public:
    // --- set by the designer -------------------------------------------------------------------
    std::string ID;  // "Movie/ED"
    engine::Ref<engine::RawImage> rawImage;
    std::shared_ptr<engine::Sprite> lockIcon;
    std::shared_ptr<engine::Sprite> icon;
    engine::Ref<engine::Image> mask;
    engine::Ref<engine::Button> button;
    // The movie a press replays ("ED", "VocalConcert_CN"); none when empty.
    std::string movie;

    void SetState();
    // Starts a subtitle set ("ED", "VocalConcert"; "FakeED" starts nothing) on the subtitle panel
    // when the text and voice languages differ.
    void PlaySubTitle(const std::string& subTitle);
    // Replays `movie`; completes when it has ended (or at once when nothing can play it).
    [[nodiscard]] engine::Task<> PlayMovieAsync();

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ListenerHandle clickHandle_;
};

}  // namespace veyra
