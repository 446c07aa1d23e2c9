// veyra-art OUT_DIR: draws every picture of the demo into OUT_DIR/<path>.png (OUT_DIR is usually
// content/images). Writes only the pictures it owns; the same build always writes the same bytes.
// veyra-art --movies: lists the movies ("NAME SECONDS FPS WIDTH HEIGHT" a line).
// veyra-art --movie NAME: writes that movie's frames to stdout as raw RGB24, rows top down.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Movies.h"
#include "Pictures.h"
#include "platform/ui/Png.h"
#include "platform/ui/Texture2D.h"

namespace {

int Movies(int argc, char** argv) {
    const auto movies = art::AllMovies();
    if (argc == 2) {
        for (const art::Movie& m : movies)
            std::printf("%s %g %d %d %d\n", m.name.c_str(), m.seconds, m.fps, m.width, m.height);
        return 0;
    }
    for (const art::Movie& m : movies) {
        if (m.name != argv[2]) continue;
        const int frames = static_cast<int>(std::lround(m.seconds * m.fps));
        for (int f = 0; f < frames; ++f) {
            const auto rgb = art::MovieFrame(m, f);
            if (std::fwrite(rgb.data(), 1, rgb.size(), stdout) != rgb.size()) return 1;
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "veyra-art: no movie '%s'\n", argv[2]);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--movies") return Movies(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--movie") return Movies(argc, argv);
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
                const auto width = static_cast<std::size_t>(picture.width);
                const std::size_t from = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
                const std::size_t to =
                    static_cast<std::size_t>(picture.height - 1 - y) * width + static_cast<std::size_t>(x);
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
