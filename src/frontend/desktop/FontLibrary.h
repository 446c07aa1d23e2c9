#pragma once
// The window's fonts: one font file (a CJK-capable one, so English, Chinese and Japanese all show)
// opened at each pixel size the frame needs, and its advances in ems, read once per code point at a
// large reference size so layout does not depend on the hinting of small sizes.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Expected.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace veyra::desktop {

class FontLibrary {
public:
    // The font the window uses: $VEYRA_FONT, else <content>/fonts/Text.ttf|.ttc|.otf, else the
    // Debian CJK fonts scripts/deps.sh installs. Empty when none exists.
    [[nodiscard]] static std::string FindFontFile(const std::string& contentPath);

    // Needs TTF_Init to have succeeded.
    [[nodiscard]] static engine::Expected<std::unique_ptr<FontLibrary>> Open(const std::string& file);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at a pixel size (at least 1); null only if the file stopped being readable.
    [[nodiscard]] TTF_Font* AtSize(int pixels);
    // The advance of a code point in ems; a glyph the font lacks counts 1 when wide, else 0.5.
    [[nodiscard]] float Advance(char32_t codePoint);
    [[nodiscard]] const std::string& file() const { return file_; }

private:
    FontLibrary() = default;

    std::string file_;
    TTF_Font* reference_ = nullptr;
    std::unordered_map<int, TTF_Font*> sizes_;
    std::unordered_map<char32_t, float> advances_;
};

}  // namespace veyra::desktop
