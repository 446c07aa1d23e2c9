#pragma once
// A command that names content resources (pictures, clips …) implements this, so the script linter
// can tell a writer about a missing file before anyone plays the line. The game's own commands can
// implement it the same way.

#include <string>
#include <vector>

namespace engine {

struct ResourceReference {
    std::string folder;                   // content folder: "images", "audio" …
    std::vector<std::string> extensions;  // the loader's extensions, e.g. {".png"}
    std::string path;                     // resource path as the script gave it
};

class IResourceCommand {
public:
    virtual ~IResourceCommand() = default;
    // The resources this command would load as its parameters stand; empty paths are left out.
    [[nodiscard]] virtual std::vector<ResourceReference> ReferencedResources() const = 0;
};

}  // namespace engine
