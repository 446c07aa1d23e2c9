#pragma once
// A shader's settings as a graphic draws with them: a shader name and named float properties (an
// RGB-shift offset, a dissolve value). The front end passes the floats to the shader it draws with.
//
// Materials are shared: every graphic holding the same shared_ptr sees the same values, as all
// images made from one material asset do. A graphic that must change its look alone takes its own
// copy with Graphic::InstantiateMaterial().

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Shaders the front ends draw with, by name, and their float properties. A material made for one of
// them declares its properties with these defaults, so every graphic reads sensible values before
// the game sets any.
namespace shaders {
// Eats the picture away with a noise threshold: 0 shows it whole, 1 has dissolved it completely.
inline constexpr std::string_view kDissolve = "UI/Dissolve";
inline constexpr std::string_view kDissolveValue = "_DissolveValue";  // default 0
// The opacity of the canvas group the picture sits in, which the shader multiplies in itself.
inline constexpr std::string_view kCanvasGroupAlpha = "_CanvasGroupAlpha";  // default 1
}  // namespace shaders

class Material {
public:
    explicit Material(std::string shaderName = {});
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    [[nodiscard]] const std::string& shaderName() const { return shaderName_; }

    // The shader's property list: declaring a property gives it its default value. Setting a
    // property that was not declared declares it.
    void DeclareFloat(std::string name, float defaultValue = 0);
    void SetFloat(std::string_view name, float value);
    // An unknown property reads as 0, as an unset shader value does.
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] bool HasProperty(std::string_view name) const;
    [[nodiscard]] const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    std::string name;

private:
    std::string shaderName_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
