#pragma once
// Save trees (nlohmann's ordered_json) built from simdjson's documents, for the save reader. Only
// SaveJsonReader.cpp includes this header, so simdjson's large header stays out of everything else.
//
// simdjson checks a whole text (syntax, UTF-8, escapes and surrogate pairs, number ranges) and lays
// it out on a tape far faster than nlohmann reads it a character at a time; this walk turns the tape
// into the tree nlohmann's parser would have built: a non-negative integer unsigned, a negative one
// signed, anything with a fraction or exponent a double, the last of a repeated key kept in the
// place of the first.
//
// The one thing the tape cannot tell is "-0" from "0" (nlohmann makes the first a signed integer):
// a zero marks the tree unsure, and the caller looks at the text (TextHasMinusZero).

#include <cstddef>
#include <cstdint>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/script/StateMap.h"

namespace engine::JsonTree {

// simdjson counts every value's depth with the outermost value at 1: this limit refuses a value
// inside 513 containers.
inline constexpr std::size_t kParserDepth = 513;

// The thread's parser, ready for a text of `textSize` bytes. simdjson's parser holds about 15 bytes
// for every byte of the largest text it has read (its tape is sized for a text of nothing but
// brackets; only what a text uses is ever touched), and fresh memory costs a page fault a page, so
// the parser keeps its buffers between texts: up to kKeptCapacity always (a save of a long game),
// beyond that until the thread next reads a text that fits in it, so a run of large texts (a cloud
// package's) reuses one set of buffers and an ordinary save afterwards gives them back.
[[nodiscard]] inline simdjson::dom::parser& ParserFor(std::size_t textSize) {
    static constexpr std::size_t kKeptCapacity = 2 * 1024 * 1024;
    thread_local simdjson::dom::parser parser;
    if (parser.max_depth() != kParserDepth || (textSize <= kKeptCapacity && parser.capacity() > kKeptCapacity)) {
        // A failed allocation shows at the parse, as a refused text.
        [[maybe_unused]] const simdjson::error_code allocated = parser.allocate(textSize, kParserDepth);
    }
    return parser;
}

// True when the text has a "-0" that is a whole number token (outside a string or not: a false
// alarm only costs the slower road).
[[nodiscard]] inline bool TextHasMinusZero(std::string_view text) {
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
        const char next = at + 2 < text.size() ? text[at + 2] : ' ';
        if (next != '.' && next != 'e' && next != 'E' && (next < '0' || next > '9')) return true;
    }
    return false;
}

class Builder {
public:
    using Json = StateMap::Json;

    // The whole value; the parser's depth limit bounds the recursion.
    void Build(simdjson::dom::element element, Json& out) {
        using T = simdjson::dom::element_type;
        switch (element.type()) {
            case T::OBJECT: {
                out = Json(Json::value_t::object);
                Members members(out);
                const simdjson::dom::object object = element.get_object().value_unsafe();
                for (const auto field : object) Build(field.value, members.Slot(field.key));
                return;
            }
            case T::ARRAY: {
                out = Json(Json::value_t::array);
                auto& items = out.get_ref<Json::array_t&>();
                const simdjson::dom::array array = element.get_array().value_unsafe();
                items.reserve(array.size());
                for (const auto item : array) Build(item, items.emplace_back());
                return;
            }
            case T::STRING: out = Json::string_t(element.get_string().value_unsafe()); return;
            case T::INT64: {
                const std::int64_t value = element.get_int64().value_unsafe();
                if (value < 0) {
                    out = static_cast<Json::number_integer_t>(value);
                } else {
                    if (value == 0) sawZero_ = true;
                    out = static_cast<Json::number_unsigned_t>(value);
                }
                return;
            }
            case T::UINT64: out = static_cast<Json::number_unsigned_t>(element.get_uint64().value_unsafe()); return;
            case T::DOUBLE: out = element.get_double().value_unsafe(); return;
            case T::BOOL: out = element.get_bool().value_unsafe(); return;
            case T::NULL_VALUE: out = nullptr; return;
        }
    }

    // The value as an empty one of its type (0 for a number, an empty object for an object ...),
    // as nlohmann would type it.
    Json Empty(simdjson::dom::element element) {
        using T = simdjson::dom::element_type;
        switch (element.type()) {
            case T::ARRAY: return Json(Json::value_t::array);
            case T::OBJECT: return Json(Json::value_t::object);
            case T::INT64:
                if (element.get_int64().value_unsafe() < 0) return Json(Json::value_t::number_integer);
                if (element.get_int64().value_unsafe() == 0) sawZero_ = true;
                return Json(Json::value_t::number_unsigned);
            case T::UINT64: return Json(Json::value_t::number_unsigned);
            case T::DOUBLE: return Json(Json::value_t::number_float);
            case T::STRING: return Json(Json::value_t::string);
            case T::BOOL: return Json(Json::value_t::boolean);
            case T::NULL_VALUE: break;
        }
        return Json(Json::value_t::null);
    }

    // An object's members, each value empty of its type; any other value as Empty leaves it.
    Json Keys(simdjson::dom::element element) {
        if (element.type() != simdjson::dom::element_type::OBJECT) return Empty(element);
        Json json(Json::value_t::object);
        Members members(json);
        const simdjson::dom::object object = element.get_object().value_unsafe();
        for (const auto field : object) members.Slot(field.key) = Empty(field.value);
        return json;
    }

    // A zero was built, so "-0" may have been read as 0 (see TextHasMinusZero).
    [[nodiscard]] bool SawZero() const { return sawZero_; }

    // An object's members, filled in text order: a repeated key takes the place of the first.
    class Members {
    public:
        explicit Members(Json& object)
            : members_(static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>())) {}

        // The value to fill for `key`: a new member, or the earlier one of the same name. The plain
        // vector underneath is used, as the map's own insert would look the key up again.
        Json& Slot(std::string_view key) {
            if (members_.size() < kLinearKeyLimit) {
                for (auto& member : members_)
                    if (member.first == key) return member.second;
            } else {
                if (index_.empty())
                    for (std::size_t i = 0; i < members_.size(); ++i) index_.emplace(members_[i].first, i);
                const auto [it, added] = index_.emplace(std::string(key), members_.size());
                if (!added) return members_[it->second].second;
            }
            return members_.emplace_back(std::string(key), Json()).second;
        }

    private:
        // Objects up to this many members find a repeated key by scanning; bigger ones use an index.
        static constexpr std::size_t kLinearKeyLimit = 16;

        Json::object_t::Container& members_;
        std::unordered_map<std::string, std::size_t> index_;
    };

private:
    bool sawZero_ = false;
};

}  // namespace engine::JsonTree
