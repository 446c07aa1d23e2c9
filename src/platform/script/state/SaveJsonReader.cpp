#include "platform/script/state/SaveJsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/script/state/SaveJsonTree.h"

namespace engine {

namespace {

using Json = StateMap::Json;

// Deeper nesting than any save has is refused instead of risking the stack: a value inside more
// containers than this. simdjson's parser refuses the same texts (JsonTree::kParserDepth).
constexpr std::size_t maxDepth = 512;
static_assert(JsonTree::kParserDepth == maxDepth + 1);

// Thrown only inside this file. `what` points at string literals, so it stays valid while the
// stack unwinds.
struct ParseError {
    std::size_t offset;
    const char* what;
};

// Says where and why a text that simdjson refused is broken, in the words save errors have always
// used ("byte 12: expected ':'"), or that it is a text simdjson does not take but JSON allows (an
// integer past 64 bits, which reads as a double). It runs only on refused texts, so it never
// builds anything.
class Diagnosis {
public:
    explicit Diagnosis(std::string_view text) : text_(text) {}

    // The first problem, nullopt when the text is well-formed.
    std::optional<ParseError> Run() {
        try {
            SkipSpace();
            Value(0);
            SkipSpace();
            if (at_ != text_.size()) Fail("unexpected text after the value");
        } catch (const ParseError& e) {
            return e;
        }
        return std::nullopt;
    }

private:
    // The error carries the current position, so callers move at_ to the byte they want reported
    // before calling this.
    [[noreturn]] void Fail(const char* what) const { throw ParseError{at_, what}; }

    [[nodiscard]] bool AtEnd() const { return at_ >= text_.size(); }
    // At the end this gives '\0', which no rule accepts, so running out of text lands in the
    // ordinary error branches without a separate test.
    [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[at_]; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++at_;
        }
    }

    // substr cuts the word short at the end of the text, so "tru" fails to compare instead of
    // reading past it. Letters after the word, as in "truex", are left for the caller, which then
    // finds no separator there.
    void Expect(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) Fail("invalid literal");
        at_ += word.size();
    }

    void Value(std::size_t depth) {
        if (depth > maxDepth) Fail("nesting is too deep");
        switch (Peek()) {
            case '{': Container(depth, '}'); return;
            case '[': Container(depth, ']'); return;
            case '"': String(); return;
            case 't': Expect("true"); return;
            case 'f': Expect("false"); return;
            case 'n': Expect("null"); return;
            default: Number(); return;
        }
    }

    // At the opening brace or bracket.
    void Container(std::size_t depth, char close) {
        const bool object = close == '}';
        ++at_;
        SkipSpace();
        if (Peek() == close) {
            ++at_;
            return;
        }
        for (;;) {
            SkipSpace();
            if (object) {
                if (Peek() != '"') Fail("expected a member name");
                String();
                SkipSpace();
                if (Peek() != ':') Fail("expected ':'");
                ++at_;
                SkipSpace();
            }
            Value(depth + 1);
            SkipSpace();
            const char c = Peek();
            ++at_;
            if (c == close) return;
            if (c != ',') {
                --at_;
                Fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
            }
        }
    }

    // At the opening quote.
    void String() {
        ++at_;
        for (;;) {
            while (!AtEnd()) {
                const auto c = static_cast<unsigned char>(text_[at_]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++at_;
            }
            if (AtEnd()) Fail("unterminated string");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return;
            }
            if (c < 0x20) Fail("control character in a string");
            if (c == '\\')
                Escape();
            else
                Utf8Sequence();
        }
    }

    void Escape() {
        ++at_;
        const char c = Peek();
        ++at_;
        switch (c) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't': return;
            case 'u': break;
            default: --at_; Fail("invalid escape");
        }
        const std::uint32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) Fail("unpaired low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(at_, 2) != "\\u") Fail("unpaired high surrogate");
            at_ += 2;
            const std::uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("unpaired high surrogate");
        }
    }

    std::uint32_t Hex4() {
        if (at_ + 4 > text_.size()) Fail("short \\u escape");
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                Fail("invalid \\u escape");
        }
        return code;
    }

    // One multi-byte UTF-8 character, checked (no overlong forms, surrogates or values past U+10FFFF).
    void Utf8Sequence() {
        const auto lead = static_cast<unsigned char>(text_[at_]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            Fail("invalid UTF-8");
        }
        if (at_ + length > text_.size()) Fail("invalid UTF-8");
        for (std::size_t i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text_[at_ + i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) Fail("invalid UTF-8");
        }
        at_ += length;
    }

    void Number() {
        const std::size_t start = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (!AtEnd() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        const bool negative = Peek() == '-';
        if (negative) ++at_;
        if (Peek() == '0') {
            ++at_;
        } else if (digits() == 0) {
            at_ = start;
            Fail(negative ? "invalid number" : "unexpected character");
        }
        if (Peek() == '.') {
            ++at_;
            if (digits() == 0) Fail("invalid number");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-') ++at_;
            if (digits() == 0) Fail("invalid number");
        }
        // Whatever the form, a number too large for a double has no place in a save; one too small
        // for it reads as 0, as simdjson and nlohmann read it.
        double value = 0;
        if (std::from_chars(text_.data() + start, text_.data() + at_, value).ec != std::errc() &&
            TooLarge(text_.substr(start, at_ - start))) {
            at_ = start;
            Fail("number out of range");
        }
    }

    // Whether a well-formed number out of a double's range is past its top rather than its bottom:
    // whether its first significant digit stands left of the decimal point, exponent included.
    static bool TooLarge(std::string_view number) {
        const auto digit = [&](std::size_t i) { return i < number.size() && number[i] >= '0' && number[i] <= '9'; };
        std::size_t i = number.front() == '-' ? 1 : 0;
        long place = 0;  // where the first significant digit stands: 1 for the units, 0 for tenths
        bool significant = false;
        for (; digit(i); ++i) {
            significant = significant || number[i] != '0';
            if (significant) ++place;
        }
        if (i < number.size() && number[i] == '.')
            for (++i; digit(i); ++i) {
                if (significant) continue;
                if (number[i] == '0')
                    --place;
                else
                    significant = true;
            }
        if (!significant) return false;
        long exponent = 0;
        if (i < number.size()) {
            const bool negative = number[++i] == '-';
            if (number[i] == '+' || number[i] == '-') ++i;
            for (; digit(i); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000L);
            if (negative) exponent = -exponent;
        }
        return place + exponent > 0;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string Where(const ParseError& e) { return "byte " + std::to_string(e.offset) + ": " + e.what; }

// Reads a save text: `fromTape` makes the result from simdjson's document, `fromTree` from the tree
// nlohmann's parser built. That parser reads the few well-formed texts simdjson refuses (an integer
// past 64 bits) and those whose "-0" the tape cannot tell from 0, to the trees this reader always
// built.
template <typename FromTape, typename FromTree>
std::optional<Json> Read(std::string_view text, std::string* error, FromTape fromTape, FromTree fromTree) {
    simdjson::dom::element tape;
    if (JsonTree::ParserFor(text.size()).parse(text.data(), text.size()).get(tape) == simdjson::SUCCESS) {
        JsonTree::Builder builder;
        Json result = fromTape(tape, builder);
        if (!builder.SawZero() || !JsonTree::TextHasMinusZero(text)) return result;
        return fromTree(Json::parse(text));
    }
    if (const auto problem = Diagnosis(text).Run()) {
        if (error) *error = Where(*problem);
        return std::nullopt;
    }
    Json tree = Json::parse(text, nullptr, false);
    if (tree.is_discarded()) {
        if (error) *error = "byte 0: unreadable";
        return std::nullopt;
    }
    return fromTree(std::move(tree));
}

// A member of an outline from a tree nlohmann built.
Json Emptied(const Json& value, bool keys) {
    if (!keys || !value.is_object()) return Json(value.type());
    Json json(Json::value_t::object);
    for (const auto& [key, member] : value.items()) json[key] = Json(member.type());
    return json;
}

bool Named(std::span<const std::string_view> names, std::string_view key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

}  // namespace

std::optional<StateMap::Json> ReadSaveJson(std::string_view text, std::string* error) {
    return Read(
        text, error,
        [](simdjson::dom::element tape, JsonTree::Builder& builder) {
            Json tree;
            builder.Build(tape, tree);
            return tree;
        },
        [](Json&& tree) { return std::move(tree); });
}

std::optional<StateMap::Json> ReadSaveJsonOutline(std::string_view text, std::span<const std::string_view> built,
                                                  std::string* error, std::span<const std::string_view> keyed) {
    const auto fromTape = [&](simdjson::dom::element tape, JsonTree::Builder& builder) {
        if (tape.type() != simdjson::dom::element_type::OBJECT) return builder.Empty(tape);
        Json result(Json::value_t::object);
        JsonTree::Builder::Members members(result);
        const simdjson::dom::object object = tape.get_object().value_unsafe();
        for (const auto field : object) {
            Json& slot = members.Slot(field.key);
            if (Named(built, field.key))
                builder.Build(field.value, slot);
            else
                slot = Named(keyed, field.key) ? builder.Keys(field.value) : builder.Empty(field.value);
        }
        return result;
    };
    const auto fromTree = [&](Json&& tree) {
        if (!tree.is_object()) return Json(tree.type());
        Json result(Json::value_t::object);
        for (auto& [key, value] : tree.items())
            result[key] = Named(built, key) ? std::move(value) : Emptied(value, Named(keyed, key));
        return result;
    };
    return Read(text, error, fromTape, fromTree);
}

}  // namespace engine
