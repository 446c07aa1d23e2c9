#pragma once
// What a reader sees of a text made for the screen, for terminal play: the rich-text tags that only
// style it (colour, bold, size …) are dropped, and an inline picture, which in this game is always
// a struck-out name, becomes the bar the story prints for a struck-out name ("███"). Any other
// angle bracket is the writer's own and stays.

#include <string>
#include <string_view>

namespace veyra::frontend {

[[nodiscard]] std::string ReaderText(std::string_view text);

// The lines of a history entry for a picked choice: the options, the picked ones marked "> " and
// the others, shown faded on screen, indented to match.
[[nodiscard]] std::string ReaderChoiceLine(std::string_view option);

}  // namespace veyra::frontend
