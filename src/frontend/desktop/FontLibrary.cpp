/*
 * Finds the font file and serves it in two forms: opened fonts by pixel size, and advances in ems
 * by code point. Open must succeed first, since Advance reads the reference font it sets up. Both
 * lookups fill a cache on first use. The library owns every font it hands out and closes them in
 * its destructor, so it has to go before TTF_Quit.
 */
#include "frontend/desktop/FontLibrary.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/ui/TextMeasurer.h"

namespace veyra::desktop {

namespace {

// Also the divisor that turns pixels into ems: an advance of 500 at this size is 0.5 em.
constexpr int kReferencePixels = 1000;

}  // namespace

std::string FontLibrary::FindFontFile(const std::string& contentPath) {
    namespace fs = std::filesystem;
    // Passing an error code keeps is_regular_file from throwing on an unreadable path; the path
    // then just counts as absent.
    std::error_code ec;
    // A variable that is set but names no regular file falls through to the next candidates.
    if (const char* env = std::getenv("VEYRA_FONT"); env && *env && fs::is_regular_file(env, ec)) return env;
    for (const char* ext : {".ttf", ".ttc", ".otf"}) {
        const fs::path candidate = fs::path(contentPath) / "fonts" / (std::string("Text") + ext);
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    for (const char* system :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"})
        if (fs::is_regular_file(system, ec)) return system;
    return {};
}

engine::Expected<std::unique_ptr<FontLibrary>> FontLibrary::Open(const std::string& file) {
    std::unique_ptr<FontLibrary> library(new FontLibrary());
    library->file_ = file;
    library->reference_ = TTF_OpenFont(file.c_str(), kReferencePixels);
    if (!library->reference_) return engine::Fail("the font '" + file + "' cannot be opened: " + TTF_GetError());
    TTF_SetFontHinting(library->reference_, TTF_HINTING_NONE);
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [size, font] : sizes_) TTF_CloseFont(font);
    if (reference_) TTF_CloseFont(reference_);
}

TTF_Font* FontLibrary::AtSize(int pixels) {
    pixels = std::max(pixels, 1);
    if (const auto it = sizes_.find(pixels); it != sizes_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file_.c_str(), pixels);
    // A failed open is not cached, so the next call tries again. Sizes below 1 share the entry for
    // 1.
    if (font) sizes_.emplace(pixels, font);
    return font;
}

float FontLibrary::Advance(char32_t codePoint) {
    if (const auto it = advances_.find(codePoint); it != advances_.end()) return it->second;
    float em = engine::IsWideCodePoint(codePoint) ? 1.0f : 0.5f;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // The fallback in em stands unless the glyph exists and its metrics can be read. Either result
    // is cached.
    if (TTF_GlyphIsProvided32(reference_, static_cast<Uint32>(codePoint)) &&
        TTF_GlyphMetrics32(reference_, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &advance) == 0)
        em = static_cast<float>(advance) / static_cast<float>(kReferencePixels);
    advances_.emplace(codePoint, em);
    return em;
}

}  // namespace veyra::desktop
