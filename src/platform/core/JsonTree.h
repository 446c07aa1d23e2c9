#pragma once
// nlohmann trees built from simdjson's documents, for the readers of content and save files. Only
// their .cpp files include this header, so simdjson's large header stays out of everything else.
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
#include <nlohmann/json.hpp>
#include <optional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine::JsonTree {

// simdjson counts every value's depth with the outermost value at 1: this limit refuses a value
// inside 513 containers (the Builder's container limit lets a reader stop at fewer).
inline constexpr std::size_t kParserDepth = 513;

// A parser for one text. simdjson's parser holds about 15 bytes for every byte of the largest text
// it has read (its tape is sized for a text of nothing but brackets), so texts up to
// kSharedParserLimit (every content file) share one parser a thread, its buffers kept between
// texts, and each bigger one (a save) gets a parser of its own, freed when the text is read.
class ParserFor {
public:
    static constexpr std::size_t kSharedParserLimit = 256 * 1024;

    explicit ParserFor(std::size_t textSize, std::size_t maxDepth = kParserDepth) {
        if (textSize <= kSharedParserLimit && maxDepth == kParserDepth) return;
        own_.emplace();
        // A failed allocation shows at the parse, as a refused text.
        [[maybe_unused]] const simdjson::error_code allocated = own_->allocate(textSize, maxDepth);
    }

    [[nodiscard]] simdjson::dom::parser& operator*() { return own_ ? *own_ : Shared(); }
    [[nodiscard]] simdjson::dom::parser* operator->() { return &**this; }

private:
    static simdjson::dom::parser& Shared() {
        thread_local simdjson::dom::parser parser = [] {
            simdjson::dom::parser made;
            [[maybe_unused]] const simdjson::error_code allocated = made.allocate(0, kParserDepth);
            return made;
        }();
        return parser;
    }

    std::optional<simdjson::dom::parser> own_;
};

// True when the text has a "-0" that is a whole number token (outside a string or not: a false
// alarm only costs the slower road).
[[nodiscard]] inline bool TextHasMinusZero(std::string_view text) {
    for (std::size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 1)) {
        const char next = at + 2 < text.size() ? text[at + 2] : ' ';
        if (next != '.' && next != 'e' && next != 'E' && (next < '0' || next > '9')) return true;
    }
    return false;
}

template <typename Json>
class Builder {
public:
    // `containerLimit`: the most arrays and objects a value may sit in, itself included.
    explicit Builder(std::size_t containerLimit = kParserDepth) : containerLimit_(containerLimit) {}

    // False when the nesting passes the limit.
    bool Build(simdjson::dom::element element, Json& out) { return Value(element, out, 0); }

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
        explicit Members(Json& object) : members_(object.template get_ref<typename Json::object_t&>()) {}

        // The value to fill for `key`: a new member, or the earlier one of the same name.
        Json& Slot(std::string_view key) {
            if constexpr (kOrdered) {
                // The plain vector underneath: the map's own insert looks the key up again.
                auto& list = static_cast<typename Json::object_t::Container&>(members_);
                if (list.size() < kLinearKeyLimit) {
                    for (auto& member : list)
                        if (member.first == key) return member.second;
                } else {
                    if (index_.empty())
                        for (std::size_t i = 0; i < list.size(); ++i) index_.emplace(list[i].first, i);
                    const auto [it, added] = index_.emplace(std::string(key), list.size());
                    if (!added) return list[it->second].second;
                }
                return list.emplace_back(std::string(key), Json()).second;
            } else {
                // Files written in key order (as nlohmann writes them) insert at the end without a search.
                return members_.try_emplace(members_.end(), std::string(key))->second;
            }
        }

    private:
        // nlohmann's ordered_map (a vector underneath) names its container; std::map does not.
        static constexpr bool kOrdered = requires { typename Json::object_t::Container; };
        // Objects up to this many members find a repeated key by scanning; bigger ones use an index.
        static constexpr std::size_t kLinearKeyLimit = 16;

        typename Json::object_t& members_;
        std::unordered_map<std::string, std::size_t> index_;
    };

private:
    bool Value(simdjson::dom::element element, Json& out, std::size_t containers) {
        using T = simdjson::dom::element_type;
        switch (element.type()) {
            case T::OBJECT: {
                if (++containers > containerLimit_) return false;
                out = Json(Json::value_t::object);
                Members members(out);
                const simdjson::dom::object object = element.get_object().value_unsafe();
                for (const auto field : object)
                    if (!Value(field.value, members.Slot(field.key), containers)) return false;
                return true;
            }
            case T::ARRAY: {
                if (++containers > containerLimit_) return false;
                out = Json(Json::value_t::array);
                auto& items = out.template get_ref<typename Json::array_t&>();
                const auto array = element.get_array().value_unsafe();
                items.reserve(array.size());
                for (const auto item : array)
                    if (!Value(item, items.emplace_back(), containers)) return false;
                return true;
            }
            case T::STRING: {
                const std::string_view text = element.get_string().value_unsafe();
                out = typename Json::string_t(text);
                return true;
            }
            case T::INT64: {
                const std::int64_t value = element.get_int64().value_unsafe();
                if (value < 0) {
                    out = static_cast<typename Json::number_integer_t>(value);
                } else {
                    if (value == 0) sawZero_ = true;
                    out = static_cast<typename Json::number_unsigned_t>(value);
                }
                return true;
            }
            case T::UINT64:
                out = static_cast<typename Json::number_unsigned_t>(element.get_uint64().value_unsafe());
                return true;
            case T::DOUBLE: out = element.get_double().value_unsafe(); return true;
            case T::BOOL: out = element.get_bool().value_unsafe(); return true;
            case T::NULL_VALUE: out = nullptr; return true;
        }
        return false;
    }

    std::size_t containerLimit_;
    bool sawZero_ = false;
};

}  // namespace engine::JsonTree
