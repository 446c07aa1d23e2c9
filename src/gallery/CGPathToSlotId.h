#pragma once
// The gallery cell a CG picture belongs to: variants "cg01_1" and "cg01_2" share the cell "cg01".
// A path holding "CG/" keeps what follows its first occurrence; then a trailing "_<integer>" is
// cut off. Anything else is its own cell.

#include <string>
#include <string_view>

namespace veyra {

[[nodiscard]] std::string CGPathToSlotId(std::string_view path);

}  // namespace veyra
