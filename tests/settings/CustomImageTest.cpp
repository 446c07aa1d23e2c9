/*
 * Checks the mesh an image builds when it is filled radially. The fill is cut into eighths of a
 * turn, drawn as triangles between rim vertices and a shared centre vertex stored last. Any other
 * image type or fill method must give the plain four-corner quad.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "settings/CustomImage.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

class CustomImageTest : public engine::testing::WorldFixture {
protected:
    CustomImageTest() {
        auto& canvas = world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& dial = world().CreateObject("Dial");
        dial.SetParent(&canvas);
        // With the pivot at the lower left corner the rectangle runs from (0, 0) to (80, 40). Its
        // centre is therefore (40, 20) and the ellipse has half-axes of 40 and 20.
        dial.rectTransform().sizeDelta = {80, 40};
        dial.rectTransform().pivot = {0, 0};
        image = &dial.AddComponent<CustomImage>();
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Radial360;
        image->color = {1, 0, 0, 1};
    }
    engine::VertexHelper Mesh() const {
        engine::VertexHelper mesh;
        image->PopulateMesh(mesh);
        return mesh;
    }
    CustomImage* image = nullptr;
};

TEST_F(CustomImageTest, TheFillShowsInWholeEighths) {
    struct Case {
        float fill;
        int rim;        // rim vertices
        int triangles;  // the last one of a fractional fill has no area
    };
    // A fill of 0.3 covers 2.4 eighths: rim vertices at 0, 1 and 2 eighths, and three triangles as
    // the fraction is rounded up. A fill of 0.5 is exactly 4 eighths, giving five rim vertices and
    // four triangles.
    for (const Case c : {Case{0, 1, 0}, Case{0.3f, 3, 3}, Case{0.5f, 5, 4}, Case{1, 9, 8}}) {
        image->SetFillAmount(c.fill);
        const auto mesh = Mesh();
        ASSERT_EQ(mesh.currentVertCount(), c.rim + 1) << c.fill;
        EXPECT_EQ(mesh.currentIndexCount(), c.triangles * 3) << c.fill;
        // The centre follows the rim, so its index equals the rim count, and each triangle must
        // end on it.
        const auto& centre = mesh.vertices().back().position;
        EXPECT_FLOAT_EQ(centre.x, 40);
        EXPECT_FLOAT_EQ(centre.y, 20);
        for (int t = 0; t < mesh.currentIndexCount(); t += 3)
            EXPECT_EQ(mesh.indices()[static_cast<std::size_t>(t + 2)], c.rim) << c.fill;
        for (const auto& v : mesh.vertices()) EXPECT_EQ(v.color, (engine::Color32{255, 0, 0, 255}));
    }
    // The full fill: an octagon in the rectangle's ellipse, closing on its first vertex.
    image->SetFillAmount(1);
    const auto mesh = Mesh();
    // The rim starts at angle 0, at (80, 20). Vertex 2 is a quarter turn on, at (40, 40), and
    // vertex 8 is back at the start.
    EXPECT_FLOAT_EQ(mesh.vertices()[0].position.x, 80);
    EXPECT_FLOAT_EQ(mesh.vertices()[0].position.y, 20);
    EXPECT_NEAR(mesh.vertices()[2].position.x, 40, 1e-4);
    EXPECT_FLOAT_EQ(mesh.vertices()[2].position.y, 40);
    EXPECT_NEAR(mesh.vertices()[8].position.x, mesh.vertices()[0].position.x, 1e-4);
    // 0.3: two wedges up to 90°, the degenerate third on the last rim vertex.
    image->SetFillAmount(0.3f);
    const auto part = Mesh();
    // With three rim vertices the centre is vertex 3, so the third triangle reads 2, 3, 3 and
    // covers nothing.
    EXPECT_EQ(part.indices()[6], 2);
    EXPECT_EQ(part.indices()[7], 3);
}

TEST_F(CustomImageTest, OtherImagesAreDrawnAsThePlainImage) {
    // Each pair breaks just one of the two conditions for the radial mesh.
    for (const auto& [type, method] : {std::pair{engine::ImageType::Simple, engine::FillMethod::Radial360},
                                       std::pair{engine::ImageType::Filled, engine::FillMethod::Horizontal}}) {
        image->type = type;
        image->fillMethod = method;
        const auto mesh = Mesh();
        EXPECT_EQ(mesh.currentVertCount(), 4);
        EXPECT_EQ(mesh.currentIndexCount(), 6);
    }
}

}  // namespace
}  // namespace veyra
