#pragma once
// Script variables are always strings; expressions compute with numbers, text and booleans and turn
// the result back into a variable's string form. These are the conversions both sides agree on, so a
// value written by the game, by a script or by a save file reads the same everywhere:
//   number -> text   whole numbers without a decimal point ("3"), others in the shortest form that
//                    reads back to the same double ("0.1", "87.5", "1e-07")
//   boolean -> text  "True" / "False" (the game treats exactly "True" as set)
//   text -> number   only a plain decimal: optional '-', digits, optional ".digits", optional exponent
//   text -> boolean  "True", "true" or any number other than zero; everything else is false

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kScriptTrue = "True";
inline constexpr std::string_view kScriptFalse = "False";

[[nodiscard]] std::string FormatScriptNumber(double value);
void AppendScriptNumber(std::string& out, double value);
[[nodiscard]] std::optional<double> ParseScriptNumber(std::string_view text);
[[nodiscard]] bool ReadScriptBool(std::string_view text);
// Characters (UTF-8 code points), not bytes: story text is largely Chinese.
[[nodiscard]] std::size_t ScriptTextLength(std::string_view text);

// A value while an expression is evaluated. Text either borrows (a variable's string, a literal of
// the compiled expression; both outlive the evaluation) or owns what an operator built.
class ScriptValue {
public:
    enum class Kind : std::uint8_t { Number, Text, Boolean };

    ScriptValue() = default;
    [[nodiscard]] static ScriptValue Number(double value) {
        ScriptValue v;
        v.number_ = value;
        return v;
    }
    [[nodiscard]] static ScriptValue Boolean(bool value) {
        ScriptValue v;
        v.kind_ = Kind::Boolean;
        v.boolean_ = value;
        return v;
    }
    [[nodiscard]] static ScriptValue Borrowed(std::string_view text) {
        ScriptValue v;
        v.kind_ = Kind::Text;
        v.view_ = text;
        return v;
    }
    [[nodiscard]] static ScriptValue Owned(std::string text) {
        ScriptValue v;
        v.kind_ = Kind::Text;
        v.owns_ = true;
        v.owned_ = std::move(text);
        return v;
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool IsText() const { return kind_ == Kind::Text; }
    [[nodiscard]] bool IsBoolean() const { return kind_ == Kind::Boolean; }
    [[nodiscard]] std::string_view text() const { return owns_ ? std::string_view(owned_) : view_; }

    // A number, or text that reads as one; booleans are not numbers.
    [[nodiscard]] std::optional<double> ReadNumber() const;
    [[nodiscard]] bool ReadBool() const;
    // Text that does not read as a number: what makes '+' join instead of add.
    [[nodiscard]] bool IsNonNumericText() const { return IsText() && !ParseScriptNumber(text()); }

    [[nodiscard]] std::string ToString() const;
    void AppendTo(std::string& out) const;
    // For error messages: text quoted and cut short, numbers and booleans as written.
    [[nodiscard]] std::string Describe() const;

private:
    Kind kind_ = Kind::Number;
    bool boolean_ = false;
    bool owns_ = false;
    double number_ = 0;
    std::string_view view_;
    std::string owned_;
};

}  // namespace engine
