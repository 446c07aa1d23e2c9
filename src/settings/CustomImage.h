#pragma once
// An image whose full-circle radial fill is drawn as a flat-coloured pie of whole 45° wedges: the
// fill amount shows in eighths. Every other image type and fill method is drawn as the plain image.
// Positions cover [0, w] × [0, h] from the pivot, so the pie sits on the rectangle when the pivot is
// the lower-left corner.

#include "platform/ui/Image.h"

namespace veyra {

class CustomImage : public engine::Image {
public:
    [[nodiscard]] bool BuildsOwnMesh() const override {
        return type == engine::ImageType::Filled && fillMethod == engine::FillMethod::Radial360;
    }

protected:
    void OnPopulateMesh(engine::VertexHelper& mesh) const override;
};

}  // namespace veyra
