#include "settings/CustomImage.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransformUtility.h"

namespace veyra {

void CustomImage::OnPopulateMesh(engine::VertexHelper& mesh) const {
    if (type != engine::ImageType::Filled || fillMethod != engine::FillMethod::Radial360) {
        engine::Image::OnPopulateMesh(mesh);
        return;
    }
    mesh.Clear();
    const engine::Rect rect = engine::LocalRect(gameObject());
    const float w = rect.width;
    const float h = rect.height;
    const float n = fillAmount() * 8.0f;
    const engine::Color32 colour = engine::ToColor32(color);
    const auto vertex = [&](float x, float y) {
        engine::UIVertex v;
        v.position = {x, y, 0};
        v.color = colour;
        mesh.AddVert(v);
    };
    for (int i = 0; static_cast<float>(i) <= n; ++i) {
        const double theta = static_cast<double>(i) * std::numbers::pi / 4.0;
        vertex(w / 2 + w / 2 * static_cast<float>(std::cos(theta)),
               h / 2 + h / 2 * static_cast<float>(std::sin(theta)));
    }
    vertex(w / 2, h / 2);
    const int centre = static_cast<int>(std::floor(n)) + 1;
    // The test comes after each triangle: a fractional n ends on a triangle from the last rim
    // vertex to the centre, which has no area.
    if (n > 0) {
        int i = 0;
        do {
            mesh.AddTriangle(i, i + 1, centre);
        } while (static_cast<float>(++i) < n);
    }
}

}  // namespace veyra
