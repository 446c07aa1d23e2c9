// Save slot, settings and global texts, in the text and the binary (zlib) form: the readers never
// crash, and whatever they accept writes back to a text they read as the same record.

#include <cstdint>

#include "FuzzSupport.h"
#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/SaveSlotStore.h"
#include "platform/script/state/ServiceStateRecord.h"

namespace {

template <typename Record>
void RoundTrip(std::string_view text, const char* kind) {
    const auto record = Record::FromJsonText(text);
    if (!record) return;
    const std::string written = record->ToJsonText();
    const auto again = Record::FromJsonText(written);
    if (!again) fuzz::Broken(std::string(kind) + ": its own text does not read back: " + again.message());
    if (!(*again == *record)) fuzz::Broken(std::string(kind) + ": the record changed through its own text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    // The first byte picks the form; the rest is the file's content.
    const std::uint8_t form = data[0];
    std::string_view text = fuzz::Text(data + 1, size - 1);
    std::string decoded;
    if (form & 1) {
        static const engine::SaveSlotStore binary(fuzz::Scratch(), engine::SaveFormat::Binary);
        auto bytes = binary.Decode(std::string(text));
        if (!bytes) return 0;
        decoded = std::move(*bytes);
        text = decoded;
    }
    RoundTrip<engine::GameStateMap>(text, "game slot");
    RoundTrip<engine::SettingsStateMap>(text, "settings");
    RoundTrip<engine::GlobalStateMap>(text, "global save");
    return 0;
}
