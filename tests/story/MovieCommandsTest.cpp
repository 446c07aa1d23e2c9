/*
 * Plays movies and subtitles through script commands in the demo engine, then reads the log, the
 * movie player and the panels to see which version ran and what was left on screen. Most tests
 * start a line with Run, keep the task it returns and step the engine until that task completes,
 * while the cancel, gallery and skip tests also look at the state part-way. Loops that check the
 * log case by case clear it first. The skip tests build on the movie fixture, adding pointer holds
 * and the prompt's alpha, and use PassAnEnding to tell apart the states before and after an
 * ending.
 */
#include <gtest/gtest.h>

#include "platform/async/CancellationTokenSource.h"
#include "platform/core/KeyCode.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/gallery/ICGGalleryUI.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "story/CustomMovieUI.h"
#include "story/CustomPlayMovie.h"
#include "story/CustomSkipUI.h"
#include "story/DemoEngineFixture.h"
#include "story/GalleryMovie.h"
#include "story/SubtitleUI.h"

namespace veyra::testing {
namespace {

class MovieCommandsTest : public DemoEngineFixture {
protected:
    // The voice changes at once, the text language through a task stepped to its end, so the next
    // command sees both. A failed ASSERT leaves only this helper, not the test that called it.
    void Languages(const std::string& voice, const std::string& text) {
        ASSERT_TRUE(Service<engine::AudioManager>().SetVoiceLocale(voice));
        auto select = Service<engine::LocalizationManager>().SelectLocaleAsync(text);
        ASSERT_TRUE(StepUntil([&] { return select.IsCompleted(); }, 2));
    }
    // Reads the fade image's own active flag rather than the panel's visibility: after a stopped
    // movie the panel is hidden while the backdrop is on.
    bool BackdropOn() { return Panel<SubtitleUI>().fadeImage->gameObject().activeSelf(); }
};

TEST_F(MovieCommandsTest, TheConcertPlaysInTheVoicesVersionWithSubtitlesUnlessTheTextSharesIt) {
    // A suffix in the line gives way to a voice that has its own version: VocalConcert_JA under a
    // zh-CN voice plays VocalConcert_CN, and VocalConcert_ES under a ja voice plays
    // VocalConcert_JA.
    const struct {
        const char* voice;
        const char* text;
        const char* line;
        const char* played;
        // Stands for the concert's subtitle message only. The ED row expects false here although
        // ED has subtitles, which log a message of their own.
        bool subtitles;
    } cases[] = {
        {"ja", "zh-CN", "@customPlayMovie VocalConcert time:0", "VocalConcert_JA", true},
        {"zh-CN", "zh-CN", "@customPlayMovie VocalConcert_JA time:0", "VocalConcert_CN", false},
        {"ja", "ja", "@customPlayMovie VocalConcert_ES time:0", "VocalConcert_JA", false},
        {"en", "ja", "@customPlayMovie VocalConcert_CN time:0", "VocalConcert_CN", true},
        // No version of their own: the text language's version, or the Chinese one, sung with
        // subtitles unless the text is in the language sung.
        {"en", "en", "@customPlayMovie VocalConcert time:0", "VocalConcert_CN", true},
        {"es", "ja", "@customPlayMovie VocalConcert time:0", "VocalConcert_JA", false},
        {"es", "es", "@customPlayMovie VocalConcert_ES time:0", "VocalConcert_CN", true},
        {"ja", "ja", "@customPlayMovie ED time:0", "ED", false},
        {"zh-CN", "zh-CN", "@galleryMovie VocalConcert_CN time:0", "VocalConcert_CN", false},
        {"zh-CN", "ja", "@galleryMovie VocalConcert_CN time:0", "VocalConcert_CN", true},
    };
    for (const auto& c : cases) {
        Languages(c.voice, c.text);
        // Several rows expect VocalConcert_CN, so a message left by an earlier row would let a
        // later one pass.
        log().Clear();
        auto run = Run(c.line);
        ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 10)) << c.line;
        EXPECT_TRUE(log().Contains(std::string("Movie: play '") + c.played + "'"))
            << c.line << " (" << c.voice << ", " << c.text << ")";
        // Comparing with the flag catches both missing subtitles and unwanted ones.
        EXPECT_EQ(log().Contains("VocalConcert Subtitle Play Suc!!!"), c.subtitles)
            << c.line << " (" << c.voice << ", " << c.text << ")";
        EXPECT_TRUE(BackdropOn()) << c.line;
        EXPECT_FALSE(Panel<CustomMovieUI>().Visible()) << c.line;
    }
}

TEST_F(MovieCommandsTest, EDAlwaysGetsItsSubtitles) {
    // No languages are chosen here, so ED runs with whatever the demo starts in, once from the
    // story and once from the gallery.
    for (const char* line : {"@customPlayMovie ED time:0", "@galleryMovie ED time:0"}) {
        log().Clear();
        auto run = Run(line);
        ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 10));
        EXPECT_TRUE(log().Contains("ED Subtitle Play Suc!!!")) << line;
        // The start message alone would not show that a cue was reached, so one subtitle's text is
        // looked for too.
        EXPECT_TRUE(log().Contains("Subtitle: The lantern went out at dawn.")) << line;
    }
}

TEST_F(MovieCommandsTest, TheHeldMoviesAreTheOnesReleasedAfterTheConcertRename) {
    Languages("ja", "en");
    auto& movies = Service<engine::MoviePlayer>();
    // Driving the command directly lets the test look between preload, execution and release,
    // which a script line would run through by itself.
    CustomPlayMovie command;
    // Assign answers with an error text; an empty one means the value was accepted.
    ASSERT_EQ(command.MovieName.Assign("VocalConcert", "Test"), "");
    // The preload is not stepped before the counts are read, so the holds must be taken within the
    // call itself. Both versions are held, although a ja voice will play only one.
    auto preload = command.PreloadResourcesAsync();
    EXPECT_EQ(movies.HoldCount("VocalConcert_CN"), 1);
    EXPECT_EQ(movies.HoldCount("VocalConcert_JA"), 1);
    auto run = command.ExecuteAsync({});
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 10));
    EXPECT_EQ(command.playedName(), "VocalConcert_JA");
    // By now the command's played name is VocalConcert_JA while the script said VocalConcert.
    // Releasing by either name alone would leave the hold on VocalConcert_CN at 1.
    command.ReleaseResources();
    EXPECT_EQ(movies.HoldCount("VocalConcert_CN"), 0);
    EXPECT_EQ(movies.HoldCount("VocalConcert_JA"), 0);
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(MovieCommandsTest, AStoppedScriptStopsTheMovieHidesThePanelsAndBringsTheBackdropBack) {
    CustomPlayMovie command;
    ASSERT_EQ(command.MovieName.Assign("ED", "Test"), "");
    ASSERT_EQ(command.Duration.Assign("0", "Test"), "");
    // Declared before the task, so it is destroyed after it.
    engine::CancellationTokenSource stop;
    auto run = command.ExecuteAsync(stop.Token());
    // The cancel has to land while the movie is really running; earlier there would be no playing
    // movie to stop and no lowered backdrop to restore.
    ASSERT_TRUE(StepUntil([&] { return Service<engine::MoviePlayer>().Playing(); }, 2));
    EXPECT_FALSE(BackdropOn());
    stop.Cancel();
    // Two steps are all the cancelled command gets to clean up.
    Step(2);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_FALSE(Service<engine::MoviePlayer>().Playing());
    EXPECT_FALSE(Panel<CustomMovieUI>().Visible());
    EXPECT_FALSE(Panel<SubtitleUI>().Visible());
    EXPECT_FALSE(Panel<SubtitleUI>().Playing());
    EXPECT_TRUE(BackdropOn());
}

TEST_F(MovieCommandsTest, AnUnknownSubtitleNameDoesNothingAndEDOnlyFadesThePanel) {
    std::vector<bool> changes;
    // Records each change in order, so a panel that shows and hides again between two checks is
    // still noticed.
    Panel<SubtitleUI>().onVisibilityChanged.AddListener([&](bool visible) { changes.push_back(visible); });
    // The first name differs from the valid FakeED only in case, so names are matched exactly. An
    // unknown name must still let its command finish, or the script would hang on it.
    for (const char* line : {"@customSubtitle subtitle:fakeed", "@customSubtitle subtitle:Credits"}) {
        auto run = Run(line);
        ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 2));
    }
    EXPECT_TRUE(changes.empty());
    auto run = Run("@customSubtitle subtitle:ED inTime:0.1 outTime:0.1");
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 2));
    // One show and one hide, in that order. ED through this command starts no subtitle track,
    // unlike ED through the movie commands.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(log().Contains("Subtitle Play Suc"));
}

TEST_F(MovieCommandsTest, TheFakeCreditsRollToTheirEndAndThePanelFadesOut) {
    // With both fades at zero, the time that passes is the roll itself: still going after two
    // seconds, then ending by its own length.
    auto run = Run("@customSubtitle subtitle:FakeED inTime:0 outTime:0");
    StepSeconds(2);
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_TRUE(Panel<SubtitleUI>().Playing());
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 4));
    EXPECT_TRUE(log().Contains("Subtitle: Thank you for staying"));
    EXPECT_FALSE(Panel<SubtitleUI>().Visible());
}

TEST_F(MovieCommandsTest, SoundMutedForTheGalleryComesBackWhenTheSubtitlesHideEvenIfTheGalleryClosedFirst) {
    auto& ui = Service<engine::UIManager>();
    // The demo's gallery, shown without its opening delay.
    ASSERT_NE(ui.GetUI<engine::ICGGalleryUI>(), nullptr);
    auto& gallery = dynamic_cast<engine::ManagedPanel&>(*ui.GetUI<engine::ICGGalleryUI>());
    gallery.ChangeVisibilityAsync(true, 0).Forget();
    Step();
    auto& audio = Service<engine::AudioManager>();
    auto run = Run("@galleryMovie ED time:0");
    Step(3);
    // The mute is checked while the movie runs, or the final check could pass without sound ever
    // having been muted.
    EXPECT_TRUE(audio.Mute());
    // Closing the gallery mid-movie means that restoring the sound cannot depend on the gallery
    // still being open at the end.
    gallery.Hide();
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 10));
    EXPECT_FALSE(audio.Mute());
}

// Drawing and hit-testing go by tree order, the modal layer last: a movie replayed from the gallery
// must stand after the gallery in it, its subtitles after the movie; the story's movies stay where
// they are, and both panels go back home once the movie is over.
TEST_F(MovieCommandsTest, AMovieReplayedFromTheGalleryStandsInFrontOfItUntilItEnds) {
    auto& ui = Service<engine::UIManager>();
    auto& gallery = dynamic_cast<engine::ManagedPanel&>(*ui.GetUI<engine::ICGGalleryUI>());
    gallery.ChangeVisibilityAsync(true, 0).Forget();
    Step();
    // The layer is taken from the gallery's parent, and the name check makes sure the pointer
    // comparisons below are about the modal layer.
    engine::GameObject& modalLayer = *gallery.gameObject().parent();
    ASSERT_EQ(modalLayer.name(), "ModalUI");
    engine::GameObject& movie = Panel<CustomMovieUI>().gameObject();
    engine::GameObject& subtitles = Panel<SubtitleUI>().gameObject();
    engine::GameObject* movieHome = movie.parent();
    // The gallery replay runs first, so the story's movie also shows that nothing of the earlier
    // move to the modal layer lingers.
    for (const char* line : {"@galleryMovie ED time:0", "@customPlayMovie ED time:0"}) {
        SCOPED_TRACE(line);
        const bool fromGallery = std::string(line).find("gallery") != std::string::npos;
        auto run = Run(line);
        ASSERT_TRUE(StepUntil([&] { return Service<engine::MoviePlayer>().Playing(); }, 2));
        Step();
        EXPECT_EQ(movie.parent() == &modalLayer, fromGallery);
        if (fromGallery) {
            // Sibling indexes order objects only under the same parent, so each comparison goes
            // with a check that the panel is in the modal layer.
            EXPECT_GT(movie.GetSiblingIndex(), gallery.gameObject().GetSiblingIndex());
            EXPECT_EQ(subtitles.parent(), &modalLayer);
            EXPECT_GT(subtitles.GetSiblingIndex(), movie.GetSiblingIndex());
        }
        ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 10));
        Step();
        EXPECT_EQ(movie.parent(), movieHome);
        EXPECT_NE(subtitles.parent(), &modalLayer);
        EXPECT_FALSE(Panel<CustomMovieUI>().modal);
        EXPECT_FALSE(Panel<SubtitleUI>().modal);
    }
}

// --- the skip prompt and hold-to-skip --------------------------------------------------------------

class SkipTest : public MovieCommandsTest {
protected:
    engine::Task<> PlayED() { return Run("@customPlayMovie ED time:0"); }
    float Prompt() { return Panel<CustomSkipUI>().PromptAlpha(); }
    // Leaves the pointer down on return, so a test can look at the state during the hold; Release
    // must follow to end it.
    void Hold(double seconds) {
        PointerDown();
        StepSeconds(seconds);
    }
    void Release() {
        PointerUp();
        // The step lets the engine see the pointer go up before the test checks the result.
        Step();
    }
};

TEST_F(SkipTest, BeforeAnyEndingNothingOffersASkip) {
    auto run = PlayED();
    Step(3);
    PressKey(engine::KeyCode::Escape);
    PressKey(engine::KeyCode::Space);
    // Longer than the second that would start a skip once an ending has been passed.
    Hold(1.5);
    Release();
    EXPECT_FLOAT_EQ(Prompt(), 0);
    EXPECT_TRUE(Service<engine::MoviePlayer>().Playing());
    EXPECT_FALSE(Service<engine::ScriptPlayer>().SkipActive());
    EXPECT_FALSE(log().Contains("SKIP"));
}

TEST_F(SkipTest, AfterAnEndingTheFirstKeyShowsThePromptEscapeSkipsAndSilenceFadesIt) {
    PassAnEnding();
    auto run = PlayED();
    Step(3);
    PressKey(engine::KeyCode::Space);
    EXPECT_FLOAT_EQ(Prompt(), 1);
    StepSeconds(3.6);  // three seconds shown, then half a second of fading
    EXPECT_LE(Prompt(), 0);
    PressKey(engine::KeyCode::Return);
    EXPECT_FLOAT_EQ(Prompt(), 1);
    // Escape skips only because Return has just brought the prompt back; with the prompt faded it
    // would merely show it.
    PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(log().Contains("SKIP"));
    EXPECT_FALSE(Service<engine::MoviePlayer>().Playing());
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 3));
    EXPECT_FLOAT_EQ(Prompt(), 0);
}

TEST_F(SkipTest, AFadedPromptIsGoneAndEscapeThenOnlyShowsItAgain) {
    PassAnEnding();
    auto run = PlayED();
    Step(3);
    PressKey(engine::KeyCode::Space);
    EXPECT_TRUE(log().ContainsExact("Input.anyKeyDown"));
    StepSeconds(3.6);
    EXPECT_EQ(Prompt(), 0.0f) << "the fade stops at nothing";
    // The whole message must match, since a value part-way through the fade, such as alpha:0.5,
    // begins the same way.
    EXPECT_TRUE(log().ContainsExact("alpha:0"));
    EXPECT_GE(log().Count("alpha:"), 10u) << "each step of the fade";
    PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_FALSE(log().Contains("SKIP")) << "a prompt no longer seen offers no skip";
    EXPECT_TRUE(Service<engine::MoviePlayer>().Playing());
    EXPECT_FLOAT_EQ(Prompt(), 1) << "the key shows it again";
}

TEST_F(SkipTest, AHoldPastASecondSkipsAndLettingGoEndsOnlyTheSkipItStarted) {
    PassAnEnding();
    auto& player = Service<engine::ScriptPlayer>();
    // The threshold is one second: 0.9 is short of it, and the further 0.2 brings the hold to 1.1.
    Hold(0.9);
    EXPECT_FALSE(player.SkipActive());
    StepSeconds(0.2);
    EXPECT_TRUE(player.SkipActive());
    EXPECT_TRUE(GlobalInput::IsPress());
    Release();
    EXPECT_FALSE(player.SkipActive());

    // Skip from the control panel survives a tap, and a short hold.
    player.SetSkipEnabled(true);
    PointerDown();
    PointerUp();
    Step();
    // Half a second never starts a skip, so letting go has none of its own to end and must leave
    // the panel's skip on.
    Hold(0.5);
    Release();
    EXPECT_TRUE(player.SkipActive());
}

TEST_F(SkipTest, ASkipPromptHoldCutsTheMovieShort) {
    PassAnEnding();
    auto run = PlayED();
    Step(3);
    Hold(1.2);  // the press shows the prompt; past a second the hold skips
    EXPECT_TRUE(log().Contains("SKIP"));
    Release();
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 3));
}

}  // namespace
}  // namespace veyra::testing
