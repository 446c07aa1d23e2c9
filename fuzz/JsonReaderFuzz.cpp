// The quick JSON reader of content files against nlohmann's parser: whenever the quick one answers,
// nlohmann must read the same text to the very same tree (value types and number forms included).

#include <cstdint>

#include "FuzzSupport.h"
#include "platform/core/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    nlohmann::json quick;
    if (!engine::JsonReader::TryParse(text, quick)) return 0;
    // Only texts within the depth limit get here, so nlohmann's recursion is bounded too.
    const auto full = nlohmann::json::parse(text, nullptr, false);
    if (full.is_discarded()) fuzz::Broken("the quick reader read a text nlohmann refuses");
    if (!fuzz::SameTree(quick, full))
        fuzz::Broken("the quick reader read another tree than nlohmann: " + quick.dump() + " vs " + full.dump());
    return 0;
}
