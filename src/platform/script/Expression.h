#pragma once
// Expressions over the variable store, as story scripts write them in conditions and assignments:
//   G_END1 == "True" && !(QTEScore < 80)
//   count = count + 1; name = "Morwen"; score += Random(1, 6)
// Text is parsed once into a CompiledExpression and can then be evaluated any number of times;
// the Expression functions compile and evaluate in one call. Nothing here throws or crashes on any
// input: every problem comes back as an ExpressionError naming the column ("unexpected ')' at
// column 7"). Reading a variable that does not exist gives the empty string. Evaluation never
// changes the store except through an assignment list, which is applied whole or not at all, and
// only then tells the store's listeners.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/script/ScriptValue.h"

namespace engine {

class VariableStore;

// The longest text a '+' or '+=' may make. A loop that doubles a text would otherwise take the
// whole frame and then the memory; no story needs a variable of a megabyte.
inline constexpr std::size_t kMaxScriptTextBytes = std::size_t{1} << 20;

struct ExpressionError {
    int column = 1;       // 1-based, counted in characters of the expression text
    std::string problem;  // "division by zero"
    std::string message;  // "division by zero at column 5"

    [[nodiscard]] static ExpressionError At(int column, std::string problem);
};

// A value or the error that stopped it.
template <typename T>
class ExpressionResult {
public:
    ExpressionResult(T value) : data_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
    ExpressionResult(ExpressionError error) : data_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

    [[nodiscard]] bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Reading the value of a failed result gives T's empty value rather than crashing.
    [[nodiscard]] const T& value() const& { return ok() ? std::get<0>(data_) : Fallback(); }
    [[nodiscard]] T value() && { return ok() ? std::move(std::get<0>(data_)) : Fallback(); }
    [[nodiscard]] T value_or(T fallback) const { return ok() ? std::get<0>(data_) : std::move(fallback); }
    [[nodiscard]] const ExpressionError& error() const {
        static const ExpressionError none{0, {}, {}};
        return ok() ? none : std::get<1>(data_);
    }
    [[nodiscard]] const std::string& message() const { return error().message; }

private:
    static const T& Fallback() {
        static const T empty{};
        return empty;
    }
    std::variant<T, ExpressionError> data_;
};

class CompiledExpression {
public:
    // An empty expression: evaluating it reports "empty expression".
    CompiledExpression() = default;

    // A single expression with a value.
    [[nodiscard]] static ExpressionResult<CompiledExpression> Compile(std::string_view text);
    // `name = expr`, `name += expr`, `name -= expr`, separated by ';' (a trailing ';' is fine).
    [[nodiscard]] static ExpressionResult<CompiledExpression> CompileAssignments(std::string_view text);

    [[nodiscard]] bool IsAssignmentList() const { return !statements_.empty(); }
    [[nodiscard]] bool empty() const { return nodes_.empty(); }
    [[nodiscard]] const std::string& text() const { return text_; }
    // Distinct names in order of first appearance. The target of '+=' / '-=' is also read.
    [[nodiscard]] const std::vector<std::string>& ReadVariables() const { return reads_; }
    [[nodiscard]] const std::vector<std::string>& AssignedVariables() const { return assigns_; }

    // The store is not const: Random draws from its generator.
    [[nodiscard]] ExpressionResult<std::string> EvaluateString(VariableStore& store) const;
    [[nodiscard]] ExpressionResult<bool> EvaluateBool(VariableStore& store) const;
    [[nodiscard]] ExpressionResult<double> EvaluateNumber(VariableStore& store) const;
    // Runs an assignment list; none when every assignment was applied.
    [[nodiscard]] std::optional<ExpressionError> Execute(VariableStore& store) const;

private:
    friend class ExpressionCompiler;

    enum class Op : std::uint8_t {
        Constant,
        Variable,
        Negate,
        Not,
        Add,
        Subtract,
        Multiply,
        Divide,
        Remainder,
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        And,
        Or,
        Call
    };
    enum class Function : std::uint8_t { Random, Min, Max, Abs, Round, Floor, Ceil, Length };
    enum class AssignOp : std::uint8_t { Set, Add, Subtract };

    struct Node {
        Op op = Op::Constant;
        Function function = Function::Random;
        std::uint32_t offset = 0;  // byte offset of the operator or name, for error columns
        std::uint32_t left = 0;    // child, constant index, name index, or first argument
        std::uint32_t right = 0;   // child, or argument count
    };
    struct Statement {
        std::uint32_t name = 0;
        AssignOp op = AssignOp::Set;
        std::uint32_t offset = 0;
        std::uint32_t root = 0;
    };
    struct Context;

    [[nodiscard]] ExpressionResult<ScriptValue> EvaluateValue(VariableStore& store) const;
    bool Eval(std::uint32_t index, Context& context, ScriptValue& out) const;
    bool EvalCall(const Node& node, Context& context, ScriptValue& out) const;
    bool Fail(Context& context, std::uint32_t offset, std::string problem) const;
    [[nodiscard]] int ColumnOf(std::uint32_t offset) const;

    std::string text_;
    std::vector<Node> nodes_;
    std::vector<ScriptValue> constants_;
    std::vector<std::string> names_;        // every name a Variable node or Statement refers to
    std::vector<std::uint32_t> arguments_;  // node indices of call arguments, each call a run
    std::vector<Statement> statements_;
    std::uint32_t root_ = 0;
    std::vector<std::string> reads_;
    std::vector<std::string> assigns_;
};

// One-call forms for text evaluated once; compile and keep a CompiledExpression for text evaluated
// every frame.
class Expression {
public:
    Expression() = delete;

    [[nodiscard]] static ExpressionResult<std::string> EvaluateString(std::string_view text, VariableStore& store);
    [[nodiscard]] static ExpressionResult<bool> EvaluateBool(std::string_view text, VariableStore& store);
    [[nodiscard]] static ExpressionResult<double> EvaluateNumber(std::string_view text, VariableStore& store);
    [[nodiscard]] static std::optional<ExpressionError> ExecuteAssignments(std::string_view text, VariableStore& store);

    // Parse only, for the script linter: the first syntax problem, or none. Runtime problems
    // (division by zero, text where a number is needed) depend on the variables and are not found.
    [[nodiscard]] static std::optional<ExpressionError> Check(std::string_view text);
    [[nodiscard]] static std::optional<ExpressionError> CheckAssignments(std::string_view text);
};

}  // namespace engine
