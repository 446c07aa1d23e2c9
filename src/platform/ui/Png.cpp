#include "platform/ui/Png.h"

#include <png.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace engine {

namespace {

static_assert(sizeof(Color32) == 4, "Color32 must be four tightly packed bytes to hand to libpng");

// Frees what libpng allocated on every way out; the simplified API keeps its setjmp inside libpng,
// so no longjmp ever crosses our frames.
class ImageGuard {
public:
    ImageGuard() {
        image.version = PNG_IMAGE_VERSION;
    }
    ~ImageGuard() { png_image_free(&image); }
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;

    png_image image{};
};

std::string Reason(const png_image& image, const char* fallback) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string(fallback);
}

std::unique_ptr<Texture2D> Fail(const std::string& reason, std::string* error) {
    Log::Error("LoadPNG: " + reason);
    if (error) *error = reason;
    return nullptr;
}

}  // namespace

std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture) {
    if (!texture.isReadable)
        throw std::runtime_error("EncodeToPNG on texture '" + texture.name +
                                 "', which is not readable: its pixels are for display only");
    if (texture.width() == 0 || texture.height() == 0) {
        Log::Error("EncodeToPNG: texture '" + texture.name + "' is empty");
        return {};
    }
    ImageGuard guard;
    guard.image.width = static_cast<png_uint_32>(texture.width());
    guard.image.height = static_cast<png_uint_32>(texture.height());
    guard.image.format = PNG_FORMAT_RGBA;
    // A negative stride tells libpng the buffer holds the bottom row first, as ours does.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(guard.image));
    const void* pixels = texture.RawPixels().data();

    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&guard.image, nullptr, &size, 0, pixels, stride, nullptr) || size == 0) {
        Log::Error("EncodeToPNG: " + Reason(guard.image, "libpng could not size the image"));
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&guard.image, out.data(), &size, 0, pixels, stride, nullptr)) {
        Log::Error("EncodeToPNG: " + Reason(guard.image, "libpng could not write the image"));
        return {};
    }
    out.resize(size);
    return out;
}

std::unique_ptr<Texture2D> LoadPNG(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty()) return Fail("no data", error);
    ImageGuard guard;
    if (!png_image_begin_read_from_memory(&guard.image, bytes.data(), bytes.size()))
        return Fail(Reason(guard.image, "not a PNG"), error);

    const png_uint_32 w = guard.image.width;
    const png_uint_32 h = guard.image.height;
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(Texture2D::kMaxSize) ||
        h > static_cast<png_uint_32>(Texture2D::kMaxSize) || std::uint64_t{w} * h > kMaxPngPixels)
        return Fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than allowed", error);

    guard.image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_unique<Texture2D>(static_cast<int>(w), static_cast<int>(h));
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(guard.image));
    if (!png_image_finish_read(&guard.image, nullptr, pixels.data(), stride, nullptr))
        return Fail(Reason(guard.image, "damaged picture data"), error);

    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace engine
