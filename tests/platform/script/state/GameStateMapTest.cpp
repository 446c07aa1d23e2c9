/*
 * Checks that the game, settings and global save records turn into JSON text and back without
 * loss. A sample record goes out as text and as a tree, the two must agree byte for byte, and the
 * text read back must equal the record. Texts that do not fit must come back as a failed result
 * whose message names the byte or the JSON path at fault. An absent serviceStates is kept apart
 * from an empty one.
 */
#include <gtest/gtest.h>

#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/ServiceStateRecord.h"

namespace engine {
namespace {

using Json = StateMap::Json;

// Fills the seven members a slot is written with, so one round trip covers them together.
// serviceStates is optional and has to be emplaced before anything is set in it; the Cyrillic
// letter and the quotes exercise escaping.
GameStateMap SampleRecord() {
    GameStateMap record;
    record.serviceStates.emplace();
    record.serviceStates->SetRaw("engine::VariableStore", Json{{"score", "3"}, {"name", "Ю \"quoted\""}});
    record.customStates.SetRaw("Menu", Json{{"Show", true}});
    record.playbackSpot = {"Chapter1", 5, 1};
    record.playerRollbackAllowed = false;
    record.saveDateTime = "2024-02-03 04:05:06";
    record.thumbnailBase64 = "iVBORw==";
    record.rollbackStack = {{"Chapter1", 1, 0}, {"Chapter1", 4, 2}};
    return record;
}

TEST(GameStateMapTest, TextAndTreeFormsAgreeAndRoundTrip) {
    const GameStateMap record = SampleRecord();
    const std::string text = record.ToJsonText();
    EXPECT_EQ(text, record.ToJson().dump());
    const auto back = GameStateMap::FromJsonText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
}

TEST(GameStateMapTest, MissingServiceStatesDifferFromEmptyOnes) {
    const auto missing = GameStateMap::FromJsonText(R"({"thumbnailBase64":""})");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->HasServiceStates());
    EXPECT_EQ(missing->ServiceStateCount(), 0u);
    EXPECT_EQ(missing->ToJsonText().find("serviceStates"), std::string::npos) << "stays missing when saved again";

    const auto empty = GameStateMap::FromJsonText(R"({"serviceStates":{}})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->HasServiceStates());
    EXPECT_EQ(empty->ServiceStateCount(), 0u);
    // An explicit null counts as missing, not as empty.
    EXPECT_TRUE(GameStateMap::FromJsonText(R"({"serviceStates":null})")->serviceStates == std::nullopt);
}

TEST(GameStateMapTest, UnreadableTextsAreRefusedWithAReason) {
    // For broken syntax the reason gives a byte offset: the second text is 19 bytes long and lacks
    // its last brace, so the fault lies at its end, byte 19. For well-formed JSON it gives the
    // path of the bad member, with array positions counted from 0 as in /rollbackStack/0.
    const std::pair<const char*, const char*> cases[] = {
        {"", "byte 0"},
        {R"({"serviceStates":{})", "byte 19"},
        {R"("thumbnailBase64")", "top level must be an object"},
        {R"({"serviceStates":[]})", "/serviceStates"},
        {R"({"customStates":"x"})", "/customStates"},
        {R"({"playbackSpot":{"lineIndex":"4"}})", "/playbackSpot/lineIndex must be an integer"},
        {R"({"playbackSpot":{"lineIndex":99999999999}})", "/playbackSpot/lineIndex is out of range"},
        {R"({"playerRollbackAllowed":1})", "/playerRollbackAllowed must be a boolean"},
        {R"({"thumbnailBase64":false})", "/thumbnailBase64 must be a string"},
        {R"({"rollbackStack":[{"scriptName":2}]})", "/rollbackStack/0/scriptName must be a string"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        const auto read = GameStateMap::FromJsonText(text);
        ASSERT_FALSE(read);
        EXPECT_NE(read.message().find(reason), std::string::npos) << read.message();
    }
}

TEST(GameStateMapTest, SettingsAndGlobalRecordsRoundTripAndRefuseNonObjects) {
    SettingsStateMap settings;
    settings.serviceStates.SetRaw("engine::AudioManager", Json{{"bgm", 0.5}});
    settings.customStates.SetRaw("Menu", Json{{"Show", false}});
    const auto back = SettingsStateMap::FromJsonText(settings.ToJsonText());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, settings);
    EXPECT_EQ(settings.ToJsonText(), settings.ToJson().dump());

    EXPECT_TRUE(GlobalStateMap::FromJsonText("{}")->serviceStates.empty());
    const auto array = GlobalStateMap::FromJsonText("[]");
    ASSERT_FALSE(array);
    EXPECT_NE(array.message().find("top level must be an object"), std::string::npos);
    const auto text = GlobalStateMap::FromJsonText(R"({"serviceStates":"x"})");
    ASSERT_FALSE(text);
    EXPECT_NE(text.message().find("/serviceStates"), std::string::npos);
}

}  // namespace
}  // namespace engine
