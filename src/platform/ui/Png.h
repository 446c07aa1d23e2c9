#pragma once
// PNG encoding and decoding of pixel textures (libpng's simplified API).
//
// Row order: a PNG stores its top row first; a Texture2D keeps row 0 at the bottom. Encoding
// writes the texture's top row (y = height − 1) first and decoding puts the file's last row at
// y = 0, so LoadPNG(EncodeToPNG(t)) has exactly t's pixels at the same coordinates.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/ui/Texture2D.h"

namespace engine {

// Largest decoded picture, in pixels; the header of a damaged or hostile file can claim any size,
// and the pixels are allocated before they are read.
inline constexpr std::uint64_t kMaxPngPixels = 8192ull * 8192ull;

// 8-bit RGBA PNG of the texture. An empty texture gives an empty vector and an error line.
// Reading pixels of a texture that is not readable throws std::runtime_error, as GetPixels does.
[[nodiscard]] std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);

// Decodes any PNG (palette, grey, 16-bit, with or without alpha) into an RGBA8 texture that is
// readable (never null). Damaged, truncated or oversized data fails with the reason ("not a PNG");
// these loaders also log it, naming the picture when `name` is given ("LoadPNG:
// 'Backgrounds/Rain': not a PNG"), so every refused picture is reported once whoever asked.
[[nodiscard]] Expected<std::unique_ptr<Texture2D>> LoadPNG(std::span<const std::uint8_t> bytes,
                                                           std::string_view name = {});

// The file's structure without its pixels: the signature, a first IHDR chunk, every chunk whole
// and matching its CRC, an IEND at the end. Empty when it holds; otherwise why not.
[[nodiscard]] std::string CheckPngStructure(std::span<const std::uint8_t> bytes);

// Like LoadPNG, but the pixels are decoded the first time they are asked for: the header, size
// and structure (CheckPngStructure) are checked now, and a file that still fails to decode then
// logs why and shows transparent black. The texture keeps the file's bytes until then.
// `name` is what the late error line calls the picture.
[[nodiscard]] Expected<std::unique_ptr<Texture2D>> LoadPNGOnFirstUse(
    std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string_view name = {});

// How content pictures are decoded in this process: at once (the default), or on first use, for
// runs that never look at most pixels (headless play, lint). LoadContentPNG follows it.
enum class PictureDecoding { AtOnce, OnFirstUse };
void SetContentPictureDecoding(PictureDecoding decoding);
[[nodiscard]] PictureDecoding ContentPictureDecoding();
[[nodiscard]] Expected<std::unique_ptr<Texture2D>> LoadContentPNG(std::vector<std::uint8_t> bytes,
                                                                  std::string_view name = {});
[[nodiscard]] Expected<std::unique_ptr<Texture2D>> LoadContentPNG(
    std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string_view name = {});

}  // namespace engine
