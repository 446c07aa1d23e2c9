#pragma once
// The base of everything drawn in a canvas: a colour, a material and whether taps can land on it.
// The front end draws live graphics of shown canvases in the canvas order (see Canvas), using
// EffectiveColor(); the event system hit-tests live graphics with raycastTarget set.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Material.h"
#include "platform/ui/VertexHelper.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // Null draws with the front end's default UI material. Shared unless InstantiateMaterial was
    // called (see Material).
    std::shared_ptr<Material> material;

    // Gives this graphic its own copy of its material (an empty material when it had none) and
    // returns it; once it has its own, later calls return the same one.
    std::shared_ptr<Material> InstantiateMaterial();

    // The colour with the alpha of every canvas group above.
    [[nodiscard]] Color EffectiveColor() const;
    // The nearest canvas above; null when the graphic is not in a UI tree.
    [[nodiscard]] Canvas* canvas() const;

    // The shape the front end draws, rebuilt on every call: a quad over the object's rectangle in
    // the graphic's colour unless a graphic builds its own.
    void PopulateMesh(VertexHelper& mesh) const { OnPopulateMesh(mesh); }
    // True when the graphic builds a shape of its own in its present state (a pie of whole wedges):
    // front ends then draw that mesh, flat in the graphic's colour, instead of their own picture of it.
    [[nodiscard]] virtual bool BuildsOwnMesh() const { return false; }

protected:
    Graphic() = default;
    virtual void OnPopulateMesh(VertexHelper& mesh) const;

private:
    std::shared_ptr<Material> instance_;
};

}  // namespace engine
