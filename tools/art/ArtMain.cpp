// veyra-art OUT_DIR: draws every picture of the demo into OUT_DIR/<path>.png (OUT_DIR is usually
// content/images). Writes only the pictures it owns; the same build always writes the same bytes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Pictures.h"
#include "platform/ui/Png.h"
#include "platform/ui/Texture2D.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: veyra-art OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const art::Picture& picture : art::AllPictures()) {
        art::Canvas canvas(picture.width, picture.height);
        picture.draw(canvas);
        const auto rgba = canvas.Rgba8();
        // The texture keeps row 0 at the bottom; the canvas is drawn top down.
        std::vector<engine::Color32> pixels(rgba.size() / 4);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::size_t from = static_cast<std::size_t>((y * picture.width + x) * 4);
                const std::size_t to = static_cast<std::size_t>((picture.height - 1 - y) * picture.width + x);
                pixels[to] = engine::Color32{rgba[from], rgba[from + 1], rgba[from + 2], rgba[from + 3]};
            }
        engine::Texture2D texture(picture.width, picture.height);
        texture.SetPixels32(pixels);
        const auto png = engine::EncodeToPNG(texture);
        const auto file = out / (picture.path + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (png.empty() || !stream) {
            std::fprintf(stderr, "veyra-art: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s %dx%d %zu bytes\n", picture.path.c_str(), picture.width, picture.height, png.size());
    }
    return 0;
}
