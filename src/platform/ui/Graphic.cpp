/*
 * Supplies the default look of a UI graphic: a two-triangle quad over the object's rectangle, a
 * private material copy on demand, and a colour dimmed by the canvas groups above. The quad's
 * vertices carry the plain colour; group alpha enters only through EffectiveColor.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

std::shared_ptr<Material> Graphic::InstantiateMaterial() {
    // Assigning another material after the first call makes this comparison fail, so the newly
    // assigned one is copied and becomes the instance.
    if (instance_ && material == instance_) return instance_;
    instance_ = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    material = instance_;
    return instance_;
}

Color Graphic::EffectiveColor() const {
    return color.WithAlpha(color.a * CanvasGroup::EffectiveFor(gameObject()).alpha);
}

Canvas* Graphic::canvas() const { return Canvas::NearestOf(gameObject()); }

void Graphic::OnPopulateMesh(VertexHelper& mesh) const {
    mesh.Clear();
    const Rect r = LocalRect(gameObject());
    const Color32 c = ToColor32(color);
    mesh.AddVert({{r.x, r.y, 0}, c, {0, 0}});
    mesh.AddVert({{r.x, r.y + r.height, 0}, c, {0, 1}});
    mesh.AddVert({{r.x + r.width, r.y + r.height, 0}, c, {1, 1}});
    mesh.AddVert({{r.x + r.width, r.y, 0}, c, {1, 0}});
    // Corners run lower-left, upper-left, upper-right, lower-right, so both triangles share the
    // 0-2 diagonal and wind the same way.
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
}

}  // namespace engine
