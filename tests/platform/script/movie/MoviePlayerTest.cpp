/*
 * Checks that movies start, advance, end, stop and fail as the script player's users expect, with
 * small JSON files in place of real films so that length and picture size are known exactly. The
 * fixture writes these files before it builds the player. A test then plays one by name, steps the
 * world's frames and watches Playing, the returned tasks and the log. PlayAsync delivers the
 * texture at the start, while WaitForEndAsync covers the rest of the movie.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/async/CancellationTokenSource.h"
#include "platform/media/HeadlessMovieBackEnd.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/ui/RenderTexture.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class MoviePlayerTest : public testing::WorldFixture {
protected:
    // 'Broken' has a width of 0 and 'Garbled' is not JSON; both exist for the failure test. The
    // fade value differs from the 0.5 used as fallback, so a test can tell the two apart.
    MoviePlayerTest() {
        Write("ED", R"({"seconds": 2, "width": 64, "height": 36})");
        Write("Short", R"({"seconds": 0.5, "width": 16, "height": 9})");
        Write("Broken", R"({"seconds": 2, "width": 0, "height": 36})");
        Write("Garbled", "not json");
        player = Make(R"({"movies": {"fadeDuration": 0.75}})");
    }
    // Runs before the base fixture is torn down, while the world the player was built on still
    // exists.
    ~MoviePlayerTest() override { player->DestroyService(); }

    void Write(const std::string& name, const std::string& text) {
        const fs::path file = dataPath() / "content" / "movies" / (name + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The initialisation task is dropped, so callers rely on it having finished when this returns.
    // Whoever calls Make must also call DestroyService.
    std::unique_ptr<MoviePlayer> Make(const std::string& gameJson) {
        EngineConfiguration config;
        config.contentPath = (dataPath() / "content").string();
        config.json = nlohmann::json::parse(gameJson);
        auto service = std::make_unique<MoviePlayer>(world(), config);
        service->InitializeServiceAsync({}).Forget();
        return service;
    }

    std::unique_ptr<MoviePlayer> player;
};

TEST_F(MoviePlayerTest, AMoviePlaysForItsStatedLengthInATextureOfItsSize) {
    auto play = player->PlayAsync("ED");
    ASSERT_TRUE(play.IsSucceeded()) << "the texture comes at once";
    const std::shared_ptr<Texture> texture = play.Result();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 36);
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(player->PlayingMovie(), "ED");
    auto end = player->WaitForEndAsync();

    auto* frame = dynamic_cast<RenderTexture*>(texture.get());
    ASSERT_NE(frame, nullptr);
    const auto before = frame->updateCount();
    const auto pixelsBefore = frame->pixels();
    Step();
    EXPECT_GT(frame->updateCount(), before) << "a new frame each frame";
    EXPECT_NE(frame->pixels(), pixelsBefore) << "and new content";

    // At 60 frames a second the movie lasts 120 frames. One Step is done and this adds 118, which
    // makes 119; the Step further down is the 120th and ends it.
    StepSeconds(2.0 - 2.0 / 60);
    EXPECT_TRUE(player->Playing()) << "one frame short of two seconds";
    EXPECT_FALSE(end.IsCompleted());
    Step();
    EXPECT_FALSE(player->Playing());
    EXPECT_TRUE(end.IsSucceeded());
    EXPECT_TRUE(log().ContainsExact("Movie: 'ED' finished"));
}

TEST_F(MoviePlayerTest, PlaysOnUnscaledTime) {
    world().time().SetTimeScale(0);
    player->PlayAsync("Short").Forget();
    StepSeconds(0.5);
    EXPECT_FALSE(player->Playing()) << "a paused game does not pause a movie";
}

TEST_F(MoviePlayerTest, StopEndsItEarly) {
    player->PlayAsync("ED").Forget();
    auto end = player->WaitForEndAsync();
    StepSeconds(0.5);
    player->Stop();
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(player->PlayingMovie(), "");
    // Playing is false as soon as Stop returns, but the waiting task is checked one frame later.
    Step();
    EXPECT_TRUE(end.IsSucceeded());
    EXPECT_TRUE(log().Contains("Movie: stop 'ED' at 0.5"));
}

TEST_F(MoviePlayerTest, CancellingThePlayTokenStopsTheMovie) {
    CancellationTokenSource source;
    player->PlayAsync("ED", source.Token()).Forget();
    Step();
    // No frame passes before the check, so cancelling must stop the movie within the call.
    source.Cancel();
    EXPECT_FALSE(player->Playing());

    // A token of a movie that already ended must not stop the next one.
    CancellationTokenSource first;
    player->PlayAsync("Short", first.Token()).Forget();
    StepSeconds(0.5);
    player->PlayAsync("ED").Forget();
    first.Cancel();
    EXPECT_TRUE(player->Playing());
}

TEST_F(MoviePlayerTest, AMissingOrDamagedMovieIsLoggedAndCompletesAtOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"Nowhere", "resource 'Nowhere' not found"},
        {"Broken", "/width must be a whole number of pixels from 1 to 16384"},
        {"Garbled", "is not a JSON object"},
        {"../secret", "leaves the content folder"},
    };
    // A failed start is not a failed task: it succeeds with a null texture, and the reason goes to
    // the log. Waiting for the end must also complete, or a script would hang on a missing movie.
    for (const auto& [name, message] : cases) {
        auto play = player->PlayAsync(name);
        ASSERT_TRUE(play.IsSucceeded()) << name;
        EXPECT_EQ(play.Result(), nullptr) << name;
        EXPECT_FALSE(player->Playing()) << name;
        EXPECT_TRUE(log().Contains(message)) << name;
        auto end = player->WaitForEndAsync();
        EXPECT_TRUE(end.IsCompleted()) << name;
    }
}

TEST_F(MoviePlayerTest, HeldResourcesAreCountedAndAnUnheldReleaseIsHarmless) {
    player->HoldResources("ED");
    player->HoldResources("ED");
    // A movie that cannot be found is not counted as held.
    player->HoldResources("Nowhere");
    EXPECT_EQ(player->HoldCount("ED"), 2);
    EXPECT_EQ(player->HoldCount("Nowhere"), 0);
    player->ReleaseResources("VocalConcert_JA");
    player->ReleaseResources("ED");
    EXPECT_EQ(player->HoldCount("ED"), 1);
    player->ReleaseResources("ED");
    // The count runs 2, 1, 0 and this extra release leaves it at 0 instead of -1.
    player->ReleaseResources("ED");
    EXPECT_EQ(player->HoldCount("ED"), 0);
}

TEST_F(MoviePlayerTest, TheFadeSettingsComeFromTheConfiguration) {
    EXPECT_FLOAT_EQ(player->FadeDuration(), 0.75f);
    // The negative duration is logged and 0.5 is used instead. This second service is not covered
    // by the fixture's destructor, hence its own DestroyService call.
    auto bad = Make(R"({"movies": {"fadeDuration": -1}})");
    EXPECT_FLOAT_EQ(bad->FadeDuration(), 0.5f);
    EXPECT_TRUE(log().Contains("game.json: /movies/fadeDuration must be a number of seconds, 0 or more"));
    bad->DestroyService();
}

}  // namespace
}  // namespace engine
