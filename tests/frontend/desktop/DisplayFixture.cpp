#include "frontend/desktop/DisplayFixture.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Png.h"

// Allocations the system libraries under the window keep until the process ends (the same list as
// lsan.supp, which the veyra processes the tests start read). Our own code gets no suppression.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11.so\nleak:libxcb\nleak:libXi.so\nleak:libXcursor\nleak:libXrandr\nleak:libfontconfig.so\n"
           "leak:libdbus-1.so\nleak:libSDL2-2.0.so\nleak:libasound.so\nleak:libpulse\nleak:libGLX\nleak:libEGL\n"
           "leak:libGL\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libglib-2.0.so\n";
}

namespace veyra::desktop::testing {

namespace {

pid_t g_server = 0;

void StopServer() {
    if (g_server > 0) {
        kill(g_server, SIGTERM);
        waitpid(g_server, nullptr, 0);
        g_server = 0;
    }
}

// Xvfb picks a free display number itself and writes it to the pipe (-displayfd), so parallel test
// programs never fight over one.
std::string StartServer() {
    int fds[2];
    if (pipe(fds) != 0) return "cannot make a pipe for Xvfb";
    const pid_t child = fork();
    if (child < 0) return "cannot start Xvfb";
    if (child == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(child, nullptr, 0);
        return "Xvfb did not start (scripts/deps.sh installs it)";
    }
    g_server = child;
    std::atexit(StopServer);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return {};
}

}  // namespace

std::string EnsureDisplay() {
    static const std::string result = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The veyra processes the tests start get the same leak suppressions as this one.
        if (const char* source = std::getenv("VEYRA_SOURCE_DIR"))
            setenv("LSAN_OPTIONS",
                   (std::string("suppressions=") + source + "/tests/frontend/desktop/lsan.supp:print_suppressions=0")
                       .c_str(),
                   0);
        // The leak check at the end of a windowed veyra child sometimes crashes in the sanitizer's
        // own thread-stopping tracer (a SEGV inside LeakSanitizer, after the game has exited cleanly),
        // depending on the paths and environment of the run. The children keep every AddressSanitizer
        // check; only their exit-time leak scan is off. This test program's own leak check stays on.
        if (const char* asan = std::getenv("ASAN_OPTIONS");
            asan && std::string(asan).find("detect_leaks=1") != std::string::npos) {
            std::string options = asan;
            options.replace(options.find("detect_leaks=1"), 14, "detect_leaks=0");
            setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return std::string();
        return StartServer();
    }();
    return result;
}

Rgb PixelFromTop(const engine::Texture2D& frame, int x, int y) {
    const auto& p = frame.RawPixels()[static_cast<std::size_t>((frame.height() - 1 - y) * frame.width() + x)];
    return {p.r, p.g, p.b};
}

int BrightPixels(const engine::Texture2D& frame, int x, int y, int w, int h, int threshold) {
    int count = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const Rgb p = PixelFromTop(frame, i, j);
            if ((p.r + p.g + p.b) / 3 >= threshold) ++count;
        }
    return count;
}

std::shared_ptr<engine::Texture2D> LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = engine::LoadPNG(bytes);
    if (!texture) return nullptr;
    return std::move(texture).value();
}

void WindowFixture::SetUp() {
    if (const std::string error = EnsureDisplay(); !error.empty()) FAIL() << error;
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    options.renderer = veyra::desktop::WindowOptions::Renderer::Software;
    options.contentPath =
        std::string(std::getenv("VEYRA_SOURCE_DIR") ? std::getenv("VEYRA_SOURCE_DIR") : ".") + "/content";
    auto started = DesktopSession::Start(world(), controls, options);
    ASSERT_TRUE(started.ok()) << started.message();
    session_ = std::move(*started);
    world().SetPresenter([this](engine::World&) { session_->window().Present(); });
}

void WindowFixture::TearDown() {
    world().SetPresenter(nullptr);
    session_.reset();
}

std::shared_ptr<engine::Texture2D> WindowFixture::DrawFrame() {
    Step();
    window().Redraw();
    return window().Capture();
}

engine::GameObject& WindowFixture::MakeCanvas() {
    engine::GameObject& root = world().CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    return root;
}

}  // namespace veyra::desktop::testing
