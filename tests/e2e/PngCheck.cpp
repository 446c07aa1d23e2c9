// Reads a PNG with libpng alone (none of the game's code) and prints "WIDTHxHEIGHT" and the number
// of distinct colours, so a test can tell a screenshot is a real picture other tools read.
//   veyra_png_check FILE

#include <cstdio>
#include <png.h>
#include <set>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veyra_png_check FILE\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "not a PNG libpng reads: %s\n", image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "damaged PNG: %s\n", image.message);
        return 1;
    }
    std::set<unsigned> colours;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        colours.insert(static_cast<unsigned>(pixels[i]) << 24 | static_cast<unsigned>(pixels[i + 1]) << 16 |
                       static_cast<unsigned>(pixels[i + 2]) << 8 | pixels[i + 3]);
    std::printf("%ux%u %zu colours\n", image.width, image.height, colours.size());
    return 0;
}
