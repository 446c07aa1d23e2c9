#pragma once
// The vertices and triangles a graphic gives the front end to draw: what a graphic that builds its
// own shape (a pie of wedges, say) fills in, and what a front end reads for every graphic that is
// not text. Positions are in the object's own units measured from its pivot (as LocalRect).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Texture.h"

namespace engine {

struct UIVertex {
    Vec3 position;
    Color32 color{255, 255, 255, 255};
    Vec2 uv0;
    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    [[nodiscard]] int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    [[nodiscard]] int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    [[nodiscard]] const std::vector<UIVertex>& vertices() const { return vertices_; }
    // Three per triangle.
    [[nodiscard]] const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
