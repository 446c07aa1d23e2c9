#include "platform/core/JsonReader.h"

#include <algorithm>
#include <string>

#include "platform/core/JsonTree.h"

namespace engine {

bool JsonReader::TryParse(std::string_view text, nlohmann::json& out, std::size_t maxDepth) {
    JsonTree::ParserFor parser(text.size(), std::max(maxDepth + 1, JsonTree::kParserDepth));
    simdjson::dom::element document;
    if (parser->parse(text.data(), text.size()).get(document) != simdjson::SUCCESS) return false;
    JsonTree::Builder<nlohmann::json> builder(maxDepth);
    if (!builder.Build(document, out)) return false;
    if (builder.SawZero() && JsonTree::TextHasMinusZero(text)) {
        // nlohmann types "-0" as a signed integer; the text is well-formed, so it reads it.
        out = nlohmann::json::parse(text, nullptr, false);
        return !out.is_discarded();
    }
    return true;
}

nlohmann::json JsonReader::Parse(std::string_view text) {
    nlohmann::json out;
    if (TryParse(text, out)) return out;
    return nlohmann::json::parse(text);
}

nlohmann::json JsonReader::ParseOrDiscarded(std::string_view text) {
    nlohmann::json out;
    if (TryParse(text, out)) return out;
    return nlohmann::json::parse(text, nullptr, false);
}

Expected<nlohmann::json> JsonReader::ParseChecked(std::string_view text) {
    nlohmann::json out;
    if (TryParse(text, out)) return out;
    if (std::string tooDeep = JsonDepthProblem(text); !tooDeep.empty()) return Fail(std::move(tooDeep));
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return Fail(ErrorText(e));
    }
}

std::string JsonReader::ErrorText(const std::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text.front() == '[')
        if (const auto close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    return text;
}

}  // namespace engine
