#pragma once
// A strict, allocation-light check that a text is one JSON value (RFC 8259, UTF-8, surrogate pairs
// in \u escapes paired up), the same texts the state service's reader accepts. The cloud restore
// runs it over every piece of a downloaded package before a single save file is touched, so it has
// to keep pace with copying the bytes: it never builds a document.

#include <string_view>

namespace veyra::JsonSyntax {

// A leading UTF-8 byte-order mark is tolerated, as the state service's reader skips it too.
[[nodiscard]] bool IsValid(std::string_view text);

}  // namespace veyra::JsonSyntax
