#pragma once
// Typed parameters of script commands. A command declares them as members, passing itself:
//   StringParameter end{this, "end", Required};
//   DecimalParameter inTime{this, "inTime"};
//   NamedStringParameter target{this, "", Required};   // the nameless value
// Every parameter knows whether the script gave it (HasValue); an optional one without a value keeps
// its default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Command;

enum class ParameterType { String, Integer, Decimal, Boolean, DecimalList, StringList, NamedString, LocalizableText };

[[nodiscard]] std::string_view ParameterTypeName(ParameterType type);

// "Script.Label": either part may be missing; ".Label" means the current script.
struct NamedString {
    std::string name;                  // the script; empty for the current one
    std::optional<std::string> value;  // the label
    friend bool operator==(const NamedString&, const NamedString&) = default;
};

// A text that translations can replace: the source text, the script it came from and its id.
struct LocalizableString {
    std::string scriptName;
    std::string textId;
    std::string sourceText;
    friend bool operator==(const LocalizableString&, const LocalizableString&) = default;
};

inline constexpr bool Required = true;

class CommandParameter {
public:
    virtual ~CommandParameter() = default;
    CommandParameter(const CommandParameter&) = delete;
    CommandParameter& operator=(const CommandParameter&) = delete;

    // The name scripts write; empty for the nameless value.
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool required() const { return required_; }
    [[nodiscard]] bool HasValue() const { return hasValue_; }
    [[nodiscard]] virtual ParameterType type() const = 0;

    // Reads a value as written; "" when it fits, otherwise why not. scriptName and textId are for
    // localizable texts.
    [[nodiscard]] std::string Assign(std::string_view raw, std::string_view scriptName);
    // Takes the value (and whether one was given) of the same parameter of another command of the
    // same kind: a command read line after line is put back as made before each line.
    void ResetTo(const CommandParameter& pristine);

protected:
    CommandParameter(Command* owner, std::string name, bool required);
    [[nodiscard]] virtual std::string Parse(std::string_view raw, std::string_view scriptName) = 0;
    virtual void CopyValue(const CommandParameter& other) = 0;

private:
    std::string name_;
    bool required_;
    bool hasValue_ = false;
};

template <typename T, ParameterType Kind>
class TypedParameter final : public CommandParameter {
public:
    TypedParameter(Command* owner, std::string name, bool required = false, T defaultValue = T{})
        : CommandParameter(owner, std::move(name), required), value_(std::move(defaultValue)) {}

    [[nodiscard]] ParameterType type() const override { return Kind; }
    [[nodiscard]] const T& value() const { return value_; }
    [[nodiscard]] const T& operator*() const { return value_; }
    [[nodiscard]] const T* operator->() const { return &value_; }
    // For code that builds a command without a script line.
    void SetValue(T value) { value_ = std::move(value); }

private:
    std::string Parse(std::string_view raw, std::string_view scriptName) override;
    void CopyValue(const CommandParameter& other) override {
        value_ = static_cast<const TypedParameter&>(other).value_;
    }
    T value_;
};

using StringParameter = TypedParameter<std::string, ParameterType::String>;
using IntegerParameter = TypedParameter<int, ParameterType::Integer>;
using DecimalParameter = TypedParameter<float, ParameterType::Decimal>;
using BooleanParameter = TypedParameter<bool, ParameterType::Boolean>;
using DecimalListParameter = TypedParameter<std::vector<float>, ParameterType::DecimalList>;
using StringListParameter = TypedParameter<std::vector<std::string>, ParameterType::StringList>;
using NamedStringParameter = TypedParameter<NamedString, ParameterType::NamedString>;
using LocalizableTextParameter = TypedParameter<LocalizableString, ParameterType::LocalizableText>;

// Each kind reads its values in CommandParameter.cpp.
template <>
std::string StringParameter::Parse(std::string_view, std::string_view);
template <>
std::string IntegerParameter::Parse(std::string_view, std::string_view);
template <>
std::string DecimalParameter::Parse(std::string_view, std::string_view);
template <>
std::string BooleanParameter::Parse(std::string_view, std::string_view);
template <>
std::string DecimalListParameter::Parse(std::string_view, std::string_view);
template <>
std::string StringListParameter::Parse(std::string_view, std::string_view);
template <>
std::string NamedStringParameter::Parse(std::string_view, std::string_view);
template <>
std::string LocalizableTextParameter::Parse(std::string_view, std::string_view);

// Value readers shared by the parameters and anything else that reads script values.
namespace ScriptValues {
[[nodiscard]] std::optional<int> ReadInteger(std::string_view raw);
[[nodiscard]] std::optional<float> ReadDecimal(std::string_view raw);
[[nodiscard]] std::optional<bool> ReadBoolean(std::string_view raw);
[[nodiscard]] std::vector<std::string> SplitList(std::string_view raw);
[[nodiscard]] NamedString ReadNamedString(std::string_view raw);
}  // namespace ScriptValues

}  // namespace engine
