#pragma once
// The headless front end's picture of the screen. Nothing is drawn headless, so the frame is
// composed when it is asked for, from the state a drawing front end would draw:
//   - each enabled camera, in ascending depth, clears its viewport to its background colour (black
//     where no camera draws);
//   - then the underlay the front end gives: pictures behind the UI, such as the story's stage;
//   - then each shown root canvas (camera canvases by their camera's depth, then overlays; by
//     sorting order within each; tree order last), and within it every live Image and RawImage in
//     tree order, alpha-blended with its effective colour (canvas groups included). A sprite's or a
//     raw image's pixels are sampled nearest-neighbour over its rectangle; an image without a
//     picture (or with one the CPU cannot read) is a block of its colour. An image whose material
//     is a shader the composer does not know (a pass over the whole frame, like the game's RGB
//     shift) is not a picture and is left out; a dissolve is drawn whole until its value reaches 1.
// Text has no glyphs headless and is left out; rotation, nine-slicing, tiling and fills are drawn
// as plain stretched pictures. The result is what the game laid out, good enough to check a
// screenshot's size, layout and colours.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/core/Math.h"
#include "platform/ui/Texture2D.h"

namespace engine {

class World;

// Installed with MediaBackEnds::SetFrameCapture(HeadlessFrameCapture(...)): called, it composes the
// current world's frame (null, with the reason logged, when it cannot).
class HeadlessFrameCapture {
public:
    // A picture stretched over a screen rectangle (pixels, origin lower-left).
    struct Layer {
        std::shared_ptr<const Texture2D> picture;
        Rect area;
    };
    using Underlay = std::function<std::vector<Layer>(World&)>;

    explicit HeadlessFrameCapture(Underlay underlay = {}) : underlay_(std::move(underlay)) {}

    [[nodiscard]] Expected<std::unique_ptr<Texture2D>> CaptureFrame(World& world) const;
    std::shared_ptr<Texture2D> operator()() const;

private:
    Underlay underlay_;
};

}  // namespace engine
