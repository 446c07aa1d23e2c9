// `veyra --window` over the demo content, driven by input scripts that take screenshots, each
// screenshot checked by what a player must see at known places. The window is 1280 × 720, so the
// 1920 × 1080 layout is drawn at two thirds.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "frontend/desktop/DisplayFixture.h"
#include "support/TempDir.h"

namespace veyra::desktop::testing {
namespace {

namespace fs = std::filesystem;

std::string SourceDir() { return std::getenv("VEYRA_SOURCE_DIR") ? std::getenv("VEYRA_SOURCE_DIR") : "."; }

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string error = EnsureDisplay(); !error.empty()) GTEST_FAIL() << error;
    }

    // Runs veyra with the script; returns its exit status.
    int Run(const std::string& script, bool window, const fs::path& log, const std::string& environment = "") {
        const fs::path input = dir_ / "input.txt";
        std::ofstream(input) << script;
        const fs::path data = dir_ / (window ? "data-window" : "data-headless");
        const std::string command = std::string("cd '") + SourceDir() + "' && " + environment + " " + VEYRA_BINARY +
                                    (window ? " --window" : "") + " --content content --data '" + data.string() +
                                    "' --input '" + input.string() + "' --log '" + log.string() + "' > '" +
                                    (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::shared_ptr<engine::Texture2D> Shot(const char* name) { return LoadPng(dir_ / name); }
    fs::path Path(const char* name) const { return dir_ / name; }
    std::string Output() const { return ReadFile(dir_ / "out.txt"); }

private:
    engine::testing::TempDir dir_;
};

// The demo starts on its title screen; a new game begins the story.
const char* const kTitle = R"(
resize 1280 720
until "Panel shown: TitleMenu" 10
# the menu fades in
frames 60
screenshot "title.png"
click /UI/ModalUI/TitleMenu/NewGame
)";

// Reads on line by line (however many lines the opening has) until the first choice is offered;
// Return does nothing while the choice panel waits for a pick.
std::string ToTheChoice() {
    std::string script = "until \"Printed: \" 5\nscreenshot \"first-line.png\"\n";
    for (int i = 0; i < 40; ++i) script += "key Return\nframes 20\n";
    script += "until \"Choices: \" 5\n# the panel fades in\nframes 30\nscreenshot \"choices.png\"\nchoose 1\n";
    script += "until \"Printed: \" 5\nquit\n";
    return script;
}

TEST_F(WindowEndToEndTest, TheGameIsDrawnFromItsTitleThroughItsFirstLineToItsChoice) {
    std::string script = std::string(kTitle) + ToTheChoice();
    for (const char* name : {"title.png", "first-line.png", "choices.png"}) {
        const std::string quoted = std::string("\"") + name + "\"";
        script.replace(script.find(quoted), quoted.size(), "\"" + Path(name).string() + "\"");
    }
    ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();

    const auto title = Shot("title.png");
    ASSERT_TRUE(title) << "the screenshot was written";
    const Rgb backdrop = PixelFromTop(*title, 40, 40);
    EXPECT_GT(backdrop.b, backdrop.r) << "the title's blue backdrop";
    // "New game": 360 × 80 at (560, 160) from the centre of the 1920 × 1080 layout, so at
    // x 893…1133 and, from the top, y 227…280 in this window; its label is drawn inside.
    EXPECT_GT(BrightPixels(*title, 893, 227, 240, 53), 100) << "the New game label";
    EXPECT_EQ(BrightPixels(*title, 1140, 0, 140, 720), 0) << "nothing right of the buttons";

    const auto first = Shot("first-line.png");
    ASSERT_TRUE(first) << "the screenshot was written";
    ASSERT_EQ(first->width(), 1280);
    ASSERT_EQ(first->height(), 720);
    // Above the dialogue panel the forest at night shows: a blue sky, not the black of no picture.
    const Rgb sky = PixelFromTop(*first, 640, 100);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 25);
    // Left of the moon (x 893…973 at this size) nothing above the panel is bright.
    EXPECT_EQ(BrightPixels(*first, 0, 0, 860, 440), 0) << "no text above the panel";
    // The dialogue text's label covers x 53…1227 and, from the top, y 533…693 at this size; the
    // line is drawn along its top.
    EXPECT_GT(BrightPixels(*first, 53, 520, 500, 60), 300) << "the printed line's letters";
    EXPECT_EQ(BrightPixels(*first, 700, 520, 520, 180), 0) << "a one-line text stays short of the far side";

    const auto choices = Shot("choices.png");
    ASSERT_TRUE(choices);
    // Two buttons, one above the other, centred: each set off from the forest around them and
    // each with its label's letters inside.
    const Rgb around = PixelFromTop(*choices, 300, 270);
    for (const int y : {272, 352}) {
        const Rgb button = PixelFromTop(*choices, 400, y);
        EXPECT_GT(std::abs(button.r - around.r) + std::abs(button.g - around.g) + std::abs(button.b - around.b), 20)
            << "a button at y " << y << ": " << button.r << "," << button.g << "," << button.b << " on " << around.r
            << "," << around.g << "," << around.b;
        EXPECT_GT(BrightPixels(*choices, 500, y - 25, 280, 50), 100) << "its label at y " << y;
    }
    EXPECT_GT(BrightPixels(*choices, 53, 520, 300, 60), 50) << "the question stays shown under the choice";
}

TEST_F(WindowEndToEndTest, AScriptedRunLogsTheSameLinesWithAndWithoutTheWindow) {
    const std::string script = R"(
until "Panel shown: TitleMenu" 10
click /UI/ModalUI/TitleMenu/NewGame
until "Printed: " 5
key Return
until "Printed: " 5
back
frames 5
quit
)";
    ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();
    ASSERT_EQ(Run(script, false, Path("headless.log")), 0) << Output();
    std::string window = ReadFile(Path("window.log"));
    std::string headless = ReadFile(Path("headless.log"));
    // Only the front end's name and the data folder differ, besides the window's own lines (which
    // renderer draws), which headless has no counterpart for.
    const std::string own = "INFO  Window: renderer ";
    ASSERT_NE(window.find(own), std::string::npos) << "the window says which renderer draws";
    for (std::size_t at; (at = window.find(own)) != std::string::npos;) {
        const std::size_t start = window.rfind('\n', at) == std::string::npos ? 0 : window.rfind('\n', at) + 1;
        window.erase(start, window.find('\n', at) + 1 - start);
    }
    for (auto* text : {&window, &headless})
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"Veyra window", "Veyra FRONT"},
                                       {"Veyra headless", "Veyra FRONT"},
                                       {Path("data-window").string(), "DATA"},
                                       {Path("data-headless").string(), "DATA"}})
            for (std::size_t at; (at = text->find(from)) != std::string::npos;) text->replace(at, from.size(), to);
    EXPECT_EQ(window, headless);
    EXPECT_NE(window.find("Printed: "), window.rfind("Printed: ")) << "two lines were printed";
}

// The story's presentation run (tests/e2e/story-presentation.txt, the demo's second playthrough)
// with screenshots at the flash's peak, inside the RGB shift and on the concert movie.
TEST_F(WindowEndToEndTest, TheStorysFlashShiftAndMovieAreDrawn) {
    std::istringstream source(ReadFile(fs::path(SourceDir()) / "tests/e2e/story-presentation.txt"));
    std::string script = "resize 1280 720\n";
    for (std::string line; std::getline(source, line);) {
        script += line + "\n";
        const auto shot = [&](const char* name) { script += "screenshot \"" + Path(name).string() + "\"\n"; };
        if (line.rfind("until \"Effect: flashInOut start", 0) == 0) {
            script += "wait 0.45\n";
            shot("flash.png");
        }
        if (line.rfind("until \"Effect: rgbShiftIn end", 0) == 0) shot("shift.png");
        if (line.rfind("until \"Subtitle: ", 0) == 0) {  // the first subtitle over the concert movie
            shot("movie.png");
            script += "quit\n";
            break;
        }
    }
    ASSERT_NE(script.find("movie.png"), std::string::npos)
        << "the presentation script changed: no concert subtitle line";
    ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();

    const auto flash = Shot("flash.png");
    ASSERT_TRUE(flash);
    EXPECT_GT(BrightPixels(*flash, 0, 0, 1280, 720, 230), 1280 * 720 * 9 / 10) << "the flash turns the frame white";

    const auto shift = Shot("shift.png");
    ASSERT_TRUE(shift);
    // The dialogue line's letters split into a red copy to the left and a blue one to the right.
    int redOnly = 0, blueOnly = 0;
    for (int y = 520; y < 580; ++y)
        for (int x = 0; x < 700; ++x) {
            const Rgb p = PixelFromTop(*shift, x, y);
            if (p.r > 150 && p.g < 90 && p.b < 90) ++redOnly;
            if (p.b > 150 && p.r < 90 && p.g < 90) ++blueOnly;
        }
    EXPECT_GT(redOnly, 30);
    EXPECT_GT(blueOnly, 30);

    const auto movie = Shot("movie.png");
    ASSERT_TRUE(movie);
    EXPECT_GT(BrightPixels(*movie, 300, 600, 680, 80), 200) << "the subtitle under the movie";
    EXPECT_EQ(BrightPixels(*movie, 0, 0, 1280, 500, 240), 0) << "no title or dialogue over the movie";
}

// The third ending's road (tests/e2e/journey-morning.txt) with a picture of each custom choice: the
// ending choice at the tower top, then, after the fake backlog, the all-select and the vanishing
// panels. Each was shown at nearly zero opacity while it took taps; each must be drawn whole.
TEST_F(WindowEndToEndTest, TheCustomChoicesAreDrawnAtTheTowerTopAndInTheThirdEnding) {
    std::istringstream source(ReadFile(fs::path(SourceDir()) / "tests/e2e/journey-morning.txt"));
    std::string script = "resize 1280 720\n";
    bool afterFakeBacklog = false;
    int customShots = 0;
    for (std::string line; std::getline(source, line);) {
        script += line + "\n";
        const auto shot = [&](const char* name) {
            script += "frames 40\nscreenshot \"" + Path(name).string() + "\"\n";
        };
        if (line.rfind("until \"Choices: 1) Ring the bell", 0) == 0) shot("tower.png");
        if (line.rfind("until \"Panel shown: BackLogFake", 0) == 0) afterFakeBacklog = true;
        if (afterFakeBacklog && line.rfind("until \"Choices: ", 0) == 0 && customShots < 2) {
            shot(customShots++ == 0 ? "all-select.png" : "vanishing.png");
            if (customShots == 2) {
                script += "quit\n";
                break;
            }
        }
    }
    ASSERT_EQ(customShots, 2) << "the journey changed: no fake backlog followed by two choices";
    ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();
    for (const char* name : {"tower.png", "all-select.png", "vanishing.png"}) {
        SCOPED_TRACE(name);
        const auto frame = Shot(name);
        ASSERT_TRUE(frame);
        // Three buttons of 795 × 93 layout units stand one under the other in the middle: at this size
        // x 375…905 and, from the top, centred at y 272, 352 and 432; each label's letters inside.
        const Rgb around = PixelFromTop(*frame, 300, 352);
        for (const int y : {272, 352, 432}) {
            const Rgb face = PixelFromTop(*frame, 395, y);
            EXPECT_GT(std::abs(face.r - around.r) + std::abs(face.g - around.g) + std::abs(face.b - around.b), 15)
                << "a button's face at y " << y;
            EXPECT_GT(BrightPixels(*frame, 400, y - 30, 480, 60), 80) << "its label at y " << y;
        }
    }
}

// The history from the control panel after a few lines: the lines read so far beside their speakers'
// names, readable across the screen; the close button takes it away again.
TEST_F(WindowEndToEndTest, TheHistoryShowsTheLinesReadSoFarAndCloses) {
    std::string script = R"(
resize 1280 720
until "Panel shown: TitleMenu" 10
click /UI/ModalUI/TitleMenu/EnterGame
until "Printed: " 10
key Return
until "Printed: " 10
key Return
until "Printed: " 10
key Return
until "Printed: " 10
wait 3
click /UI/ControlPanel/Buttons/HistoryButton
until "Panel shown: Backlog" 2
frames 40
screenshot "history.png"
click /UI/ModalUI/Backlog/Close
until "Panel hidden: Backlog" 2
frames 40
screenshot "closed.png"
quit
)";
    for (const char* name : {"history.png", "closed.png"}) {
        const std::string quoted = std::string("\"") + name + "\"";
        script.replace(script.find(quoted), quoted.size(), "\"" + Path(name).string() + "\"");
    }
    ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();
    const auto history = Shot("history.png");
    const auto closed = Shot("closed.png");
    ASSERT_TRUE(history && closed);
    // The entry window spans x 77…1203 and, from the top, y 101…677; four entries stand on its
    // bottom edge, the texts from x 277, the names right-aligned up to x 250.
    int rowsWithLetters = 0;
    for (int y = 460; y < 677; y += 4) rowsWithLetters += BrightPixels(*history, 277, y, 330, 4) > 3;
    EXPECT_GE(rowsWithLetters, 16) << "four lines of letters spread across the text column";
    EXPECT_GT(BrightPixels(*history, 120, 460, 130, 217), 40) << "the speakers' names";
    EXPECT_EQ(BrightPixels(*history, 277, 101, 900, 300), 0) << "nothing piled above four short entries";
    EXPECT_GT(BrightPixels(*history, 1090, 27, 147, 48), 50) << "the Close label, top right";
    const Rgb dimmed = PixelFromTop(*history, 640, 100);
    const Rgb sky = PixelFromTop(*closed, 640, 100);
    EXPECT_LT(dimmed.b, 20) << "the story is covered by the history";
    EXPECT_GT(sky.b, 25) << "and comes back when it closes";
}

// A movie replayed from the movie gallery is drawn over the gallery, with its subtitles, and the
// gallery comes back when it is cancelled.
TEST_F(WindowEndToEndTest, AMovieReplayedFromTheGalleryIsDrawnOverIt) {
    fs::create_directories(Path("data-window") / "Saves");
    std::ofstream(Path("data-window") / "Saves" / "GlobalSave.json")
        << R"({"serviceStates": {"engine::UnlockableManager": {"items": {"Movie/VocalConcert_JA": true}}}, "customStates": {}})";
    std::string script = R"(
resize 1280 720
until "Panel shown: TitleMenu" 10
frames 60
click /UI/ModalUI/TitleMenu/MovieGallery
until "Panel shown: CGGallery" 2
wait 0.5
screenshot "gallery.png"
click /UI/ModalUI/CGGallery/Movies/VocalConcert_JA
until "Subtitle: " 3
frames 20
screenshot "movie.png"
key Escape
until "MoviePanel Cancel" 1
wait 1
screenshot "after.png"
quit
)";
    for (const char* name : {"gallery.png", "movie.png", "after.png"}) {
        const std::string quoted = std::string("\"") + name + "\"";
        script.replace(script.find(quoted), quoted.size(), "\"" + Path(name).string() + "\"");
    }
    ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();
    const auto gallery = Shot("gallery.png");
    const auto movie = Shot("movie.png");
    const auto after = Shot("after.png");
    ASSERT_TRUE(gallery && movie && after);
    // The gallery's heading along the top, its dark page around the cells.
    for (const auto* frame : {gallery.get(), after.get()}) {
        EXPECT_GT(BrightPixels(*frame, 480, 0, 320, 120), 100) << "the gallery's heading";
        EXPECT_LT(PixelFromTop(*frame, 640, 600).b, 40) << "its dark page";
    }
    // The concert's night sky fills the frame, its subtitle along the bottom, no heading over it.
    const Rgb sky = PixelFromTop(*movie, 200, 250);
    EXPECT_GT(sky.b, 50);
    EXPECT_GT(sky.b, sky.g);
    EXPECT_GT(BrightPixels(*movie, 400, 600, 480, 80), 150) << "the subtitle";
    EXPECT_LT(BrightPixels(*movie, 560, 40, 160, 60), 40) << "no gallery heading over the movie";
}

// On other screen shapes the title, the stage and the panels share one 16:9 picture with black bars
// beside it (20:9, as today's phones) or above and below it (4:3, portrait): nothing of the game is
// drawn over the bars, the printed line's letters stand inside the picture.
TEST_F(WindowEndToEndTest, OnOtherScreenShapesEverythingStandsInsideOnePictureWithBars) {
    const struct { int w, h; } shapes[] = {{1200, 540}, {800, 600}, {540, 960}};
    for (const auto& shape : shapes) {
        const std::string size = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        SCOPED_TRACE(size);
        const std::string title = Path(("title-" + size + ".png").c_str()).string();
        const std::string story = Path(("story-" + size + ".png").c_str()).string();
        const std::string script = "resize " + std::to_string(shape.w) + " " + std::to_string(shape.h) + R"(
until "Panel shown: TitleMenu" 10
frames 90
screenshot ")" + title + R"("
click /UI/ModalUI/TitleMenu/NewGame
until "Printed: " 10
frames 60
screenshot ")" + story + R"("
quit
)";
        ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();
        // The 16:9 picture, centred: x0…x0+pw across, y0…y0+ph down from the top.
        const bool wide = shape.w * 9 > shape.h * 16;
        const int pw = wide ? shape.h * 16 / 9 : shape.w;
        const int ph = wide ? shape.h : shape.w * 9 / 16;
        const int x0 = (shape.w - pw) / 2, y0 = (shape.h - ph) / 2;
        for (const std::string& file : {title, story}) {
            const auto frame = LoadPng(file);
            ASSERT_TRUE(frame) << file;
            ASSERT_EQ(frame->width(), shape.w);
            if (wide) {
                EXPECT_EQ(BrightPixels(*frame, 0, 0, x0 - 2, shape.h, 8), 0) << file << ": the left bar stays black";
                EXPECT_EQ(BrightPixels(*frame, x0 + pw + 2, 0, x0 - 2, shape.h, 8), 0) << file << ": the right bar";
            } else {
                EXPECT_EQ(BrightPixels(*frame, 0, 0, shape.w, y0 - 2, 8), 0) << file << ": the top bar stays black";
                EXPECT_EQ(BrightPixels(*frame, 0, y0 + ph + 2, shape.w, y0 - 2, 8), 0) << file << ": the bottom bar";
            }
            const Rgb sky = PixelFromTop(*frame, x0 + pw / 2, y0 + ph / 18);
            EXPECT_GT(sky.b, sky.r) << file << ": the picture's night sky inside";
        }
        // The dialogue label starts 80 layout units in and its first line lies about 780 down.
        const float unit = static_cast<float>(pw) / 1920.0f;
        const auto frame = LoadPng(story);
        ASSERT_TRUE(frame);
        EXPECT_GT(BrightPixels(*frame, x0 + static_cast<int>(80 * unit), y0 + static_cast<int>(740 * unit),
                               static_cast<int>(800 * unit), static_cast<int>(160 * unit)),
                  30)
            << "the printed line's letters";
    }
}

// Rows of the rectangle (from the top) holding a run of at least `run` pixels of one colour lighter
// than the panels' dark plates and empty slider tracks: a filled slider bar, a button's face.
int BarRows(const engine::Texture2D& frame, int x0, int x1, int y0, int y1, int run = 150) {
    int rows = 0;
    for (int y = y0; y < y1; ++y) {
        int length = 0;
        Rgb last{-100, -100, -100};
        for (int x = x0; x < x1; ++x) {
            const Rgb p = PixelFromTop(frame, x, y);
            const bool same = std::abs(p.r - last.r) + std::abs(p.g - last.g) + std::abs(p.b - last.b) <= 6;
            length = same && (p.r + p.g + p.b) / 3 >= 80 ? length + 1 : 0;
            last = p;
            if (length >= run) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

TEST_F(WindowEndToEndTest, TheSettingsAndTheGalleryAreDrawnAndFollowThePlayer) {
    std::string script = R"(
resize 1280 720
until "Panel shown: TitleMenu" 10
frames 60
click /UI/ModalUI/TitleMenu/Settings
until "Panel shown: Settings" 2
frames 60
screenshot "settings.png"
drag /UI/ModalUI/Settings/MusicVolume 1 0 0.3
frames 10
screenshot "settings-silent.png"
click /UI/ModalUI/Settings/Return
until "Panel hidden: Settings" 2
frames 30
click /UI/ModalUI/TitleMenu/CGGallery
until "Panel shown: CGGallery" 2
frames 60
screenshot "gallery.png"
click /UI/ModalUI/CGGallery/NextPage
frames 30
screenshot "gallery-next.png"
quit
)";
    for (const char* name : {"settings.png", "settings-silent.png", "gallery.png", "gallery-next.png"}) {
        const std::string quoted = std::string("\"") + name + "\"";
        script.replace(script.find(quoted), quoted.size(), "\"" + Path(name).string() + "\"");
    }
    ASSERT_EQ(Run(script, true, Path("window.log")), 0) << Output();

    const auto settings = Shot("settings.png");
    const auto silent = Shot("settings-silent.png");
    ASSERT_TRUE(settings && silent);
    EXPECT_GT(BrightPixels(*settings, 320, 0, 640, 100), 100) << "the heading along the top";
    // The volume sliders stand full at first: long bars of one colour across the middle.
    const int full = BarRows(*settings, 0, 1280, 100, 560);
    EXPECT_GE(full, 60) << "the sliders' filled bars";
    EXPECT_GE(full - BarRows(*silent, 0, 1280, 100, 560), 15) << "the music slider dragged to 0 shows an empty bar";
    EXPECT_GT(BrightPixels(*settings, 0, 560, 1280, 100), 100) << "the preview line's letters";

    const auto gallery = Shot("gallery.png");
    const auto next = Shot("gallery-next.png");
    ASSERT_TRUE(gallery && next);
    EXPECT_GT(BrightPixels(*gallery, 300, 150, 680, 400, 150), 2000) << "the page's cells with their pictures";
    EXPECT_GT(BrightPixels(*gallery, 480, 0, 320, 120), 100) << "the heading";
    // The next page is drawn: its page number (and its cells, once unlocked) differ from the first page's.
    int changed = 0;
    for (int y = 150; y < 620; y += 2)
        for (int x = 300; x < 980; x += 2) {
            const Rgb a = PixelFromTop(*gallery, x, y), b = PixelFromTop(*next, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
    EXPECT_GT(changed, 8) << "the next page was drawn";
}

// Scripts point at pixels of the headless screen (the scratch-off is rubbed by `pointer X Y` strokes):
// a scripted window starts at that size, so they land where they do headless.
TEST_F(WindowEndToEndTest, AScriptThatPointsAtPixelsPlaysInTheWindowAsHeadless) {
    ASSERT_EQ(Run(ReadFile(fs::path(SourceDir()) / "tests/e2e/minigames.txt"), true, Path("window.log")), 0)
        << Output();
    const std::string log = ReadFile(Path("window.log"));
    for (const char* line : {"EraseName Suc!!!", "Dissolve slider came to rest at 1.4", "Panel hidden: Dissolve"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(WindowEndToEndTest, WithoutADisplayTheWindowSaysSoAndExitsWithStatusTwo) {
    EXPECT_EQ(Run("quit\n", true, Path("window.log"), "DISPLAY=:59999 WAYLAND_DISPLAY="), 2);
    EXPECT_NE(Output().find("veyra: cannot open a window (is there a display? DISPLAY=:59999)"), std::string::npos)
        << Output();
}

// Headless, the frame is the one the headless front end composes from state (docs/display.md).
TEST_F(WindowEndToEndTest, AHeadlessRunCapturesTheFrameItComposes) {
    const std::string script = "frames 2\nscreenshot \"" + Path("headless.png").string() + "\"\n";
    EXPECT_EQ(Run(script, false, Path("headless.log")), 0) << Output();
    EXPECT_TRUE(fs::exists(Path("headless.png")));
}

}  // namespace
}  // namespace veyra::desktop::testing
