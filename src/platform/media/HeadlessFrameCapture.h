#pragma once
// The headless front end's picture of the screen. Nothing is drawn headless, so the frame is
// composed when it is asked for, from the state a drawing front end would draw:
//   - each enabled camera, in ascending depth, clears its viewport to its background colour (black
//     where no camera draws);
//   - then each shown root canvas (camera canvases by their camera's depth, then overlays; by
//     sorting order within each; tree order last), and within it every live Image and RawImage in
//     tree order, alpha-blended with its effective colour (canvas groups included). A sprite's or a
//     raw image's pixels are sampled nearest-neighbour over its rectangle; an image without a
//     picture (or with one the CPU cannot read) is a block of its colour.
// Text has no glyphs headless and is left out; rotation, nine-slicing, tiling and fills are drawn
// as plain stretched pictures. The result is what the game laid out, good enough to check a
// screenshot's size, layout and colours.

#include "platform/media/ScreenCapture.h"

namespace engine {

class HeadlessFrameCapture final : public FrameCapture {
public:
    [[nodiscard]] Expected<std::unique_ptr<Texture2D>> CaptureFrame(World& world) override;
};

}  // namespace engine
