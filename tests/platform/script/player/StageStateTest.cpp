/*
 * Checks that a stage written to JSON reads back equal, and that JSON of the wrong shape is
 * refused with an exact message. The refusals are rows of a table: a parameterized test runs once
 * per row, reads the row's JSON and compares the reason given.
 */
#include <gtest/gtest.h>

#include "platform/script/player/StageState.h"

namespace engine {
namespace {

TEST(StageStateTest, WhatIsSavedReadsBackTheSame) {
    StageState stage;
    stage.background = "BG/forest";
    // The two characters differ in every field, with and without a picture, shown and hidden. 0.25
    // and 0.75 are exact in binary, so comparing for equality cannot trip over rounding.
    stage.characters = {{"kai", "Characters/kai_smile", 0.25f, true}, {"morwen", "", 0.75f, false}};
    const auto read = StageState::FromJson(stage.ToJson());
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->background, stage.background);
    EXPECT_EQ(read->characters, stage.characters);
}

struct DamagedStage {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* label;
    const char* json;
    const char* reason;
};

class DamagedStageTest : public testing::TestWithParam<DamagedStage> {};

// A save edited by hand or cut short must be refused as a whole, saying what is wrong, rather than
// putting half a stage on screen.
TEST_P(DamagedStageTest, IsRefusedWithItsReason) {
    // parse throws on malformed text, so a row must be valid JSON that is wrong only in its shape;
    // otherwise the test fails before FromJson is reached.
    const auto read = StageState::FromJson(nlohmann::ordered_json::parse(GetParam().json));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DamagedStageTest,
    testing::Values(DamagedStage{"NotAnObject", R"([])", "the stage is not an object"},
                    DamagedStage{"NumberBackground", R"({"background": 3})", "its background is not a text"},
                    DamagedStage{"CharactersNotAList", R"({"characters": {}})", "its characters are not a list"},
                    DamagedStage{"CharacterWithoutId", R"({"characters": [{"picture": "a"}]})",
                                 "a character has no id"},
                    DamagedStage{"NumberPicture", R"({"characters": [{"id": "kai", "picture": 1}]})",
                                 "the picture of 'kai' is not a text"},
                    DamagedStage{"TextPosition", R"({"characters": [{"id": "kai", "position": "left"}]})",
                                 "the position of 'kai' is not a number"},
                    DamagedStage{"NumberVisible", R"({"characters": [{"id": "kai", "visible": 1}]})",
                                 "the visibility of 'kai' is not true or false"}),
    [](const testing::TestParamInfo<DamagedStage>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace engine
