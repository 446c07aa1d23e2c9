#pragma once
// Fades for UI components, kept apart so the rest of the tween library does not depend on the UI.
//
// Each fade starts from the target's alpha at its first step (see TweenManager for when that is),
// runs on the target's own world, is linked to the target (if the target is freed mid-fade the fade
// ends quietly, no callbacks), and carries the target as its id, so Kill(&image) stops the fades
// of that image. SetId on the returned handle replaces that id.

#include "platform/tween/Tween.h"

namespace engine {

class Image;
class CanvasGroup;

// Tweens image.color.a.
Tween TweenAlpha(Image& image, float endAlpha, double duration);
// Tweens group.alpha.
Tween TweenAlpha(CanvasGroup& group, float endAlpha, double duration);

}  // namespace engine
