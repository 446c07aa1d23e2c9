/*
 * Pins down the script expression language: values and operators, functions, error texts with
 * their columns, assignment lists and number conversion. Most tests are tables of source text and
 * expected text that run against one VariableStore filled by the fixture. Text is compiled first
 * and evaluated against the store afterwards, so syntax errors appear without a store while errors
 * such as division by zero need one. An assignment list writes its results to the store together,
 * or not at all when a step fails. A seeded generator finally feeds thousands of sound and broken
 * inputs through the same path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/script/Expression.h"
#include "platform/script/ScriptValue.h"
#include "platform/script/VariableStore.h"

namespace engine {
namespace {

// In the error tables the second field holds the full message, column included.
struct Case {
    const char* text;
    const char* expected;
};

class ExpressionTest : public ::testing::Test {
protected:
    // Variables are stored as text, even the numeric ones. The values are picked for the edges:
    // "10" sorts before "9" as text but after it as a number, "True" and "true" differ as text but
    // agree as booleans, and 1e300 times itself is beyond the range of a double. The name
    // "missing" is left undefined on purpose, because the tables rely on that.
    ExpressionTest() {
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{{"a", "5"},
                                                                                          {"b", "3"},
                                                                                          {"c", "x"},
                                                                                          {"s", "hello"},
                                                                                          {"dec", "2.5"},
                                                                                          {"flag", "True"},
                                                                                          {"lower", "true"},
                                                                                          {"one", "1"},
                                                                                          {"zero", "0"},
                                                                                          {"empty", ""},
                                                                                          {"zh", "你好"},
                                                                                          {"huge", "1e300"},
                                                                                          {"ten", "10"},
                                                                                          {"nine", "9"}})
            store.SetVariableValue(name, value);
    }

    // An error becomes part of the returned string, so a case that fails unexpectedly shows its
    // message in the test output.
    std::string Eval(const char* text) {
        const auto result = Expression::EvaluateString(text, store);
        return result ? result.value() : "error: " + result.message();
    }

    VariableStore store;
};

TEST_F(ExpressionTest, ValuesOperatorsAndPrecedence) {
    // Operators of equal rank group from the left: 10 - 4 - 3 is 6 - 3, and 2 * 3 % 4 is 6 % 4.
    // The same rule makes 1 + 2 + "x" add first and give 3x, while "x" + 1 + 2 joins twice and
    // gives x12. A remainder takes the sign of its left side, so -7 % 3 is -1. Since && binds
    // tighter than ||, true || false && false is True, where grouping from the left would give
    // False.
    const Case cases[] = {
        // arithmetic and precedence
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 - 4 - 3", "3"},
        {"2 * 3 % 4", "2"},
        {"7 / 2", "3.5"},
        {"7 % 3", "1"},
        {"-7 % 3", "-1"},
        {"7.5 % 2", "1.5"},
        {"2 * -3", "-6"},
        {"--2", "2"},
        {"-a + 1", "-4"},
        {"0.1 + 0.2", "0.30000000000000004"},
        {"1.5 * 2", "3"},
        {"1000000 * 1000", "1000000000"},
        {"0 * -1", "0"},
        // variables; a missing one reads as the empty string
        {"a + 1", "6"},
        {"dec * 2", "5"},
        {"missing", ""},
        // '+' joins when a side is text that is not a number, adds otherwise
        {"a + b", "8"},
        {"\"3\" + 4", "7"},
        {"\"a\" + 1", "a1"},
        {"c + a", "x5"},
        {"1 + 2 + \"x\"", "3x"},
        {"\"x\" + 1 + 2", "x12"},
        {"missing + 1", "1"},
        {"flag + \"!\"", "True!"},
        {"zh + s", "你好hello"},
        {R"("say \"hi\"")", "say \"hi\""},
        {R"("back\\slash")", "back\\slash"},
        {R"("two\nlines")", "two\nlines"},
        // comparisons: numeric when both sides read as numbers, else text
        {"a > b", "True"},
        {"ten > nine", "True"},
        {"\"10\" > \"9\"", "True"},
        {"\"10\" < \"9x\"", "True"},
        {"\"abc\" < \"abd\"", "True"},
        {"\"B\" < \"a\"", "True"},
        {"a == 5.0", "True"},
        {"\"007\" == 7", "True"},
        {"c == \"x\"", "True"},
        {"c == \"X\"", "False"},
        {"c != \"X\"", "True"},
        {"a >= 5", "True"},
        {"a <= 4.99", "False"},
        {"missing == \"\"", "True"},
        {"5 == \"5x\"", "False"},
        // booleans compare by truth, so a variable written "true" or "1" equals true
        {"flag == true", "True"},
        {"lower == true", "True"},
        {"one == True", "True"},
        {"zero == false", "True"},
        {"c == true", "False"},
        // ... while comparing with the text "True" is exact
        {"flag == \"True\"", "True"},
        {"lower == \"True\"", "False"},
        // logic
        {"true && false", "False"},
        {"true || false", "True"},
        {"!flag", "False"},
        {"!!c", "False"},
        {"not flag", "False"},
        {"not a == 5", "False"},
        {"a > 1 and c == \"x\"", "True"},
        {"false or one", "True"},
        {"true || false && false", "True"},
        {"(true || false) && false", "False"},
        // short-circuit: the right side is not evaluated
        {"false && 1 / 0 == 1", "False"},
        {"true || c - 1", "True"},
        // booleans as text
        {"1 < 2", "True"},
        {"true", "True"},
        {"False", "False"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Eval(text), expected) << text;
}

TEST_F(ExpressionTest, Functions) {
    // Round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3, while Floor goes
    // downwards and turns -1.5 into -2. Length measures the value as text in characters, not
    // bytes: the two Chinese characters take six bytes in UTF-8 and count as 2, and 1 < 2 is
    // measured as "True", which is 4. Random(4, 4) has a single possible result, so it can stand
    // in a fixed table.
    const Case cases[] = {
        {"Min(3, 1, 2)", "1"},    {"Max(a, b)", "5"},     {"Max(\"2\", 10, -1)", "10"}, {"Abs(-2.5)", "2.5"},
        {"Round(2.5)", "3"},      {"Round(-2.5)", "-3"},  {"Round(2.4)", "2"},          {"Floor(-1.5)", "-2"},
        {"Ceil(1.2)", "2"},       {"Length(s)", "5"},     {"Length(zh)", "2"},          {"Length(123)", "3"},
        {"Length(missing)", "0"}, {"Length(1 < 2)", "4"}, {"Random(4, 4)", "4"},        {"Abs(Min(-3, 2)) + 1", "4"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Eval(text), expected) << text;
}

TEST_F(ExpressionTest, RandomIsInclusiveAndFollowsTheStoreSeed) {
    const auto compiled = CompiledExpression::Compile("Random(1, 3)");
    ASSERT_TRUE(compiled) << compiled.message();
    // All draws go through one compiled expression, so the repeat after the second seeding shows
    // that the random sequence belongs to the store and not to the expression.
    auto draw = [&](int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(compiled.value().EvaluateString(store).value());
        return out;
    };
    store.SeedRandom(42);
    const auto first = draw(300);
    const std::set<std::string> seen(first.begin(), first.end());
    // Three hundred draws are plenty for both ends of the range to turn up, and comparing whole
    // sets also rules out a value outside 1 to 3.
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3"}));
    store.SeedRandom(42);
    EXPECT_EQ(draw(300), first);
}

TEST_F(ExpressionTest, ReadingAsBoolean) {
    // Text that reads as a number is true unless it is zero, so "-1" and 2.5 are true and "0.0" is
    // false. Of the other text, "True" and "true" count as true; "TRUE", "x" and the empty string
    // are false without being an error.
    const std::pair<const char*, bool> cases[] = {
        {"flag", true},      {"lower", true},      {"one", true},    {"dec", true},      {"\"-1\"", true},
        {"zero", false},     {"\"0.0\"", false},   {"empty", false}, {"missing", false}, {"c", false},
        {"\"TRUE\"", false}, {"\"False\"", false}, {"2 > 1", true},  {"a - 5", false},
    };
    for (const auto& [text, expected] : cases) {
        const auto result = Expression::EvaluateBool(text, store);
        // The result has to hold a value before the next line reads it, hence ASSERT and not
        // EXPECT.
        ASSERT_TRUE(result) << text << ": " << result.message();
        EXPECT_EQ(result.value(), expected) << text;
    }
}

TEST_F(ExpressionTest, ReadingAsNumber) {
    EXPECT_EQ(Expression::EvaluateNumber("a * 2", store).value(), 10.0);
    EXPECT_EQ(Expression::EvaluateNumber("\"12.5\"", store).value(), 12.5);
    // Text is quoted in the message and a boolean is not, which tells the text "True" apart from
    // the value True. A boolean is not converted to 1 or 0.
    EXPECT_EQ(Expression::EvaluateNumber("c", store).message(), "the result \"x\" is not a number at column 1");
    EXPECT_EQ(Expression::EvaluateNumber("true", store).message(), "the result True is not a number at column 1");
}

TEST_F(ExpressionTest, EveryErrorNamesItsColumn) {
    // The limit is 100 open brackets: the first bracket beyond it, at column 101, is the one
    // reported.
    const std::string deep = std::string(150, '(') + "1" + std::string(150, ')');
    // Each "+1" puts its operator on an even column, so the error at column 512 names the 256th
    // '+'. The chain has no brackets, which makes this a different limit from the nesting one.
    std::string longChain = "1";
    for (int i = 0; i < 300; ++i) longChain += "+1";
    // Four hundred nines are far above the largest double, about 1.8e308. Like the two strings
    // before it, this one must outlive the table, which keeps only the c_str() pointer.
    const std::string hugeLiteral = std::string(400, '9');
    // Columns start at 1 and count characters, so the ')' after the quoted Chinese text is at
    // column 6, although it is the tenth byte. Running out of input is reported one past the end,
    // as in "1 +" at column 4. An unclosed bracket or string points back to where it was opened.
    // Evaluation errors point at the operator or the function name: b is 3, so a / (b - 3) fails
    // at the '/' in column 3.
    const Case cases[] = {
        // syntax
        {"a + b )", "unexpected ')' at column 7"},
        {"", "empty expression at column 1"},
        {"   ", "empty expression at column 1"},
        {"1 +", "unexpected end of expression at column 4"},
        {"(1 + 2", "unclosed '(' at column 1"},
        {"Max(1, 2", "unclosed '(' at column 4"},
        {"a b", "unexpected 'b' at column 3"},
        {"a \"b\"", "unexpected string at column 3"},
        {"true()", "unexpected '(' at column 5"},
        {"a = 1", "unexpected '=' at column 3; use '==' to compare"},
        {"a & b", "unexpected character '&' at column 3; use '&&'"},
        {"a | b", "unexpected character '|' at column 3; use '||'"},
        {"a # b", "unexpected character '#' at column 3"},
        {"a \x01", "unexpected character '\\x01' at column 3"},
        {"a \xC3", "unexpected character '\\xC3' at column 3"},
        {"a €", "unexpected character '€' at column 3"},
        {"\"abc", "unterminated string at column 1; close it with '\"'"},
        {"\"abc\\", "unterminated string at column 1; close it with '\"'"},
        {R"("a\qb")", R"(unknown escape '\q' at column 3; use \" \\ or \n)"},
        {"3abc", "invalid number '3abc' at column 1"},
        {"1.2.3", "invalid number '1.2.3' at column 1"},
        {"1 < 2 < 3", "comparisons cannot be chained at column 7; join them with '&&'"},
        {"\"你好\" )", "unexpected ')' at column 6"},
        {hugeLiteral.c_str(), "number too large at column 1"},
        // functions
        {"Foo(1)", "unknown function 'Foo' at column 1"},
        {"random(1, 2)", "unknown function 'random' at column 1"},
        {"Abs(1, 2)", "'Abs' takes 1 argument, not 2 at column 1"},
        {"1 + Length()", "'Length' takes 1 argument, not 0 at column 5"},
        {"Random(1)", "'Random' takes 2 arguments, not 1 at column 1"},
        {"Min(1)", "'Min' takes at least 2 arguments, not 1 at column 1"},
        // evaluation
        {"a / (b - 3)", "division by zero at column 3"},
        {"a % 0", "division by zero at column 3"},
        {"huge * huge", "number out of range at column 6"},
        {"c - 1", "'-' needs numbers, got \"x\" at column 3"},
        {"2 * s", "'*' needs numbers, got \"hello\" at column 3"},
        {"-c", "'-' needs a number, got \"x\" at column 1"},
        {"true + 1", "'+' needs numbers or text, got True at column 6"},
        {"true < false", "'<' cannot order booleans at column 6"},
        {"Random(1.5, 2)", "'Random' needs whole numbers, got 1.5 at column 1"},
        {"Random(5, 1)", "'Random' minimum 5 is greater than maximum 1 at column 1"},
        {"Abs(c)", "'Abs' needs numbers, got \"x\" at column 1"},
        {"Length(1 / 0)", "division by zero at column 10"},
        // limits that keep hostile text from exhausting the stack
        {deep.c_str(), "expression nested too deeply at column 101"},
        {longChain.c_str(), "expression too complex at column 512"},
    };
    for (const auto& [text, expected] : cases) {
        const auto result = Expression::EvaluateString(text, store);
        // Only a failed result has a message to compare, so a case that succeeds by mistake stops
        // the test here.
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.message(), expected) << text;
    }
}

TEST_F(ExpressionTest, CheckReportsSyntaxOnly) {
    // Check returns an optional error, so false means that the text is sound. It takes no store,
    // and names such as QTEScore need not exist.
    EXPECT_FALSE(Expression::Check("G_END1 == \"True\" && QTEScore >= 80"));
    EXPECT_FALSE(Expression::Check("1 / 0"));  // depends on values, found only when evaluated
    const auto error = Expression::Check("Foo(1)");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->column, 1);
    // The problem field leaves out the position, while message adds "at column" and the number to
    // it.
    EXPECT_EQ(error->problem, "unknown function 'Foo'");
    EXPECT_FALSE(Expression::CheckAssignments("a = 1; b += 2;"));
    EXPECT_EQ(Expression::CheckAssignments("a == 1")->message, "unexpected '==' at column 3; use '=' to assign");
}

TEST_F(ExpressionTest, CompiledExpressionSeesCurrentValues) {
    // With the starting values this is 6 > 3 and "x" equal to "x".
    const auto compiled = CompiledExpression::Compile("a + 1 > b && c == \"x\"");
    ASSERT_TRUE(compiled);
    EXPECT_TRUE(compiled.value().EvaluateBool(store).value());
    // The left side becomes 6 > 6, which is false, without compiling again.
    store.SetVariableValue("b", "6");
    EXPECT_FALSE(compiled.value().EvaluateBool(store).value());
    // Now 6 > 1 holds, so the False has to come from c, the other half of the condition.
    store.SetVariableValue("b", "1");
    store.SetVariableValue("c", "y");
    EXPECT_FALSE(compiled.value().EvaluateBool(store).value());
    // The names are listed in the order in which they first appear in the text, each one once.
    EXPECT_EQ(compiled.value().ReadVariables(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(compiled.value().AssignedVariables().empty());
}

TEST_F(ExpressionTest, FailedCompileGivesAnEmptyExpression) {
    const auto compiled = CompiledExpression::Compile("(");
    ASSERT_FALSE(compiled);
    // The value of a failed compile can still be used: it behaves like an empty expression and
    // reports an error when evaluated.
    EXPECT_EQ(compiled.value().EvaluateString(store).message(), "empty expression at column 1");
}

// ---- assignment lists ----

TEST_F(ExpressionTest, AssignmentListsApplyInOrder) {
    // The second field lists the variables to look up afterwards; others are not checked.
    struct AssignCase {
        const char* text;
        std::vector<std::pair<const char*, const char*>> after;
    };
    // Each statement sees the results of those before it: a goes from 5 to 7 and then to -3, and z
    // is 1 + 2. In y = "x" the quotes make it text and not the variable x. Empty statements
    // between or after semicolons are skipped, so r = 1;; r = r * 10; gives 10.
    const AssignCase cases[] = {
        {"x = 1; y = \"x\"; z = x + 2", {{"x", "1"}, {"y", "x"}, {"z", "3"}}},
        {"a += 2; a -= 10", {{"a", "-3"}}},
        {"s += \"!\"", {{"s", "hello!"}}},
        {"n += 1", {{"n", "1"}}},  // a missing variable is the empty string, so '+=' joins
        {"dec += 0.25", {{"dec", "2.75"}}},
        {"f = 1 < 2; g = !f", {{"f", "True"}, {"g", "False"}}},
        {"  q = 7 ;  ", {{"q", "7"}}},
        {"r = 1;; r = r * 10;", {{"r", "10"}}},
        {"G_Flag = true", {{"G_Flag", "True"}}},
    };
    for (const auto& [text, after] : cases) {
        // A new store for each case keeps variables set by one list, such as x or n, from changing
        // the outcome of the next.
        VariableStore fresh;
        fresh.SetVariableValue("a", "5");
        fresh.SetVariableValue("s", "hello");
        fresh.SetVariableValue("dec", "2.5");
        const auto error = Expression::ExecuteAssignments(text, fresh);
        ASSERT_FALSE(error) << text << ": " << error->message;
        for (const auto& [name, value] : after) EXPECT_EQ(fresh.GetVariableValue(name), value) << text << " / " << name;
    }
}

TEST_F(ExpressionTest, AssignmentErrors) {
    // The message for flag -= 1 quotes "True" because the variable holds text. An exponent is not
    // allowed in a literal, so 1e0 is refused, although a variable holding "1e300" does read as a
    // number. The cases can share the fixture's store, since a failing list leaves it as it was.
    const Case cases[] = {
        {"", "empty assignment list at column 1"},
        {" ; ", "empty assignment list at column 1"},
        {"a == 1", "unexpected '==' at column 3; use '=' to assign"},
        {"a = 1 b = 2", "unexpected 'b' at column 7; separate assignments with ';'"},
        {"a = 1)", "unexpected ')' at column 6"},
        {"1 = 2", "expected a variable name at column 1"},
        {"true = 1", "cannot assign to 'true' at column 1"},
        {"a", "expected '=', '+=' or '-=' after 'a' at column 2"},
        {"a =", "unexpected end of expression at column 4"},
        {"c -= 1", "'-=' needs numbers, got \"x\" at column 3"},
        {"flag -= 1", "'-=' needs numbers, got \"True\" at column 6"},
        {"huge += huge * 1e0", "invalid number '1e0' at column 16"},
    };
    for (const auto& [text, expected] : cases) {
        const auto error = Expression::ExecuteAssignments(text, store);
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->message, expected) << text;
    }
}

TEST_F(ExpressionTest, FailingAssignmentListChangesNothing) {
    // The first two assignments are fine and the third fails at its '/', in column 27. Neither a
    // nor fresh may show a trace of the list by then, and the listener must not have been called.
    int notified = 0;
    const auto id = store.AddUpdatedListener([&](std::string_view, std::string_view) { ++notified; });
    const auto error = Expression::ExecuteAssignments("a = 100; fresh = 1; b = 1 / 0", store);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "division by zero at column 27");
    EXPECT_EQ(store.GetVariableValue("a"), "5");
    EXPECT_FALSE(store.VariableExists("fresh"));
    EXPECT_EQ(notified, 0);
    // The store is a member of the fixture and outlives the local counter that the listener refers
    // to, so the listener is removed before the test returns.
    store.RemoveUpdatedListener(id);
}

TEST_F(ExpressionTest, AssignmentListNotifiesOnceWithFinalValues) {
    std::vector<std::string> seen;
    const auto id = store.AddUpdatedListener([&](std::string_view name, std::string_view value) {
        // The name and value arrive as views and are copied into a string, because the list is
        // read after the call has ended.
        seen.push_back(std::string(name) + "=" + std::string(value));
    });
    ASSERT_FALSE(Expression::ExecuteAssignments("a = 1; b = a + 1; a = b * 10", store));
    // Inside the list a is 1, b becomes 2 and a ends as 20. The listener hears of each variable
    // once, and the passing value 1 is not reported.
    EXPECT_EQ(seen, (std::vector<std::string>{"a=20", "b=2"}));
    store.RemoveUpdatedListener(id);
}

TEST_F(ExpressionTest, ListsVariablesReadAndAssigned) {
    const auto compiled = CompiledExpression::CompileAssignments("a = b + c; d += a; b = Max(c, e)");
    ASSERT_TRUE(compiled);
    // Both lists follow first use. The statement d += a reads d as well as a, which puts d before
    // a, and a counts as read even though the list itself has just assigned it.
    EXPECT_EQ(compiled.value().ReadVariables(), (std::vector<std::string>{"b", "c", "d", "a", "e"}));
    EXPECT_EQ(compiled.value().AssignedVariables(), (std::vector<std::string>{"a", "d", "b"}));
    // The two kinds of compiled text are not interchangeable: a list gives an error when asked for
    // a value, and a plain expression gives one when executed.
    EXPECT_EQ(compiled.value().EvaluateString(store).message(), "an assignment list has no value at column 1");
    EXPECT_EQ(CompiledExpression::Compile("a").value().Execute(store)->message, "not an assignment list at column 1");
}

// ---- conversions ----

TEST(ScriptValueTest, NumbersPrintInTheirShortestForm) {
    // A number prints with just enough digits to read back as the same double, which is 16 of them
    // for one third. Negative zero loses its sign, so a script does not see "-0". Very large and
    // very small values switch to an exponent of at least two digits, as in 1e-07.
    const std::pair<double, const char*> cases[] = {
        {3.0, "3"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {87.5, "87.5"},
        {-2.25, "-2.25"},
        {1e6, "1000000"},
        {1e-7, "1e-07"},
        {1e20, "1e+20"},
        {1.0 / 3, "0.3333333333333333"},
        {123456789012.0, "123456789012"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(FormatScriptNumber(value), expected) << value;
    // Formatting and then parsing must return exactly the same double, because variables keep
    // numbers as text between evaluations.
    for (const double value : {0.1, 1.0 / 3, 1e-7, 1e20, 123.456, -5e-300, 9.5e18, 8.99e18})
        EXPECT_EQ(ParseScriptNumber(FormatScriptNumber(value)), value) << value;
}

TEST(ScriptValueTest, OnlyPlainDecimalsReadAsNumbers) {
    // The whole text has to be a number: spaces around it, a leading plus, a bare point on either
    // side, hexadecimal and the words inf and nan are refused. A value too large for a double,
    // such as 1e999, gives no number instead of infinity.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12", 12.0},          {"-3.5", -3.5},          {"007", 7.0},
        {"1e+20", 1e20},       {"2E-3", 0.002},         {"", std::nullopt},
        {" 1", std::nullopt},  {"1 ", std::nullopt},    {"+1", std::nullopt},
        {"1.", std::nullopt},  {".5", std::nullopt},    {"inf", std::nullopt},
        {"nan", std::nullopt}, {"0x10", std::nullopt},  {"1e", std::nullopt},
        {"-", std::nullopt},   {"1e999", std::nullopt}, {"True", std::nullopt},
    };
    // The quotes in the failure text make leading and trailing spaces visible.
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseScriptNumber(text), expected) << '"' << text << '"';
}

// ---- robustness ----

// Random well-formed expressions, which a mutation may then break, so that both the parser's error
// paths and the interpreter see a wide spread of input.
class RandomExpressions {
public:
    explicit RandomExpressions(unsigned seed) : random_(seed) {}

    // Builds the text by recursion. From depth 5 on it picks a leaf, which bounds the size. Before
    // that, two of the six picks, 4 and 5, fall to the default branch, so binary operators come up
    // twice as often as any other form.
    std::string Expression(int depth = 0) {
        static const char* const leaves[] = {"a",  "b",     "c",    "G_x",      "missing", "1",     "0",  "2.5",
                                             "-3", "\"t\"", "\"\"", "\"\\\"\"", "true",    "False", "zh", "huge"};
        static const char* const binary[] = {"+",  "-", "*",  "/",  "%",  "==",  "!=", "<",
                                             "<=", ">", ">=", "&&", "||", "and", "or"};
        struct Function {
            const char* name;
            std::size_t arguments;  // a third of the calls get one more, to reach the arity errors
        };
        static const Function functions[] = {{"Min", 3},   {"Max", 2},  {"Abs", 1},    {"Round", 1},
                                             {"Floor", 1}, {"Ceil", 1}, {"Length", 1}, {"Random", 2}};
        switch (depth > 4 ? 0 : Pick(6)) {
            case 0: return leaves[Pick(std::size(leaves))];
            case 1:
                // The word form is put in brackets so that it stays one operand wherever the
                // caller places it.
                return Pick(3) ? std::string(Pick(2) ? "-" : "!") + Expression(depth + 1)
                               : "(not " + Expression(depth + 1) + ")";
            case 2: return "(" + Expression(depth + 1) + ")";
            case 3: {
                const Function& f = functions[Pick(std::size(functions))];
                std::string call = std::string(f.name) + "(" + Expression(depth + 1);
                // The first argument is already written, so one less is needed. Each function in
                // the table has at least one argument, which keeps this unsigned subtraction from
                // wrapping.
                for (std::size_t n = f.arguments - 1 + (Pick(3) == 0 ? 1 : 0); n > 0; --n)
                    call += ", " + Expression(depth + 1);
                return call + ")";
            }
            default: {
                std::string both =
                    Expression(depth + 1) + " " + binary[Pick(std::size(binary))] + " " + Expression(depth + 1);
                // One time in three the brackets are left off, so neighbouring operators meet and
                // the parser has to sort out precedence and chained comparisons.
                return Pick(3) ? "(" + both + ")" : both;
            }
        }
    }

    std::string Assignments() {
        static const char* const ops[] = {" = ", " += ", " -= "};
        static const char* const targets[] = {"a", "b", "G_x", "fresh"};
        std::string text;
        // Gives one to three statements. Each ends in a semicolon, which the language accepts
        // after the last one too.
        for (std::size_t n = 1 + Pick(3); n > 0; --n)
            text += std::string(targets[Pick(std::size(targets))]) + ops[Pick(std::size(ops))] + Expression() + "; ";
        return text;
    }

    void Mutate(std::string& text) {
        // The last byte, 0xC3, begins a two-byte UTF-8 sequence, so inserting it alone usually
        // leaves an incomplete character.
        static const std::string inserts = "()\"\\;,=+-!<&|# \x01\xC3";
        for (std::size_t n = Pick(3); n > 0; --n) {
            // Pick needs a count of at least 1, so empty text takes position 0 without calling it.
            const std::size_t at = text.empty() ? 0 : Pick(text.size());
            if (Pick(2) && !text.empty())
                text.erase(at, 1);
            else
                text.insert(at, 1, inserts[Pick(inserts.size())]);
        }
    }

    std::string Bytes() {
        std::string text;
        // Gives 0 to 39 bytes of any value, zero included, so the text need not be valid UTF-8.
        for (std::size_t n = Pick(40); n > 0; --n) text += static_cast<char>(Pick(256));
        return text;
    }

    // Both bounds of the distribution are inclusive, hence count - 1; a count of 0 would wrap
    // round to the largest value. The standard leaves the distribution's algorithm open, so one
    // seed may give different inputs with another standard library.
    std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

private:
    std::mt19937 random_;
};

TEST_F(ExpressionTest, RandomInputNeverCrashes) {
    RandomExpressions generate(1234);
    LogCapture quiet;
    int evaluated = 0;
    for (int i = 0; i < 5000; ++i) {
        const bool assignments = i % 2 == 1;
        // Every fifth input is raw bytes, whichever compiler function it goes to. Of the rest, odd
        // rounds give assignment lists and even rounds give expressions.
        std::string text = i % 5 == 0 ? generate.Bytes() : assignments ? generate.Assignments() : generate.Expression();
        if (i % 3 == 0) generate.Mutate(text);
        const auto compiled =
            assignments ? CompiledExpression::CompileAssignments(text) : CompiledExpression::Compile(text);
        if (!compiled) {
            EXPECT_GE(compiled.error().column, 1) << text;
            // An error at the end of the input lies one past the last character. Columns count
            // characters, of which there are at most as many as bytes, so the byte size plus one
            // is an upper limit.
            EXPECT_LE(compiled.error().column, static_cast<int>(text.size()) + 1) << text;
            continue;
        }
        ++evaluated;
        // Evaluation errors are expected here and ignored. Lists that succeed change the shared
        // store, so later rounds run on values left by earlier ones.
        if (assignments) {
            (void)compiled.value().Execute(store);
        } else {
            (void)compiled.value().EvaluateString(store);
        }
    }
    EXPECT_GT(evaluated, 1500);  // the generator does reach the interpreter
}

}  // namespace
}  // namespace engine
