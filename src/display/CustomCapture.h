#pragma once
// Saves a screenshot when P goes down: "<folder>/<yyyyMMdd-HHmmss>.png", local time, so two
// screenshots within one second overwrite each other. The folder is a setting (empty: the data
// folder's "Screenshots/") and is created when missing; the path is joined by the file system, not
// by pasting separators. "截图完成，截图路径：<path>" is logged only once the file is written; a
// front end that cannot capture the screen, or a file that cannot be written, is logged as an error
// and nothing is claimed.

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace veyra {

class CustomCapture : public engine::Component {
public:
    std::string folder;
    std::string captureName;
    // The current local time; the system clock unless a test sets it.
    std::function<std::time_t()> clock;

    // "yyyyMMdd-HHmmss" of the given time, in the local time zone.
    [[nodiscard]] static std::string FormatName(std::time_t when);
    // Where a screenshot named `name` goes.
    [[nodiscard]] std::filesystem::path PathFor(const std::string& name) const;
    // Takes the screenshot now; true when the file was written.
    bool Capture();

protected:
    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] std::time_t Now() const;
};

}  // namespace veyra
