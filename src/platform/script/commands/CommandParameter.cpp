/*
 * Turns the text of a script parameter into a typed value. Assign hands the raw text to the Parse
 * of the parameter's type, which mostly relies on the ScriptValues readers and answers with an
 * empty string or a message saying why the text does not fit. Each Parse stores its value only
 * once the whole text has been read, so a failed one leaves the earlier value in place.
 * Constructing a parameter enters it in its command's list, and that list is what the registry
 * walks to fill, check and reset commands.
 */
#include "platform/script/commands/CommandParameter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/script/commands/Command.h"
#include "platform/script/scripts/ScriptParser.h"

namespace engine {

std::string_view ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::String: return "string";
        case ParameterType::Integer: return "integer";
        case ParameterType::Decimal: return "decimal";
        case ParameterType::Boolean: return "boolean";
        case ParameterType::DecimalList: return "decimal list";
        case ParameterType::StringList: return "string list";
        case ParameterType::NamedString: return "named string";
        case ParameterType::LocalizableText: return "localizable text";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new type lacks a name here.
    return "value";
}

// Registration follows declaration order, so two commands of one class list their parameters in
// the same order, which CommandRegistry::Read needs to pair them by index. A null owner leaves the
// parameter unregistered.
CommandParameter::CommandParameter(Command* owner, std::string name, bool required)
    : name_(std::move(name)), required_(required) {
    if (owner) owner->parameters_.push_back(this);
}

std::string CommandParameter::Assign(std::string_view raw, std::string_view scriptName) {
    std::string problem = Parse(raw, scriptName);
    // Set only on success, so a required parameter given a bad value still counts as not given.
    if (problem.empty()) hasValue_ = true;
    return problem;
}

void CommandParameter::ResetTo(const CommandParameter& pristine) {
    // CopyValue casts without checking, so a differing type has to be stopped here.
    if (pristine.type() != type()) throw std::logic_error("parameter '" + name_ + "' reset from another");
    CopyValue(pristine);
    hasValue_ = pristine.hasValue_;
}

namespace ScriptValues {

std::optional<int> ReadInteger(std::string_view raw) {
    // std::from_chars takes a minus sign but no plus, so "+5" is cut to "5" first; a lone "+"
    // becomes empty and is refused below.
    if (!raw.empty() && raw.front() == '+') raw.remove_prefix(1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // The whole text must be used up: "12px" stops at 'p' and is refused, as is a number too large
    // for an int.
    if (raw.empty() || ec != std::errc() || ptr != raw.data() + raw.size()) return std::nullopt;
    return value;
}

std::optional<float> ReadDecimal(std::string_view raw) {
    if (!raw.empty() && raw.front() == '+') raw.remove_prefix(1);
    float value = 0;
    const auto [ptr, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // std::from_chars also reads "inf" and "nan", hence the check for a finite value.
    if (raw.empty() || ec != std::errc() || ptr != raw.data() + raw.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ReadBoolean(std::string_view raw) {
    std::string lower(raw);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// Empty items are kept and spaces are not trimmed: "a,,b" gives three items, and "" gives one
// empty item.
std::vector<std::string> SplitList(std::string_view raw) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto comma = raw.find(',', start);
        out.emplace_back(raw.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// Splits at the first dot only: "Intro.Left.2" gives the name "Intro" and the label "Left.2", and
// ".Left" gives an empty name with the label "Left".
NamedString ReadNamedString(std::string_view raw) {
    NamedString named;
    const auto dot = raw.find('.');
    if (dot == std::string_view::npos) {
        named.name = std::string(raw);
        return named;
    }
    named.name = std::string(raw.substr(0, dot));
    // A trailing dot counts as no label, so "Intro." reads the same as "Intro".
    if (dot + 1 < raw.size()) named.value = std::string(raw.substr(dot + 1));
    return named;
}

}  // namespace ScriptValues

namespace {

std::string Misfit(std::string_view raw, std::string_view what) {
    return "'" + std::string(raw) + "' is not " + std::string(what);
}

}  // namespace

template <>
std::string StringParameter::Parse(std::string_view raw, std::string_view) {
    value_ = std::string(raw);
    return "";
}

template <>
std::string IntegerParameter::Parse(std::string_view raw, std::string_view) {
    const auto v = ScriptValues::ReadInteger(raw);
    if (!v) return Misfit(raw, "a whole number");
    value_ = *v;
    return "";
}

template <>
std::string DecimalParameter::Parse(std::string_view raw, std::string_view) {
    const auto v = ScriptValues::ReadDecimal(raw);
    if (!v) return Misfit(raw, "a number");
    value_ = *v;
    return "";
}

template <>
std::string BooleanParameter::Parse(std::string_view raw, std::string_view) {
    const auto v = ScriptValues::ReadBoolean(raw);
    if (!v) return Misfit(raw, "true or false");
    value_ = *v;
    return "";
}

template <>
std::string DecimalListParameter::Parse(std::string_view raw, std::string_view) {
    // Collected aside, so that a bad item halfway leaves the stored list untouched. Since items
    // are read strictly, "1, 2" is refused for its space and "1,,2" for its empty item.
    std::vector<float> values;
    for (const auto& item : ScriptValues::SplitList(raw)) {
        const auto v = ScriptValues::ReadDecimal(item);
        if (!v) return Misfit(raw, "a list of numbers separated by ','");
        values.push_back(*v);
    }
    value_ = std::move(values);
    return "";
}

template <>
std::string StringListParameter::Parse(std::string_view raw, std::string_view) {
    value_ = ScriptValues::SplitList(raw);
    return "";
}

template <>
std::string NamedStringParameter::Parse(std::string_view raw, std::string_view) {
    NamedString named = ScriptValues::ReadNamedString(raw);
    // Refuses "" and ".", which name neither a script nor a label.
    if (named.name.empty() && !named.value) return Misfit(raw, "a script name or 'Script.Label'");
    value_ = std::move(named);
    return "";
}

template <>
std::string LocalizableTextParameter::Parse(std::string_view raw, std::string_view scriptName) {
    // The only type that uses scriptName: it is stored with the text and also goes into making the
    // text id.
    value_ = LocalizableString{std::string(scriptName), ScriptParser::TextId(scriptName, raw), std::string(raw)};
    return "";
}

}  // namespace engine
