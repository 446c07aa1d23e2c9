#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

#include "platform/core/Log.h"
#include "platform/ui/Png.h"
#include "platform/ui/RenderTexture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace engine {
namespace {

// A 5 × 3 picture in which every pixel differs, with transparent and half-transparent ones.
std::unique_ptr<Texture2D> MakePattern() {
    auto t = std::make_unique<Texture2D>(5, 3);
    t->name = "pattern";
    std::vector<Color32> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pixels.push_back({static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100),
                              static_cast<std::uint8_t>(7 + x + y), static_cast<std::uint8_t>((x + y) % 3 * 127)});
    t->SetPixels32(pixels);
    t->Apply();
    return t;
}

TEST(Png, RoundTripKeepsEveryPixelAtItsPlace) {
    const auto original = MakePattern();
    const std::vector<std::uint8_t> bytes = EncodeToPNG(*original);
    ASSERT_FALSE(bytes.empty());

    auto loaded = LoadPNG(bytes);
    ASSERT_TRUE(loaded) << loaded.message();
    const auto& decoded = *loaded;
    EXPECT_EQ(decoded->width(), 5);
    EXPECT_EQ(decoded->height(), 3);
    EXPECT_TRUE(decoded->isReadable);
    EXPECT_EQ(decoded->GetPixels32(), original->GetPixels32());
}

TEST(Png, FileStoresTheTopRowFirst) {
    Texture2D t(2, 2);
    t.SetPixel(0, 1, Color{1, 0, 0, 1});  // upper-left red
    t.SetPixel(0, 0, Color{0, 0, 1, 1});  // lower-left blue
    const auto bytes = EncodeToPNG(t);

    // Read the file with libpng directly: its first row is the top of the picture.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr));
    EXPECT_EQ(rows[0], 255);  // first file row, first pixel: red
    EXPECT_EQ(rows[2], 0);
    EXPECT_EQ(rows[8 + 2], 255);  // second file row: blue
}

// A PNG header chunk (signature + IHDR) claiming the given size, with a correct CRC.
std::vector<std::uint8_t> HeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    std::vector<std::uint8_t> chunk{'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(v >> shift));
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    const auto crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(crc >> shift));
    return out;
}

TEST(Png, DamagedDataGivesAnErrorNotACrash) {
    const std::vector<std::uint8_t> good = EncodeToPNG(*MakePattern());
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> flipped = good;
    flipped[flipped.size() - 20] ^= 0x5A;  // inside the image data: its CRC no longer matches
    const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c :
         {Case{"empty", {}}, Case{"garbage", garbage}, Case{"truncated", truncated}, Case{"flipped", flipped},
          Case{"header only", HeaderClaiming(4, 4)}, Case{"enormous", HeaderClaiming(100000, 100000)}}) {
        LogCapture log;
        const auto refused = LoadPNG(c.bytes, "images/Bad.png");
        ASSERT_FALSE(refused) << c.name;
        EXPECT_FALSE(refused.message().empty()) << c.name;
        EXPECT_EQ(refused.file(), "images/Bad.png") << c.name;
        EXPECT_TRUE(log.ContainsExact("LoadPNG: 'images/Bad.png': " + refused.message()))
            << c.name << ": the file and the reason";
        // Decoding on first use refuses the same files at load: their header or structure is broken.
        const auto later = LoadPNGOnFirstUse(std::make_shared<const std::vector<std::uint8_t>>(c.bytes));
        ASSERT_FALSE(later) << c.name;
        EXPECT_FALSE(later.message().empty()) << c.name;
        if (c.bytes.size() > 8) {
            EXPECT_FALSE(CheckPngStructure(c.bytes).empty()) << c.name;
        }
    }
    EXPECT_EQ(CheckPngStructure(good), "");
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    EXPECT_EQ(CheckPngStructure(trailing), "data after the IEND chunk");
}

// The pixels come when first asked for, the same as a decode at once; until then only the file is kept.
TEST(Png, DecodingOnFirstUseGivesTheSamePixelsWhenTheyAreAskedFor) {
    const auto original = MakePattern();
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(EncodeToPNG(*original));
    auto loaded = LoadPNGOnFirstUse(bytes);
    ASSERT_TRUE(loaded) << loaded.message();
    const auto& later = *loaded;
    EXPECT_EQ(later->width(), 5);
    EXPECT_EQ(later->height(), 3);
    EXPECT_TRUE(later->PixelsPending());
    EXPECT_EQ(later->GetPixel(4, 2), original->GetPixel(4, 2));
    EXPECT_FALSE(later->PixelsPending());
    EXPECT_EQ(later->GetPixels32(), original->GetPixels32());
    // A front end's upload reads the raw pixels, which decodes them too.
    const auto shown = LoadPNGOnFirstUse(bytes);
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)->RawPixels(), original->GetPixels32());
}

// Once a front end holds the pixels on screen, a decoded picture may drop its own copy; what it
// gives back later is the same picture, and pixels a game edited are never dropped.
TEST(Png, AnUploadedPictureFreesItsPixelsOnlyWhenTheyCanBeDecodedAgainAsTheyWere) {
    const auto original = MakePattern();
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(EncodeToPNG(*original));
    auto loaded = LoadPNGOnFirstUse(bytes);
    ASSERT_TRUE(loaded) << loaded.message();
    const auto& shown = *loaded;
    EXPECT_FALSE(shown->ReleasePixelsUntilNextUse()) << "nothing decoded yet, nothing to free";
    (void)shown->RawPixels();
    EXPECT_TRUE(shown->ReleasePixelsUntilNextUse());
    EXPECT_TRUE(shown->PixelsPending());
    EXPECT_EQ(shown->RawPixels(), original->GetPixels32()) << "decoded again on the next use";

    auto loadedAgain = LoadPNGOnFirstUse(bytes);
    ASSERT_TRUE(loadedAgain);
    const auto& edited = *loadedAgain;
    edited->SetPixel(0, 0, Color::Clear());
    EXPECT_FALSE(edited->ReleasePixelsUntilNextUse()) << "an edit exists nowhere else";
    EXPECT_EQ(edited->GetPixel(0, 0), Color::Clear());

    Texture2D made(2, 2);
    EXPECT_FALSE(made.ReleasePixelsUntilNextUse()) << "pixels made in code cannot be had again";
}

// Image data whose deflate stream is broken but whose chunk CRCs were made to match passes the
// structure check; its first use says why in the log and shows transparent black.
TEST(Png, APictureThatFailsItsLateDecodeIsTransparentAndLogged) {
    std::vector<std::uint8_t> bytes = EncodeToPNG(*MakePattern());
    // Find the IDAT chunk, garble its data after the zlib header and recompute its CRC.
    const auto lengthAt = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
               bytes[at + 3];
    };
    std::size_t idat = 8;
    while (idat + 8 < bytes.size() && std::string(bytes.begin() + static_cast<std::ptrdiff_t>(idat + 4),
                                                  bytes.begin() + static_cast<std::ptrdiff_t>(idat + 8)) != "IDAT")
        idat += 12 + lengthAt(idat);
    ASSERT_LT(idat + 8, bytes.size());
    const std::uint32_t length = lengthAt(idat);
    for (std::size_t i = idat + 8 + 2; i < idat + 8 + length; ++i) bytes[i] = 0xFF;
    const auto crc = crc32(0, bytes.data() + idat + 4, static_cast<uInt>(length + 4));
    for (int k = 0; k < 4; ++k)
        bytes[idat + 8 + length + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    ASSERT_EQ(CheckPngStructure(bytes), "");

    auto loaded = LoadPNGOnFirstUse(std::make_shared<const std::vector<std::uint8_t>>(bytes), "images/Garbled.png");
    ASSERT_TRUE(loaded) << loaded.message();
    const auto& later = *loaded;
    LogCapture log;
    EXPECT_EQ(later->GetPixel(0, 0), Color::Clear());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Messages()[0].starts_with("LoadPNG: 'images/Garbled.png': ")) << log.Messages()[0];
    EXPECT_TRUE(log.Messages()[0].ends_with("; it shows as transparent black")) << log.Messages()[0];
}

TEST(Texture2DAccess, NotReadableTextureRefusesPixelAccess) {
    auto owned = MakePattern();
    Texture2D& t = *owned;
    t.Apply(/*makeNoLongerReadable=*/true);
    EXPECT_FALSE(t.isReadable);
    EXPECT_THROW((void)t.GetPixel(0, 0), std::runtime_error);
    EXPECT_THROW((void)t.GetPixels(0, 0, 2, 2), std::runtime_error);
    EXPECT_THROW(t.SetPixel(0, 0, Color::White()), std::runtime_error);
    EXPECT_THROW((void)EncodeToPNG(t), std::runtime_error);
    try {
        (void)t.GetPixels();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'pattern'"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not readable"), std::string::npos);
    }
    EXPECT_EQ(t.RawPixels().size(), 15u);  // still there for the front end
}

TEST(Texture2DAccess, BlocksAreRowsFromTheBottomAndMustFitInside) {
    auto owned = MakePattern();
    Texture2D& t = *owned;
    const std::vector<Color> block = t.GetPixels(1, 1, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0], t.GetPixel(1, 1));
    EXPECT_EQ(block[1], t.GetPixel(2, 1));
    EXPECT_EQ(block[2], t.GetPixel(1, 2));

    LogCapture log;
    EXPECT_TRUE(t.GetPixels(4, 0, 2, 1).empty());
    EXPECT_TRUE(t.GetPixels(-1, 0, 1, 1).empty());
    const auto before = t.GetPixels32();
    t.SetPixels(0, 0, 2, 2, std::vector<Color>(3, Color::White()));  // one short
    EXPECT_EQ(t.GetPixels32(), before);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 3u);

    t.SetPixels(3, 1, 2, 2, std::vector<Color>(4, Color::Black()));
    EXPECT_EQ(t.GetPixel(4, 2), Color::Black());
    EXPECT_EQ(t.GetPixel(9, 9), Color::Black());  // reads clamp to the edge
}

TEST(Texture2DAccess, ApplyBumpsTheUpdateCount) {
    Texture2D t(4, 4);
    const auto before = t.updateCount();
    t.SetPixel(1, 1, Color::White());
    EXPECT_EQ(t.updateCount(), before);
    t.Apply();
    EXPECT_EQ(t.updateCount(), before + 1);
}

TEST(Texture2DAccess, BulkPixelEditsReachTheFrontEndOnlyWithApply) {
    Texture2D t(3, 2);
    auto pixels = t.MutablePixels();
    ASSERT_EQ(pixels.size(), 6u);
    pixels[1 * 3 + 2] = Color32{10, 20, 30, 255};  // row 1, column 2
    EXPECT_EQ(t.GetPixel(2, 1), ToColor(Color32{10, 20, 30, 255}));
    const auto before = t.updateCount();
    pixels[0].a = 9;
    EXPECT_EQ(t.updateCount(), before);
    // However many edits a frame makes, the front end sees one new count to upload.
    t.Apply();
    t.Apply();
    EXPECT_GT(t.updateCount(), before);

    t.Apply(/*makeNoLongerReadable=*/true);
    EXPECT_THROW((void)t.MutablePixels(), std::runtime_error);
    EXPECT_THROW((void)t.Pixels32(), std::runtime_error);
}

TEST(Texture2DAccess, ColoursRoundToTheNearestByte) {
    EXPECT_EQ(ToColor32({0.5f, 1.2f, -1, 0.999f}), (Color32{128, 255, 0, 255}));
    LogCapture log;
    Texture2D bad(0, 10);
    EXPECT_EQ(bad.width(), 0);
    EXPECT_EQ(bad.GetPixel(0, 0), Color::Clear());
    EXPECT_TRUE(log.HasErrors());
}

TEST(SpriteAssets, SpriteOfARenderTargetIsNotAPixelTexture) {
    auto target = std::make_shared<RenderTexture>(64, 32);
    const auto sprite = Sprite::Create(target, {0, 0, 64, 32});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(dynamic_cast<Texture2D*>(sprite->texture().get()), nullptr);
    EXPECT_EQ(sprite->pivotPixels(), (Vec2{32, 16}));
}

}  // namespace
}  // namespace engine
