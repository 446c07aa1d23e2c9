// The window front end:
//   BM_WindowStart/0|1|2      `veyra --window --input`, from the spawn until a frame reached the
//                             screen: the first frame, the first that shows the title (goal:
//                             ≤ 60 ms, peak memory ≤ 40 MiB), the first after the first line of a
//                             new game was wholly revealed
// and, with SDL's software renderer (the same pixels and costs on every machine):
//   BM_DrawStoryFrame/0       one full frame of the story scene (background, dialogue panel, name
//                             box, a two-line text) drawn at 1920 × 1080 (goal: ≤ 8 ms)
//   BM_DrawStoryFrame/1       the same, shown in the window
//   BM_MovieFrame             one 1280 × 720 movie picture decoded, uploaded and drawn (goal: at
//                             30 pictures a second, ≥ 50 % of a core left: ≤ 16.7 ms)
// Needs a display; scripts/bench.sh starts Xvfb when none is set.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include "VeyraProcess.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/common/GameControls.h"
#include "frontend/desktop/DesktopSession.h"
#include "frontend/desktop/MovieDecoder.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Png.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"

namespace {

namespace fs = std::filesystem;

// The process id is the only varying part of the name, so each call in one process gives the same
// folder. Creating it again does no harm, and a benchmark that removes it leaves the next one to
// recreate it.
fs::path Scratch() {
    const fs::path dir = fs::temp_directory_path() / ("veyra-window-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// `veyra --window --input` from the spawn to the moment a frame reached the screen, as the window
// logs it (VEYRA_LOG_FRAMES): 0, its first frame; 1, the first frame that shows the title; 2, the
// frame that shows the first line of a new game wholly revealed.
// The process's peak memory at that moment is the peak_MiB counter. The renderer is the window's
// own choice (SDL's software renderer under Xvfb).
void BM_WindowStart(benchmark::State& state) {
    const fs::path dir = Scratch();
    const fs::path input = dir / "input.txt";
    const bool toLine = state.range(0) == 2;
    std::ofstream(input) << "until \"Panel shown: TitleMenu\" 10\n"
                         << (toLine ? "click /UI/ModalUI/TitleMenu/NewGame\nuntil \"Printed: \" 10\n" : "frames 2\n")
                         << "quit\n";
    const std::vector<std::string> args = {
        "--window", "--content",   bench::DemoContent().string(), "--data", (dir / "data").string(),
        "--input",  input.string()};
    const std::string event = state.range(0) == 0 ? "" : toLine ? "Printed: " : "Panel shown: TitleMenu";
    setenv("VEYRA_LOG_FRAMES", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    long peakKiB = 0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(dir / "data", ec);
        const bench::LineRun run = bench::RunVeyraUntilShown(args, event);
        if (run.status != 0 || run.seconds <= 0) {
            state.SkipWithError("veyra --window did not show the frame (is there a display?)");
            break;
        }
        state.SetIterationTime(run.seconds);
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_WindowStart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Gives fixed answers in place of a game, so a session can be started over a bare world with no
// story running.
class NoControls final : public veyra::frontend::GameControls {
public:
    [[nodiscard]] std::vector<veyra::frontend::VisibleChoice> VisibleChoices() const override { return {}; }
    [[nodiscard]] bool InteractionBlocked() const override { return false; }
    bool PressBackKey() override { return true; }
};

// A window session at the given size, hidden, drawing in software.
struct Session {
    // The session is started with references to world and controls. Members are destroyed in
    // reverse order, so keeping it declared after them ends it while both still exist.
    engine::World world;
    NoControls controls;
    std::unique_ptr<veyra::desktop::DesktopSession> session;
    engine::GameObject* canvas = nullptr;

    Session(int width, int height) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        veyra::desktop::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        options.renderer = veyra::desktop::WindowOptions::Renderer::Software;
        options.contentPath = bench::DemoContent().string();
        auto started = veyra::desktop::DesktopSession::Start(world, controls, options);
        if (started) session = std::move(*started);
        canvas = &world.CreateObject("UI");
        auto& c = canvas->AddComponent<engine::Canvas>();
        c.referenceResolution = {1920, 1080};
        c.matchWidthOrHeight = 0.5f;
    }
    engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec2 anchorMin,
                              engine::Vec2 anchorMax, engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject& o = world.CreateObject(name, &parent);
        auto& r = o.rectTransform();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = {0, 0};
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
};

void BM_DrawStoryFrame(benchmark::State& state) {
    Session s(1920, 1080);
    if (!s.session) {
        state.SkipWithError("no window (is there a display?)");
        return;
    }
    std::ifstream in(bench::DemoContent() / "images" / "Backgrounds" / "Forest.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = engine::LoadPNG(bytes);
    std::shared_ptr<engine::Texture> background =
        decoded ? std::shared_ptr<engine::Texture>(std::move(decoded).value()) : nullptr;
    s.Child(*s.canvas, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<engine::RawImage>().texture =
        background;
    auto& panel = s.Child(*s.canvas, "Dialogue", {0, 0}, {1, 0}, {0, 0}, {0, 320});
    panel.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
    auto& author = s.Child(panel, "Author", {0, 1}, {0, 1}, {80, 0}, {400, 64});
    author.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.3f, 0.9f};
    auto& name = s.Child(author, "Label", {0, 0}, {1, 1}, {12, 0}, {-24, 0}).AddComponent<engine::Text>();
    name.text = "Morwen";
    name.fontSize = 40;
    auto& line = s.Child(panel, "Text", {0, 0}, {1, 1}, {80, 40}, {-160, -80}).AddComponent<engine::Text>();
    line.text =
        "Not yet. I'm waiting for the lantern. It comes every year on the night the rain stops, "
        "and this year I mean to see where it goes.";
    line.fontSize = 36;
    s.world.Tick(1.0 / 60.0);
    auto& window = s.session->window();
    window.Redraw();  // the first frame uploads the background and renders the glyph runs
    if (state.range(0) == 0)
        for (auto _ : state) window.DrawOffscreen();
    else
        for (auto _ : state) window.Redraw();
}
// 0: drawing the frame; 1: drawing and showing it (the X server's copy included).
BENCHMARK(BM_DrawStoryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 1280 × 720 MPEG-4 movie of moving gradients, 30 pictures a second.
bool WriteMovie(const fs::path& file, int pictures) {
    AVFormatContext* out = nullptr;
    // The container is named outright, so the file's extension does not decide it.
    if (avformat_alloc_output_context2(&out, nullptr, "matroska", file.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = 1280;
    enc->height = 720;
    enc->time_base = {1, 30};
    enc->framerate = {30, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->gop_size = 12;
    enc->bit_rate = 4'000'000;
    // Such a container stores the codec headers once in its own header. The flag must be set
    // before the encoder is opened, since opening it produces those headers.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, codec, nullptr) < 0) return false;
    // Copied only after opening, so that the codec headers reach the stream as well.
    avcodec_parameters_from_context(stream->codecpar, enc);
    stream->time_base = enc->time_base;
    if (avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    // Writing the header may replace the stream's time base, which is why packets are rescaled
    // from the encoder's. With a base of 1/1000, picture 3 at 1/30 gets the timestamp 100.
    if (avformat_write_header(out, nullptr) < 0) return false;
    AVFrame* frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = enc->width;
    frame->height = enc->height;
    // The format and size set above decide how large the planes are, so they must come first.
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // Takes packets until the encoder wants another picture or, after the flush, has no more.
    // Writing a packet hands over its data and leaves it blank, so one packet serves for all of
    // them.
    const auto drain = [&] {
        while (avcodec_receive_packet(enc, packet) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet);
        }
    };
    for (int i = 0; i < pictures; ++i) {
        // The encoder may still hold the previous picture's buffers; this gives the frame its own
        // copy in that case, so the new pixels don't alter a picture being encoded.
        av_frame_make_writable(frame);
        // Rows are linesize bytes apart, which can be more than the width. The brightness wraps at
        // 256 (x 250, y 10 in picture 0 gives 260, stored as 4) and moves on by 8 each picture.
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x)
                frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>((x + y + i * 8) & 0xff);
        // In YUV 4:2:0 the two colour planes have half the width and half the height, hence 640 ×
        // 360.
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>((x * 2 + i * 3) & 0xff);
                frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>((y * 2 + i * 5) & 0xff);
            }
        // Counted in the encoder's time base, so one step is 1/30 s.
        frame->pts = i;
        avcodec_send_frame(enc, frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended; the drain after it collects the
    // pictures it was still holding back.
    avcodec_send_frame(enc, nullptr);
    drain();
    // The trailer must be written after the last packet and while the output is still open.
    av_write_trailer(out);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avio_closep(&out->pb);
    avformat_free_context(out);
    return true;
}

void BM_MovieFrame(benchmark::State& state) {
    const fs::path dir = Scratch();
    fs::create_directories(dir / "content" / "movies");
    constexpr int kPictures = 90;
    if (!WriteMovie(dir / "content" / "movies" / "Bench.mkv", kPictures)) {
        state.SkipWithError("cannot write the movie");
        return;
    }
    Session s(1280, 720);
    if (!s.session) {
        state.SkipWithError("no window (is there a display?)");
        return;
    }
    auto& raw = s.Child(*s.canvas, "Movie", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<engine::RawImage>();
    auto& window = s.session->window();
    std::unique_ptr<veyra::desktop::MovieDecoder> decoder;
    const auto restart = [&] {
        decoder = std::make_unique<veyra::desktop::MovieDecoder>((dir / "content").string());
        raw.texture =
            decoder->Start({.name = "Bench", .file = {}, .seconds = kPictures / 30.0, .width = 1280, .height = 720});
    };
    restart();
    s.world.Tick(1.0 / 60.0);
    for (auto _ : state) {
        if (!decoder->IsPlaying()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        decoder->Update(1.0 / 30.0);
        window.Redraw();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_MovieFrame)->Unit(benchmark::kMillisecond);

}  // namespace
