/*
 * Parses strict JSON in one pass into nlohmann values and leaves what it refuses to nlohmann's own
 * parser. The Reader moves one cursor, p_, over the text: Value picks a method by the first
 * character, and Object and Array call Value again for their contents. A false result travels
 * straight up to TryParse; the functions built on it differ in how they report bad text, and
 * ParseChecked also tests the nesting before it falls back.
 */
#include "platform/core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/Utf8.h"

namespace engine {

namespace {

using Json = nlohmann::json;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Recursive descent over the bytes; every method returns false at the first thing it is not sure
// of, and the caller hands the whole text to nlohmann.
class Reader {
public:
    // Only pointers into the text are kept, so the text must outlive the Reader.
    Reader(std::string_view text, std::size_t maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // On false, `out` may hold a half-built document. Text after the value, as in "1 2", is
    // refused.
    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;
    std::size_t maxDepth_;

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // `depth` counts the containers around this value: with a limit of 1, [1] passes and [[1]]
    // does not. Numbers are the default case, so a stray character, such as the first byte of a
    // byte order mark, is refused there.
    bool Value(Json& out, std::size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                // The empty string is made first and then filled in place, which saves a copy.
                out = Json(Json::value_t::string);
                return String(*out.get_ptr<Json::string_t*>());
            }
            case 't':
                if (!Literal("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Literal("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Literal("null")) return false;
                out = nullptr;
                return true;
            default: return Number(out);
        }
    }

    // The length test keeps memcmp inside the text. What follows the word is not checked here: in
    // "truex" the caller stumbles over the x.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    bool Object(Json& out, std::size_t depth) {
        if (depth > maxDepth_) return false;
        ++p_;  // '{'
        out = Json(Json::value_t::object);
        auto& members = *out.get_ptr<Json::object_t*>();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        for (;;) {
            // After a comma the loop comes back here, so a trailing comma, as in {"a":1,}, fails.
            if (p_ == end_ || *p_ != '"') return false;
            key.clear();
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A repeated key keeps its last value, as nlohmann's parser does. Files written in key
            // order (as nlohmann writes them) insert at the end without a search.
            const auto it = members.try_emplace(members.end(), key);
            if (!Value(it->second, depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                SkipSpace();
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return true;
        }
    }

    bool Array(Json& out, std::size_t depth) {
        if (depth > maxDepth_) return false;
        ++p_;  // '['
        out = Json(Json::value_t::array);
        auto& items = *out.get_ptr<Json::array_t*>();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            // The element is built in place. Its reference stays good while nested values are
            // read, because they grow their own arrays and not this one.
            items.emplace_back();
            if (!Value(items.back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                SkipSpace();
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return true;
        }
    }

    // One UTF-8 sequence of two to four bytes, well-formed by RFC 3629 (as nlohmann checks it).
    bool Utf8Sequence(std::string& out) {
        const std::size_t length = Utf8::SequenceLength(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0);
        if (length < 2) return false;
        out.append(p_, length);
        p_ += length;
        return true;
    }

    // Four hex digits, four bits each: 00e9 gives 0xE9. The cursor moves only on success.
    bool Hex4(std::uint32_t& value) {
        if (end_ - p_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(p_[i]);
            if (digit < 0) return false;
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        p_ += 4;
        return true;
    }

    bool Escape(std::string& out) {
        ++p_;  // '\\'
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
            case '"': out.push_back('"'); return true;
            case '\\': out.push_back('\\'); return true;
            case '/': out.push_back('/'); return true;
            case 'b': out.push_back('\b'); return true;
            case 'f': out.push_back('\f'); return true;
            case 'n': out.push_back('\n'); return true;
            case 'r': out.push_back('\r'); return true;
            case 't': out.push_back('\t'); return true;
            case 'u': break;
            default: return false;
        }
        std::uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        // A low surrogate may only follow a high one.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            std::uint32_t low = 0;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        Utf8::Append(out, cp);
        return true;
    }

    bool String(std::string& out) {
        ++p_;  // '"'
        for (;;) {
            // Plain characters are appended as one run, up to the quote, escape or non-ASCII byte
            // that needs its own handling.
            const char* run = p_;
            while (p_ != end_) {
                // Unsigned, because as a signed char a byte from 0x80 up would be negative and
                // pass for a control character.
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) return false;
            } else if (c >= 0x80) {
                if (!Utf8Sequence(out)) return false;
            } else {
                return false;  // a control character must be escaped
            }
        }
    }

    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        // No digit may follow a leading zero: for 01 the cursor stops at the 1, which the caller
        // then refuses.
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        } else {
            return false;
        }
        const char* integerEnd = p_;
        bool real = false;
        if (p_ != end_ && *p_ == '.') {
            // The way a number is written decides its type: 1.0 and 1e2 become doubles though they
            // are whole.
            real = true;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            real = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (!real) {
            const char* digits = start + (negative ? 1 : 0);
            // Eighteen digits always fit; longer ones are nlohmann's to place (or to make a double).
            if (integerEnd - digits > 18) return false;
            std::uint64_t value = 0;
            for (const char* d = digits; d != integerEnd; ++d)
                value = value * 10 + static_cast<std::uint64_t>(*d - '0');
            // The sign picks the integer type: -5 is stored as signed, 5 as unsigned. With at most
            // eighteen digits the negation cannot overflow.
            if (negative)
                out = static_cast<Json::number_integer_t>(-static_cast<std::int64_t>(value));
            else
                out = static_cast<Json::number_unsigned_t>(value);
            return true;
        }
        double value = 0;
        // The grammar is checked above because from_chars is laxer and would take "1." as well. A
        // number out of range, such as 1e400, is refused.
        const auto [end, ec] = std::from_chars(start, p_, value);
        if (ec != std::errc() || end != p_ || !std::isfinite(value)) return false;
        out = value;
        return true;
    }
};

}  // namespace

bool JsonReader::TryParse(std::string_view text, nlohmann::json& out, std::size_t maxDepth) {
    return Reader(text, maxDepth).Document(out);
}

// nlohmann's parser starts again from the first byte, so the half-built `out` is dropped and bad
// text throws its exception.
nlohmann::json JsonReader::Parse(std::string_view text) {
    nlohmann::json out;
    if (TryParse(text, out)) return out;
    return nlohmann::json::parse(text);
}

// With exceptions off, nlohmann returns a discarded value for bad text, so callers must test
// is_discarded().
nlohmann::json JsonReader::ParseOrDiscarded(std::string_view text) {
    nlohmann::json out;
    if (TryParse(text, out)) return out;
    return nlohmann::json::parse(text, nullptr, false);
}

Expected<nlohmann::json> JsonReader::ParseChecked(std::string_view text) {
    nlohmann::json out;
    if (TryParse(text, out)) return out;
    // A text refused for its depth gets its reason here. The check only counts brackets, so other
    // errors are left for nlohmann to word.
    if (std::string tooDeep = JsonDepthProblem(text); !tooDeep.empty()) return Fail(std::move(tooDeep));
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        return Fail(ErrorText(e));
    }
}

// nlohmann puts an id in front, as in "[json.exception.parse_error.101] parse error"; what is left
// starts at "parse error". Text without such a prefix comes back unchanged.
std::string JsonReader::ErrorText(const std::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text.front() == '[')
        if (const auto close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    return text;
}

}  // namespace engine
