#pragma once
// Authoring tool: the character set the game's text font must contain, for building the font
// atlas. Five lines of fixed ranges, in ascending order:
//   U+0020–U+007F, U+4E00–U+9FFF, U+3400–U+4DBF, U+20000–U+2A6DF, U+3000–U+303F
// then, when the content uses characters outside them (kana, Cyrillic, accented Latin …), a sixth
// line with those, in ascending order, so a font built from the file can draw every text the
// content holds. The file is UTF-8 and is replaced whole.

#include <filesystem>
#include <set>
#include <string>

#include "platform/core/Expected.h"

namespace veyra {

class AutoChar {
public:
    // Where the file goes (the tool's setting).
    std::string relativePath;

    // The text of the file for these extra characters (those inside the fixed ranges are dropped).
    [[nodiscard]] static std::string BuildText(const std::set<char32_t>& contentCharacters);
    // Every character of every text file (.txt) and every JSON string (.json) under the content
    // folder, line breaks and other control characters left out. Unreadable or non-UTF-8 files are
    // errors, named.
    [[nodiscard]] static engine::Expected<std::set<char32_t>> CollectContentCharacters(
        const std::filesystem::path& content);
    [[nodiscard]] static bool InFixedRanges(char32_t c);

    // Writes the file; logs "字符集文件已生成，路径：" and the path once it is written.
    [[nodiscard]] engine::Expected<void> GenarateChars(const std::set<char32_t>& contentCharacters) const;
};

}  // namespace veyra
