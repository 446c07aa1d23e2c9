#pragma once
// Numbers in the story's log lines, written the short way a reader expects ("0.5", "-0.02", "3")
// so that input scripts can wait for them.

#include <string>

namespace veyra {

[[nodiscard]] std::string LogNumber(double value);

}  // namespace veyra
