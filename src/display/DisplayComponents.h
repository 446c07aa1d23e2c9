#pragma once
// The display components: the names scene files use, and the objects every run carries.
//
// CreateDisplayObjects makes "Display" (kept across scene loads):
//   - CustomCapture (P saves a screenshot in the data folder's Screenshots/);
//   - CameraAspectRatio on the UI camera (the picture keeps 16:9 on any screen, phones included);
//   - on the desktop platforms (editor, desktop) a pixel canvas with the child "WindowRect", which
//     follows the window, watched by RectScreenFit. On phones the window is the whole screen and
//     the display-mode calls mean nothing, so no window fitter runs there.
// CustomScreenFit is registered for scenes but placed in none: it fights RectScreenFit, and it
// forces 1920 × 1080 full screen at start.

namespace engine {
class ComponentRegistry;
class GameObject;
class World;
}  // namespace engine

namespace veyra {

void RegisterDisplayComponents(engine::ComponentRegistry& registry);
engine::GameObject& CreateDisplayObjects(engine::World& world);

}  // namespace veyra
