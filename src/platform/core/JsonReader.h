#pragma once
// A quick reader for well-formed JSON texts from the content (scenes, fonts' metrics, the game's
// configuration), read at every start and every lint.
//
// nlohmann's parser walks a text one character at a time through its lexer's token buffer and a
// SAX layer; for the demo's scene files that was a third of a boot. This reader builds the same
// nlohmann::json tree straight from the bytes: the same value types (a non-negative integer is
// unsigned, a negative one signed, anything with a fraction or exponent a double), the same strings
// (escapes, surrogate pairs, UTF-8 checked by the same rules), the last of a repeated key kept.
//
// It only ever answers for texts it is sure of. Anything unusual — a syntax error, a byte-order
// mark, bad UTF-8, a number too large for 64 bits or out of a double's range, nesting deeper than
// the limit — makes it give up, and the caller parses with nlohmann as before, so every message
// about a broken file stays word for word what it was.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/Expected.h"
#include "platform/core/JsonDepth.h"

namespace engine {

class JsonReader {
public:
    // True with `out` set when `text` is one well-formed JSON value (with whitespace around it) that
    // nests no deeper than `maxDepth`; false, with `out` unspecified, when nlohmann must decide.
    [[nodiscard]] static bool TryParse(std::string_view text, nlohmann::json& out,
                                       std::size_t maxDepth = kMaxJsonDepth);

    // TryParse, and nlohmann's parse (with its errors as exceptions) when that gives up.
    [[nodiscard]] static nlohmann::json Parse(std::string_view text);
    // TryParse, and nlohmann's parse without exceptions (a discarded value on error) when it gives up.
    [[nodiscard]] static nlohmann::json ParseOrDiscarded(std::string_view text);

    // A file from outside read as every such file is: refused when it nests deeper than the limit
    // ("nested more than 512 levels deep"), otherwise TryParse and then nlohmann, whose reason
    // (a syntax error, a number out of range) comes without its exception-id prefix.
    [[nodiscard]] static Expected<nlohmann::json> ParseChecked(std::string_view text);

    // nlohmann's message without its "[json.exception.parse_error.101] " prefix.
    [[nodiscard]] static std::string ErrorText(const std::exception& e);
};

}  // namespace engine
