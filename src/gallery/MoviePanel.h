#pragma once
// The gallery's movie page. While the CG gallery is visible it listens to the input
// "MovieGalleryCancel"; releasing it while the page is on stops the replayed movie and its
// subtitles. When the page is switched on, every movie slot on it refreshes its lock state.

#include "platform/core/Component.h"
#include "platform/ui/Event.h"

namespace engine {
class InputManager;
class MoviePlayer;
}  // namespace engine

namespace veyra {

class MoviePanel : public engine::Component {
public:
    static constexpr const char* kCancelInput = "MovieGalleryCancel";

    engine::InputManager* inputManager = nullptr;
    engine::MoviePlayer* moviePlayer = nullptr;

    void BindInput();
    void UnBindInput();
    void SetInputState(bool active) { active ? BindInput() : UnBindInput(); }
    [[nodiscard]] bool InputBound() const { return static_cast<bool>(cancelHandle_); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void HandleCancelInput();

    engine::ListenerHandle cancelHandle_;
};

}  // namespace veyra
