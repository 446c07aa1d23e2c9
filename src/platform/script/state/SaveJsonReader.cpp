#include "platform/script/state/SaveJsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Utf8.h"

namespace engine {

namespace {

using Json = StateMap::Json;

// Deeper nesting than any save has is refused instead of risking the stack.
constexpr int maxDepth = 512;
// Objects up to this many members find duplicate keys by scanning; bigger ones use an index.
constexpr std::size_t linearKeyLimit = 16;

struct ParseError {
    std::size_t offset;
    const char* what;
};

// What a value read without building it leaves: its type.
using Kind = Json::value_t;
template <bool Build>
using Out = std::conditional_t<Build, Json, Kind>;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Json Document() {
        SkipSpace();
        Json value = Value<true>(0);
        SkipSpace();
        if (at_ != text_.size()) Fail("unexpected text after the value");
        return value;
    }

    // The same checks as Document, but only the top-level members named in `built` are built; every
    // other value is checked and stands in the result as an empty value of its type (the last of
    // duplicate members winning, as in Document).
    // Members named in `keyed` that are objects keep their member names, each with an empty value
    // of its type.
    Json Outline(std::span<const std::string_view> built, std::span<const std::string_view> keyed) {
        SkipSpace();
        Json result;
        if (Peek() != '{') {
            result = Json(Value<false>(0));
        } else {
            ++at_;
            result = Json(Json::value_t::object);
            SkipSpace();
            if (Peek() == '}') {
                ++at_;
            } else {
                for (;;) {
                    SkipSpace();
                    if (Peek() != '"') Fail("expected a member name");
                    std::string key = String<true>();
                    SkipSpace();
                    if (Peek() != ':') Fail("expected ':'");
                    ++at_;
                    SkipSpace();
                    const bool build = std::find(built.begin(), built.end(), std::string_view(key)) != built.end();
                    const bool keys = std::find(keyed.begin(), keyed.end(), std::string_view(key)) != keyed.end();
                    result[key] = build ? Value<true>(1) : keys ? Keys(1) : Json(Value<false>(1));
                    SkipSpace();
                    const char c = Peek();
                    ++at_;
                    if (c == '}') break;
                    if (c != ',') {
                        --at_;
                        Fail("expected ',' or '}'");
                    }
                }
            }
        }
        SkipSpace();
        if (at_ != text_.size()) Fail("unexpected text after the value");
        return result;
    }

private:
    [[noreturn]] void Fail(const char* what) const { throw ParseError{at_, what}; }

    [[nodiscard]] bool AtEnd() const { return at_ >= text_.size(); }
    [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[at_]; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++at_;
        }
    }

    void Expect(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) Fail("invalid literal");
        at_ += word.size();
    }

    template <bool Build>
    Out<Build> Value(int depth) {
        if (depth > maxDepth) Fail("nesting is too deep");
        switch (Peek()) {
            case '{': return Object<Build>(depth);
            case '[': return Array<Build>(depth);
            case '"':
                if constexpr (Build)
                    return Json(String<true>());
                else
                    return (String<false>(), Kind::string);
            case 't':
            case 'f': {
                const bool value = Peek() == 't';
                Expect(value ? "true" : "false");
                if constexpr (Build)
                    return Json(value);
                else
                    return Kind::boolean;
            }
            case 'n': Expect("null"); return Out<Build>(Kind::null);
            default: return Number<Build>();
        }
    }

    template <bool Build>
    Out<Build> Object(int depth) {
        Out<Build> json(Kind::object);
        [[maybe_unused]] Json::object_t* members = nullptr;
        if constexpr (Build) members = &json.template get_ref<Json::object_t&>();
        std::unordered_map<std::string, std::size_t> index;
        Members<Build>([&](auto key) {
            auto value = Value<Build>(depth + 1);
            if constexpr (Build) Add(*members, index, std::move(key), std::move(value));
        });
        return json;
    }

    // An object's member names, each value checked and left as an empty value of its type; any
    // other value as Value<false> leaves it.
    Json Keys(int depth) {
        if (Peek() != '{') return Json(Value<false>(depth));
        if (depth > maxDepth) Fail("nesting is too deep");
        Json json(Kind::object);
        auto& members = json.get_ref<Json::object_t&>();
        std::unordered_map<std::string, std::size_t> index;
        Members<true>([&](std::string key) { Add(members, index, std::move(key), Json(Value<false>(depth + 1))); });
        return json;
    }

    // At the opening brace: reads the members up to the closing one, handing each member's name to
    // `member` with the reader at its value.
    template <bool Build, typename Member>
    void Members(Member&& member) {
        ++at_;
        SkipSpace();
        if (Peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') Fail("expected a member name");
            auto key = String<Build>();
            SkipSpace();
            if (Peek() != ':') Fail("expected ':'");
            ++at_;
            SkipSpace();
            member(std::move(key));
            SkipSpace();
            const char c = Peek();
            ++at_;
            if (c == '}') return;
            if (c != ',') {
                --at_;
                Fail("expected ',' or '}'");
            }
        }
    }

    static void Add(Json::object_t& object, std::unordered_map<std::string, std::size_t>& index, std::string key,
                    Json value) {
        // The plain vector underneath: the map's own insert looks the key up again.
        auto& members = static_cast<Json::object_t::Container&>(object);
        if (members.size() < linearKeyLimit) {
            for (auto& member : members)
                if (member.first == key) {
                    member.second = std::move(value);
                    return;
                }
        } else {
            if (index.empty())
                for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
            const auto [it, added] = index.emplace(key, members.size());
            if (!added) {
                members[it->second].second = std::move(value);
                return;
            }
        }
        members.emplace_back(std::move(key), std::move(value));
    }

    template <bool Build>
    Out<Build> Array(int depth) {
        ++at_;
        Out<Build> json(Kind::array);
        SkipSpace();
        if (Peek() == ']') {
            ++at_;
            return json;
        }
        for (;;) {
            SkipSpace();
            if constexpr (Build)
                json.template get_ref<Json::array_t&>().push_back(Value<true>(depth + 1));
            else
                Value<false>(depth + 1);
            SkipSpace();
            const char c = Peek();
            ++at_;
            if (c == ']') return json;
            if (c != ',') {
                --at_;
                Fail("expected ',' or ']'");
            }
        }
    }

    // Collects a string's text, or only checks it.
    struct NoText {
        void append(const char*, std::size_t) {}
        NoText& operator+=(char) { return *this; }
    };
    template <bool Build>
    using Text = std::conditional_t<Build, std::string, NoText>;

    // At the opening quote.
    template <bool Build>
    Text<Build> String() {
        ++at_;
        Text<Build> out;
        for (;;) {
            // Copy the run of plain characters up to the next quote, escape or non-ASCII byte.
            const std::size_t start = at_;
            while (!AtEnd()) {
                const auto c = static_cast<unsigned char>(text_[at_]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++at_;
            }
            out.append(text_.data() + start, at_ - start);
            if (AtEnd()) Fail("unterminated string");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return out;
            }
            if (c < 0x20) Fail("control character in a string");
            if (c == '\\')
                Escape(out);
            else
                Utf8Sequence(out);
        }
    }

    template <typename T>
    void Escape(T& out) {
        ++at_;
        const char c = Peek();
        ++at_;
        switch (c) {
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case '/': out += '/'; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'n': out += '\n'; return;
            case 'r': out += '\r'; return;
            case 't': out += '\t'; return;
            case 'u': break;
            default: --at_; Fail("invalid escape");
        }
        std::uint32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) Fail("unpaired low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(at_, 2) != "\\u") Fail("unpaired high surrogate");
            at_ += 2;
            const std::uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("unpaired high surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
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

    static void AppendUtf8(NoText&, std::uint32_t) {}
    static void AppendUtf8(std::string& out, std::uint32_t code) { Utf8::Append(out, code); }

    // One multi-byte UTF-8 character, checked (no overlong forms, surrogates or values past U+10FFFF).
    template <typename T>
    void Utf8Sequence(T& out) {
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
        out.append(text_.data() + at_, length);
        at_ += length;
    }

    template <bool Build>
    Out<Build> Number() {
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
        bool integral = true;
        if (Peek() == '.') {
            ++at_;
            integral = false;
            if (digits() == 0) Fail("invalid number");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            integral = false;
            if (Peek() == '+' || Peek() == '-') ++at_;
            if (digits() == 0) Fail("invalid number");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (integral) {
            if (negative) {
                std::int64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc()) {
                    if constexpr (Build)
                        return Json(value);
                    else
                        return Kind::number_integer;
                }
            } else {
                std::uint64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc()) {
                    if constexpr (Build)
                        return Json(value);
                    else
                        return Kind::number_unsigned;
                }
            }
        }
        double value = 0;
        if (std::from_chars(first, last, value).ec != std::errc()) {
            at_ = start;
            Fail("number out of range");
        }
        if constexpr (Build)
            return Json(value);
        else
            return Kind::number_float;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<StateMap::Json> ReadSaveJson(std::string_view text, std::string* error) {
    try {
        return Reader(text).Document();
    } catch (const ParseError& e) {
        if (error) *error = "byte " + std::to_string(e.offset) + ": " + e.what;
        return std::nullopt;
    }
}

std::optional<StateMap::Json> ReadSaveJsonOutline(std::string_view text, std::span<const std::string_view> built,
                                                  std::string* error, std::span<const std::string_view> keyed) {
    try {
        return Reader(text).Outline(built, keyed);
    } catch (const ParseError& e) {
        if (error) *error = "byte " + std::to_string(e.offset) + ": " + e.what;
        return std::nullopt;
    }
}

}  // namespace engine
