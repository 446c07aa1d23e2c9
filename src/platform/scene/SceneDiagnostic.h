#pragma once
// One problem found in a scene file: the file ("scenes/Title.json"), the JSON pointer of the value
// at fault ("/objects/0/components/1/color", empty for the whole file) and what is wrong with it.
// Loading logs and returns them; the linter prints them.

#include <string>

namespace engine {

struct SceneDiagnostic {
    std::string file;
    std::string path;
    std::string message;

    // "scenes/Title.json: /objects/0/name: expected a string"
    [[nodiscard]] std::string ToString() const {
        return path.empty() ? file + ": " + message : file + ": " + path + ": " + message;
    }
    friend bool operator==(const SceneDiagnostic&, const SceneDiagnostic&) = default;
};

}  // namespace engine
