// The save files' reader against nlohmann's parser on the same bytes: whatever it reads, nlohmann
// reads to the same tree; whatever nlohmann refuses, it refuses with a "byte N: ..." reason inside
// the text; and checking a text without building it (the outline) agrees with reading it.

#include <cstdint>

#include "FuzzSupport.h"
#include "platform/script/state/SaveJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    std::string error;
    const auto read = engine::ReadSaveJson(text, &error);
    std::string outlineError;
    const auto outline = engine::ReadSaveJsonOutline(text, {}, &outlineError);
    if (read.has_value() != outline.has_value() || error != outlineError)
        fuzz::Broken("the outline and the whole read disagree: '" + error + "' against '" + outlineError + "'");
    if (outline && read && outline->type() != read->type()) fuzz::Broken("the outline has another type");
    if (!read) {
        const std::size_t colon = error.find(": ");
        if (!error.starts_with("byte ") || colon == std::string::npos ||
            std::stoull(error.substr(5, colon - 5)) > text.size())
            fuzz::Broken("a refusal without a place in the text: " + error);
        return 0;
    }
    // Only texts within the reader's depth limit get here, so nlohmann's recursion is bounded too.
    const auto full = engine::StateMap::Json::parse(text, nullptr, false);
    if (full.is_discarded()) fuzz::Broken("the save reader read a text nlohmann refuses");
    if (!fuzz::SameTree(*read, full))
        fuzz::Broken("the save reader read another tree than nlohmann: " + read->dump() + " vs " + full.dump());
    return 0;
}
