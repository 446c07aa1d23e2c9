/*
 * Checks subtitle clips from their JSON text to the label on screen. Two tests parse clips
 * directly and look at the result, one for rejected input and one for lookup by time; the fixture
 * test gives a parsed clip to a SubtitleAnimation and steps the world while it writes to a Text.
 * Parse returns either a clip or a message, so the tests check the result before they use the
 * clip.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/script/ui/SubtitleAnimation.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

TEST(SubtitleClipTest, BrokenClipsNameTheFileAndThePlace) {
    const struct {
        const char* json;
        const char* problem;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"lines": []})", "/length"},
        {R"({"length": 2, "lines": [{"start": 1, "end": 0.5, "text": "A"}]})", "/lines/0/end"},
        {R"({"length": 2, "lines": [{"start": 0, "end": 1, "text": ""}]})", "/lines/0/text"},
        {R"({"length": 3, "lines": [{"start": 0, "end": 2, "text": "A"}, {"start": 1, "end": 3, "text": "B"}]})",
         "starts before"},
        {R"({"length": 1, "lines": [{"start": 0, "end": 2, "text": "A"}]})", "after the clip's length"},
    };
    for (const auto& c : cases) {
        const auto clip = SubtitleClip::Parse(c.json, "ED", "subtitles/ED.json");
        ASSERT_FALSE(clip) << c.json;
        // The path is the third argument of Parse. A clip that is refused must name it as well as
        // the fault, so that a content author can find the line.
        EXPECT_NE(clip.message().find("subtitles/ED.json"), std::string::npos) << clip.message();
        EXPECT_NE(clip.message().find(c.problem), std::string::npos) << clip.message();
    }
}

TEST(SubtitleClipTest, ALineShowsFromItsStartUntilItsEnd) {
    // The later line comes first in the JSON on purpose: a lookup by time must not depend on the
    // order in the file.
    const auto clip = SubtitleClip::Parse(
        R"({"length": 5, "lines": [{"start": 2, "end": 3, "text": "B"}, {"start": 0.5, "end": 1.5, "text": "A"}]})",
        "X", "x");
    ASSERT_TRUE(clip) << clip.message();
    const struct {
        double time;
        const char* key;
    } cases[] = {{0.2, nullptr}, {0.5, "A"}, {1.49, "A"}, {1.5, nullptr}, {2.0, "B"}, {4.0, nullptr}};
    // The start belongs to the line and the end does not: at 0.5 "A" shows, at 1.5 nothing does.
    for (const auto& c : cases) {
        const SubtitleLine* line = clip->LineAt(c.time);
        EXPECT_EQ(line ? line->textKey : std::string(), c.key ? c.key : "") << c.time;
    }
}

class SubtitleAnimationTest : public testing::WorldFixture {};

TEST_F(SubtitleAnimationTest, ThePlayingClipShowsEachLineOnceAndClearsWhenItEnds) {
    auto& object = world().CreateObject("ED");
    auto& animation = object.AddComponent<SubtitleAnimation>();
    auto& label = world().CreateObject("Line", &object).AddComponent<Text>();
    animation.target = &label;
    auto clip =
        SubtitleClip::Parse(R"({"length": 2, "lines": [{"start": 0.5, "end": 1.0, "text": "Hello"}]})", "ED", "x");
    ASSERT_TRUE(clip);
    animation.SetClip(std::move(clip).value());
    animation.Play();
    // The clock reads about 0.7 here, inside 0.5 to 1.0. The next step takes it to 1.2, past the
    // line, and the last to 2.2, past the clip's length of 2.
    StepSeconds(0.7);
    EXPECT_EQ(label.text, "Hello");  // without a text service the key is shown as it is
    StepSeconds(0.5);
    EXPECT_EQ(label.text, "");
    StepSeconds(1.0);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(log().Count("Subtitle: Hello"), 1u);
}

}  // namespace
}  // namespace engine
