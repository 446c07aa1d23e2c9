/*
 * Converts between Texture2D pixels and PNG bytes in memory through libpng's simplified API, with
 * a negative row stride in both directions to flip the row order. Loading checks the size in the
 * header before making room for pixels, then either decodes at once or leaves the bytes with a
 * callback that decodes later. A process-wide setting picks between those two paths for
 * LoadContentPNG. Refused input goes through one helper that logs the reason and returns it as the
 * error.
 */
#include "platform/ui/Png.h"

#include <algorithm>
#include <atomic>
#include <png.h>
#include <stdexcept>
#include <zlib.h>

#include "platform/core/Log.h"

namespace engine {

namespace {

static_assert(sizeof(Color32) == 4, "Color32 must be four tightly packed bytes to hand to libpng");

// Frees what libpng allocated on every way out; the simplified API keeps its setjmp inside libpng,
// so no longjmp ever crosses our frames.
class ImageGuard {
public:
    // libpng refuses a png_image whose version field does not match, and needs the rest zeroed,
    // which the member's {} has already done.
    ImageGuard() { image.version = PNG_IMAGE_VERSION; }
    ~ImageGuard() { png_image_free(&image); }
    // A copy would share libpng's internal pointer, and both destructors would free it.
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;

    png_image image{};
};

// The fallback covers failures that leave libpng's message empty, such as a sizing call that
// succeeds but reports 0 bytes.
std::string Reason(const png_image& image, const char* fallback) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string(fallback);
}

// Logs the line every refused picture gets, and gives the reason back to the caller.
Error Refuse(const std::string& reason, std::string_view name) {
    Log::Error("LoadPNG: " + (name.empty() ? std::string() : "'" + std::string(name) + "': ") + reason);
    return engine::Fail(reason).About(std::string(name));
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

    // With a null buffer libpng only reports the size it needs. The second call must get the same
    // format, pixels and stride for that size to hold.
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
    // The write sets size to the bytes actually produced, so the vector is cut to match.
    out.resize(size);
    return out;
}

std::string CheckPngStructure(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return "not a PNG";
    // Reads four bytes, highest first: 00 00 00 0D gives 13. The caller must have checked that all
    // four exist.
    const auto word = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
               std::uint32_t{bytes[at + 3]};
    };
    std::size_t at = 8;
    bool first = true;
    for (;;) {
        // A chunk takes at least 12 bytes: length, type and CRC, 4 each. Since at only moves past
        // chunks already found whole, the subtraction cannot wrap.
        if (bytes.size() - at < 12) return "the file ends inside a chunk";
        const std::uint32_t length = word(at);
        // Compares with what is left instead of adding to length, so a huge claimed length cannot
        // overflow. The PNG limit of 2^31 - 1 also keeps length + 4 within uInt.
        if (length > 0x7fffffffu || bytes.size() - at - 12 < length) return "the file ends inside a chunk";
        const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (first && type != "IHDR") return "the first chunk is not IHDR";
        first = false;
        // The CRC covers type and data but not the length field. For a 13-byte IHDR that is 17
        // bytes from at + 4, with the stored CRC at at + 21.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), bytes.data() + at + 4, static_cast<uInt>(length + 4));
        if (crc != word(at + 8 + length)) return "chunk " + type + " is damaged (CRC mismatch)";
        at += 12 + std::size_t{length};
        if (type == "IEND") return at == bytes.size() ? std::string() : std::string("data after the IEND chunk");
    }
}

Expected<std::unique_ptr<Texture2D>> LoadPNGOnFirstUse(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                       std::string_view name) {
    if (!bytes || bytes->empty()) return Refuse("no data", name);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    {
        // Reads just the header for the size; closing the block frees libpng's state before the
        // structure check and the texture.
        ImageGuard guard;
        if (!png_image_begin_read_from_memory(&guard.image, bytes->data(), bytes->size()))
            return Refuse(Reason(guard.image, "not a PNG"), name);
        w = guard.image.width;
        h = guard.image.height;
    }
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(Texture2D::kMaxSize) ||
        h > static_cast<png_uint_32>(Texture2D::kMaxSize) || std::uint64_t{w} * h > kMaxPngPixels)
        return Refuse("picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than allowed", name);
    if (std::string damage = CheckPngStructure(*bytes); !damage.empty()) return Refuse(damage, name);
    // The callback may run long after this call, so it shares ownership of the bytes and copies
    // the name, whose view may no longer be valid by then.
    auto texture = Texture2D::WithPixelsOnFirstUse(
        static_cast<int>(w), static_cast<int>(h), [bytes, name = std::string(name)](std::span<Color32> pixels) {
            ImageGuard guard;
            if (!png_image_begin_read_from_memory(&guard.image, bytes->data(), bytes->size())) {
                (void)Refuse(Reason(guard.image, "not a PNG") + "; it shows as transparent black", name);
                return;
            }
            guard.image.format = PNG_FORMAT_RGBA;
            // libpng is not told how long the buffer is, so its size must match the header exactly
            // before anything is written.
            if (pixels.size() != std::size_t{guard.image.width} * guard.image.height) return;
            const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(guard.image));
            if (!png_image_finish_read(&guard.image, nullptr, pixels.data(), stride, nullptr)) {
                (void)Refuse(Reason(guard.image, "damaged picture data") + "; it shows as transparent black", name);
                // A failed read may already have filled some rows, so the whole buffer is reset
                // rather than showing part of a picture.
                std::fill(pixels.begin(), pixels.end(), Color32{});
            }
        });
    texture->Apply();
    return texture;
}

namespace {
// Atomic, so it can be changed while other threads load. A change affects later LoadContentPNG
// calls, not textures already made.
std::atomic<PictureDecoding> g_contentDecoding{PictureDecoding::AtOnce};
}  // namespace

void SetContentPictureDecoding(PictureDecoding decoding) { g_contentDecoding = decoding; }

PictureDecoding ContentPictureDecoding() { return g_contentDecoding; }

Expected<std::unique_ptr<Texture2D>> LoadContentPNG(std::vector<std::uint8_t> bytes, std::string_view name) {
    // LoadPNG only borrows the vector and finishes with it before returning; the deferred path has
    // to take it over.
    if (ContentPictureDecoding() == PictureDecoding::AtOnce) return LoadPNG(bytes, name);
    return LoadPNGOnFirstUse(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), name);
}

Expected<std::unique_ptr<Texture2D>> LoadContentPNG(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                    std::string_view name) {
    if (ContentPictureDecoding() == PictureDecoding::OnFirstUse) return LoadPNGOnFirstUse(std::move(bytes), name);
    // Needed before the dereference below; the deferred path makes its own null check and gives
    // the same reason.
    if (!bytes) return Refuse("no data", name);
    return LoadPNG(*bytes, name);
}

Expected<std::unique_ptr<Texture2D>> LoadPNG(std::span<const std::uint8_t> bytes, std::string_view name) {
    if (bytes.empty()) return Refuse("no data", name);
    // One guard spans both steps, because png_image_finish_read continues from the state the
    // header read opened.
    ImageGuard guard;
    if (!png_image_begin_read_from_memory(&guard.image, bytes.data(), bytes.size()))
        return Refuse(Reason(guard.image, "not a PNG"), name);

    const png_uint_32 w = guard.image.width;
    const png_uint_32 h = guard.image.height;
    // The product is taken in 64 bits so it cannot wrap; 8192 x 8192 is exactly at the pixel limit
    // and passes it.
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(Texture2D::kMaxSize) ||
        h > static_cast<png_uint_32>(Texture2D::kMaxSize) || std::uint64_t{w} * h > kMaxPngPixels)
        return Refuse("picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than allowed", name);

    // Set after the header read, which stores the file's own format here, and before the stride,
    // which depends on it: a width of 100 gives -400 bytes.
    guard.image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_unique<Texture2D>(static_cast<int>(w), static_cast<int>(h));
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(guard.image));
    if (!png_image_finish_read(&guard.image, nullptr, pixels.data(), stride, nullptr))
        return Refuse(Reason(guard.image, "damaged picture data"), name);

    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace engine
