/*
 * Damages game saves in chosen ways and checks what the repair makes of them. The repair cuts the
 * text at the picture, closes it as JSON and keeps the result only if service states survive in
 * front of the cut. It has three outcomes: true with the slot rewritten, false with the slot
 * untouched, or an exception when the slot cannot be read at all. The slot tests run once for each
 * save format and go through the same slot manager type as the repair.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/core/FileIO.h"
#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/SaveSlotManager.h"
#include "saves/SaveRepair.h"
#include "support/WorldFixture.h"

namespace engine {
// Named in test output by its name, not by its byte.
void PrintTo(SaveFormat format, std::ostream* os) { *os << (format == SaveFormat::Text ? "Text" : "Binary"); }
}  // namespace engine

namespace veyra {
namespace {

using engine::GameStateMap;
using engine::SaveFormat;

// A record as the engine writes it: service states, a spot, a picture and a rollback history.
GameStateMap FullRecord() {
    GameStateMap record;
    record.serviceStates.emplace();
    record.serviceStates->SetRaw("engine::ScriptPlayer", {{"scriptName", "Chapter1"}, {"lineIndex", 12}});
    record.playbackSpot = {"Chapter1", 12, 0};
    record.saveDateTime = "2026-12-24 20:00:00";
    // Long enough for a cut 40 characters past the start of the field's name to fall inside the
    // picture.
    record.thumbnailBase64 = std::string(4096, 'A');
    record.rollbackStack = {{"Chapter1", 3, 0}, {"Chapter1", 7, 0}};
    return record;
}

// Tells apart states that are absent, present but without entries, and filled. Only the last is
// worth continuing from.
TEST(LoadDataSuccessTest, AGameStateCountsOnlyWithServiceStates) {
    GameStateMap none;
    EXPECT_FALSE(LoadDataSuccess(none));
    GameStateMap empty;
    empty.serviceStates.emplace();
    EXPECT_FALSE(LoadDataSuccess(empty));
    EXPECT_TRUE(LoadDataSuccess(FullRecord()));
}

TEST(CutAtThumbnailTest, CutsRightAfterThePicturesName) {
    const auto cut = CutAtThumbnail(R"({"a":1,"thumbnailBase64":"xyz","rest":[]})");
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, R"({"a":1,"thumbnailBase64":""})");
    // The third text is one letter short of the name. Without the full name there is no place to
    // cut, so the result is empty.
    for (const char* text : {"", "{}", "thumbnailBase6", R"({"serviceStates":{}})"})
        EXPECT_FALSE(CutAtThumbnail(text)) << text;
}

class SaveRepairTest : public engine::testing::WorldFixture, public ::testing::WithParamInterface<SaveFormat> {
protected:
    // Builds a new manager on each call, so a check after a repair relies on the file and not on
    // an object used for the write.
    engine::SaveSlotManager<GameStateMap> Store() const { return {dataPath() / "Saves", GetParam()}; }
    void WriteSlot(const std::string& text) { ASSERT_TRUE(Store().WriteSlotText("1", text)); }
    bool Repair() {
        // No frame is stepped here: the repair must be finished when the call returns, so the
        // result can be taken at once.
        auto task = GameSaveRepair(Store()).TryFixSaveData("1");
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();  // rethrows what the repair threw
    }
};

TEST_P(SaveRepairTest, ASaveBrokenAfterItsPictureKeepsItsStateAndLosesThePictureAndHistory) {
    const std::string good = FullRecord().ToJsonText();
    // The quoted name takes 17 characters, so the cut at 40 leaves a piece of the picture with no
    // closing quote. The byte 0xff cannot occur in valid UTF-8, and the history that followed the
    // picture is gone.
    const std::string broken = good.substr(0, good.find("\"thumbnailBase64\"") + 40) + "\xff garbage";
    WriteSlot(broken);
    ASSERT_FALSE(Store().Load("1")) << "the damaged slot does not read";
    EXPECT_TRUE(Repair());
    const auto repaired = Store().Load("1");
    ASSERT_TRUE(repaired);
    EXPECT_TRUE(LoadDataSuccess(*repaired));
    EXPECT_EQ(repaired->playbackSpot, FullRecord().playbackSpot);
    EXPECT_EQ(repaired->serviceStates, FullRecord().serviceStates);
    EXPECT_TRUE(repaired->thumbnailBase64.empty());
    EXPECT_TRUE(repaired->rollbackStack.empty());
    if (GetParam() == SaveFormat::Binary) {
        // Loading alone would not show how the slot was stored. A readable field name in the raw
        // bytes would mean that plain text had been written.
        const auto bytes = engine::FileIO::Read(dataPath() / "Saves" / "1.sav");
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->find("serviceStates"), std::string::npos) << "written back compressed";
    }
}

TEST_P(SaveRepairTest, WhatCannotBeRepairedIsReportedAndLeftAsItWas) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text fails at a different step. The third is cut to valid JSON, but its service states
    // have no entries. The fifth has the picture's name, yet the part kept still holds "a":
    // without a value and does not parse.
    const Case cases[] = {
        {"no picture to cut at", R"({"customStates":{},"playbackSpot":{"scriptName":"A"}})"},
        {"shorter than the cut", R"({"s":1})"},
        {"nothing usable before the picture", R"({"serviceStates":{},"thumbnailBase64":"abc","x":)"},
        {"no service states before the picture", R"({"customStates":{},"thumbnailBase64":"abc"})"},
        {"broken before the picture", R"({"serviceStates":{"a":,"thumbnailBase64":"abc"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSlot(c.text);
        EXPECT_FALSE(Repair());
        EXPECT_EQ(Store().ReadSlotText("1"), c.text) << "a failed repair writes nothing";
    }
    // The slot of the last case is still there, so the delete must succeed before the missing slot
    // can be tried.
    ASSERT_TRUE(Store().DeleteSlot("1"));
    EXPECT_FALSE(Repair()) << "no slot at all";
}

// An I/O error, or something that is not a file under the slot's name, is no damage to repair: the
// repair fails as a whole (the continue path then starts a new game) and touches nothing.
TEST_P(SaveRepairTest, ASlotThatCannotBeReadIsNotRepairedAndStaysAsItIs) {
    // This text could be repaired: the cut would leave
    // {"serviceStates":{"a":1},"thumbnailBase64":""}. Only the failing read can therefore be what
    // stops the repair.
    const std::string text = R"({"serviceStates":{"a":1},"thumbnailBase64":"abc)";
    WriteSlot(text);
    const auto file = *Store().SlotPath("1");
    // Makes the next file operation fail. It is switched off again before the comparison, which
    // has to read the slot itself.
    engine::FileIO::FailNthOperation(1, EIO);
    EXPECT_THROW(Repair(), std::runtime_error);
    engine::FileIO::FailNthOperation(0, 0);
    EXPECT_EQ(Store().ReadSlotText("1"), text);

    std::filesystem::remove(file);
    // The folder has something in it, so a plain remove or a rename of a file over it would fail,
    // and the last check can tell that it was left alone.
    std::filesystem::create_directories(file / "inside");
    EXPECT_EQ(Store().ReadSlot("1").status, engine::SlotStatus::Unreadable);
    EXPECT_THROW(Repair(), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

// The names end up in the test names, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Formats, SaveRepairTest, ::testing::Values(SaveFormat::Text, SaveFormat::Binary),
                         [](const auto& param) { return param.param == SaveFormat::Text ? "Text" : "Binary"; });

}  // namespace
}  // namespace veyra
