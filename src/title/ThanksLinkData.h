#pragma once
// The thanks list's names: one text resource per category, "Data/DisplayName_Cate_<n>" (n = 1, 2,
// …) under the content folder, a localized copy under "Data/Localization/<locale>/" winning for the
// selected text language. One name a line, lines separated by CR LF (a byte-order mark is skipped);
// empty lines and names seen before in the same category are left out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veyra {

class ThanksLinkData {
public:
    ThanksLinkData() = delete;

    static constexpr std::string_view kResourcePrefix = "DisplayName_Cate_";

    // The names of category `cateId`, or none when it has no resource. Reads through the running
    // engine's content and selected locale.
    [[nodiscard]] static std::optional<std::vector<std::string>> LoadListByCate(int cateId);
    // The same from a given content folder and locale (empty: the source texts only).
    [[nodiscard]] static std::optional<std::vector<std::string>> LoadListByCate(int cateId,
                                                                                const std::string& contentPath,
                                                                                const std::string& locale);
    // The names of one resource's bytes.
    [[nodiscard]] static std::vector<std::string> ParseNames(std::string_view text);
};

}  // namespace veyra
