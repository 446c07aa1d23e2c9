/*
 * Compiles condition and assignment text into a flat tree of nodes and evaluates that tree against
 * a variable store. The lexer first turns the whole text into tokens; a recursive descent parser
 * then appends nodes, constants, names and call arguments to the vectors of a CompiledExpression,
 * children before parents, so nodes refer to each other by index. While compiling, errors travel
 * as exceptions with a byte offset and become an ExpressionError with a column at the two Compile
 * functions; while evaluating, a failed step returns false and leaves its error in the Context. An
 * assignment list works on pending values and writes to the store only once its last statement has
 * succeeded.
 */
#include "platform/script/Expression.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/script/VariableStore.h"

namespace engine {
namespace {

// Parser recursion and tree height are bounded so that neither compiling nor evaluating can run out
// of stack on hostile text; real conditions are a few levels deep.
constexpr int kMaxNesting = 100;
// The nesting limit alone does not bound the tree: a chain such as 1 + 1 + 1 is parsed by a loop
// but grows one level per operator, and Eval recurses down it. A chain of 256 operands has height
// 256 and compiles; one of 257 is refused.
constexpr std::uint32_t kMaxHeight = 256;
// 16 MiB. Tokens and nodes keep byte offsets as 32-bit numbers, and this limit keeps the narrowing
// casts exact.
constexpr std::size_t kMaxTextLength = std::size_t{1} << 24;
// Random works on integers a double holds exactly.
constexpr double kMaxExactInteger = 9007199254740992.0;

// Plain range tests do not depend on the locale and accept negative char values. Bytes of
// multi-byte UTF-8 characters fail them, so names are ASCII only.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Turns a byte offset into a 1-based column counted in characters: UTF-8 continuation bytes
// (10xxxxxx) do not advance it. In "é+" the plus is at byte 2, but its column is 2, not 3. An
// offset past the end counts as the end, and a line break counts as one more character.
int ColumnAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) ++column;
    return static_cast<int>(std::min<std::size_t>(column, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

// The words and the symbols for the same operation have separate kinds. The parser treats And like
// AndAnd and Or like OrOr, but Not and Bang bind differently and must stay apart.
enum class Tok : std::uint8_t {
    End,
    Number,
    String,
    Name,
    True,
    False,
    And,
    Or,
    Not,
    LParen,
    RParen,
    Comma,
    Semicolon,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Bang,
    EqualEqual,
    BangEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    AndAnd,
    OrOr,
    Assign,
    PlusAssign,
    MinusAssign
};

// `begin` and `end` are byte offsets into the source, `end` exclusive. `number` is set for Number
// tokens only and `text` for String tokens only; names are read back from the source through the
// offsets.
struct Token {
    Tok kind = Tok::End;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    double number = 0;
    std::string text;  // a string literal with its escapes resolved
};

// Thrown inside the compiler only and turned into an ExpressionError before Compile returns.
struct CompileFailure {
    // A byte offset, turned into a column only when the failure is reported. `problem` is the part
    // the column is appended to, and `hint` may be empty.
    std::uint32_t offset;
    std::string problem;
    std::string hint;
};

// Both argument limits are inclusive and are enforced while compiling, so EvalCall can index its
// arguments without checking how many there are.
struct FunctionInfo {
    std::string_view name;
    std::uint8_t id;
    std::uint32_t minArguments;
    std::uint32_t maxArguments;
};

// Used as a maximum: no 32-bit count is greater than it, so the range test in ParseCall needs no
// special case for open-ended functions.
constexpr std::uint32_t kAny = std::numeric_limits<std::uint32_t>::max();

// Ids follow CompiledExpression::Function.
constexpr std::array<FunctionInfo, 8> kFunctions = {{
    {"Random", 0, 2, 2},
    {"Min", 1, 2, kAny},
    {"Max", 2, 2, kAny},
    {"Abs", 3, 1, 1},
    {"Round", 4, 1, 1},
    {"Floor", 5, 1, 1},
    {"Ceil", 6, 1, 1},
    {"Length", 7, 1, 1},
}};

std::string Plural(std::uint32_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// A character as it should appear in a message: bytes that cannot be shown are written as \xNN.
std::string DescribeCharacter(std::string_view text, std::size_t at) {
    // `at` must lie inside the text; both callers test that first. A whole UTF-8 sequence is
    // returned as it is, so a message stays readable and does not end in half a character.
    const auto lead = static_cast<unsigned char>(text[at]);
    auto hex = [](unsigned char c) {
        constexpr char digits[] = "0123456789ABCDEF";
        return std::string("\\x") + digits[c >> 4U] + digits[c & 0xFU];
    };
    if (lead < 0x80U) return (lead < 0x20U || lead == 0x7FU) ? hex(lead) : std::string(1, static_cast<char>(lead));
    // The high bits of the lead byte give the sequence length. It stays 0 for a byte that cannot
    // start a sequence, such as 0x80, which is then shown as \x80.
    std::size_t length = 0;
    if ((lead & 0xE0U) == 0xC0U)
        length = 2;
    else if ((lead & 0xF0U) == 0xE0U)
        length = 3;
    else if ((lead & 0xF8U) == 0xF0U)
        length = 4;
    // A sequence cut off by the end of the text, or broken by a byte that is not a continuation,
    // is shown as its lead byte in hex.
    if (length == 0 || at + length > text.size()) return hex(lead);
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0U) != 0x80U) return hex(lead);
    return std::string(text.substr(at, length));
}

// Splits the text in one pass. The list it returns ends with exactly one End token, and the parser
// relies on that to look at the current token without a bounds check.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        for (;;) {
            while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
            Token token = Next();
            const bool end = token.kind == Tok::End;
            tokens.push_back(std::move(token));
            if (end) return tokens;
        }
    }

private:
    // The cast loses nothing because the compiler's constructor rejects over-long text before it
    // starts the lexer.
    [[noreturn]] void Throw(std::size_t at, std::string problem, std::string hint = {}) const {
        throw CompileFailure{static_cast<std::uint32_t>(at), std::move(problem), std::move(hint)};
    }

    // Building a token is also what consumes its text: pos_ jumps to the token's end. Apart from
    // skipping white space, nothing else moves pos_.
    Token Make(Tok kind, std::size_t begin, std::size_t end) {
        pos_ = end;
        Token token;
        token.kind = kind;
        token.begin = static_cast<std::uint32_t>(begin);
        token.end = static_cast<std::uint32_t>(end);
        return token;
    }

    // Returns '\0' past the end, so looking ahead needs no bounds check. A NUL byte within the
    // text gives the same answer, so code that must tell the two apart compares the position with
    // the size.
    [[nodiscard]] char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    Token Next() {
        const std::size_t start = pos_;
        if (start >= text_.size()) return Make(Tok::End, start, start);
        const char c = text_[start];
        if (IsDigit(c)) return LexNumber(start);
        if (IsNameStart(c)) return LexName(start);
        if (c == '"') return LexString(start);
        const char d = At(start + 1);
        // Takes the longer operator when the second character fits: `a<=b` holds one LessEqual,
        // while `a< =b` holds Less and then Assign.
        auto two = [&](char second, Tok pair, Tok single) {
            return d == second ? Make(pair, start, start + 2) : Make(single, start, start + 1);
        };
        switch (c) {
            case '(': return Make(Tok::LParen, start, start + 1);
            case ')': return Make(Tok::RParen, start, start + 1);
            case ',': return Make(Tok::Comma, start, start + 1);
            case ';': return Make(Tok::Semicolon, start, start + 1);
            case '*': return Make(Tok::Star, start, start + 1);
            case '/': return Make(Tok::Slash, start, start + 1);
            case '%': return Make(Tok::Percent, start, start + 1);
            case '+': return two('=', Tok::PlusAssign, Tok::Plus);
            case '-': return two('=', Tok::MinusAssign, Tok::Minus);
            case '!': return two('=', Tok::BangEqual, Tok::Bang);
            case '=': return two('=', Tok::EqualEqual, Tok::Assign);
            case '<': return two('=', Tok::LessEqual, Tok::Less);
            case '>': return two('=', Tok::GreaterEqual, Tok::Greater);
            case '&':
                if (d == '&') return Make(Tok::AndAnd, start, start + 2);
                // Throw does not return, so control cannot run on into the next case.
                Throw(start, "unexpected character '&'", "use '&&'");
            case '|':
                if (d == '|') return Make(Tok::OrOr, start, start + 2);
                Throw(start, "unexpected character '|'", "use '||'");
            default: break;
        }
        Throw(start, "unexpected character '" + DescribeCharacter(text_, start) + "'");
    }

    // Accepts digits with an optional fraction. There is no sign, since `-5` is a negation applied
    // to 5, and no exponent: in `1e3` the letter directly after the digit makes the number
    // invalid.
    Token LexNumber(std::size_t start) {
        std::size_t i = start;
        while (IsDigit(At(i))) ++i;
        // A dot belongs to the number only if a digit follows. For `1.` the scan stops before the
        // dot, and the next test rejects it.
        if (At(i) == '.' && IsDigit(At(i + 1))) {
            i += 2;
            while (IsDigit(At(i))) ++i;
        }
        // Names and numbers may not touch. For `1.2.3` the scan stops after `1.2`, sees another
        // dot and reports the whole run, cut to 32 bytes, instead of splitting it into tokens that
        // would give a confusing error later.
        if (IsNameChar(At(i)) || At(i) == '.') {
            std::size_t end = i;
            while (IsNameChar(At(end)) || At(end) == '.') ++end;
            Throw(start,
                  "invalid number '" + std::string(text_.substr(start, std::min<std::size_t>(end - start, 32))) + "'");
        }
        double value = 0;
        // from_chars ignores the locale, so the decimal point is '.' on every system.
        const auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + i, value);
        if (ec != std::errc() || !std::isfinite(value)) Throw(start, "number too large");
        Token token = Make(Tok::Number, start, i);
        token.number = value;
        return token;
    }

    // Keywords match whole words and exact case: `order` and `nothing` stay names, and so does
    // `TRUE`, although both `true` and `True` are accepted.
    Token LexName(std::size_t start) {
        std::size_t i = start;
        while (IsNameChar(At(i))) ++i;
        const std::string_view word = text_.substr(start, i - start);
        Tok kind = Tok::Name;
        if (word == "true" || word == "True")
            kind = Tok::True;
        else if (word == "false" || word == "False")
            kind = Tok::False;
        else if (word == "and")
            kind = Tok::And;
        else if (word == "or")
            kind = Tok::Or;
        else if (word == "not")
            kind = Tok::Not;
        return Make(kind, start, i);
    }

    // Other bytes, line breaks included, are copied unchanged into the value. An unterminated
    // string is reported at its opening quote, because the end of the text would not show which
    // string was left open.
    Token LexString(std::size_t start) {
        std::string value;
        std::size_t i = start + 1;
        for (;;) {
            if (i >= text_.size()) Throw(start, "unterminated string", "close it with '\"'");
            const char c = text_[i];
            if (c == '"') break;
            if (c == '\\') {
                // This is '\0' when the backslash is the last byte. The chain below therefore
                // tests for the end of the text before it calls the escape unknown.
                const char e = At(i + 1);
                if (e == '"' || e == '\\')
                    value += e;
                else if (e == 'n')
                    value += '\n';
                else if (i + 1 >= text_.size())
                    Throw(start, "unterminated string", "close it with '\"'");
                else
                    Throw(i, "unknown escape '\\" + DescribeCharacter(text_, i + 1) + "'", "use \\\" \\\\ or \\n");
                // Skipping both bytes keeps an escaped quote from ending the string: the literal
                // "a\"b" gives the three characters a"b.
                i += 2;
                continue;
            }
            value += c;
            ++i;
        }
        // The token's range includes both quotes, while its text does not.
        Token token = Make(Tok::String, start, i + 1);
        token.text = std::move(value);
        return token;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// `message` is built before `problem` is moved from, so these two steps must keep their order.
// `problem` stays free of the column for callers that place it themselves.
ExpressionError ExpressionError::At(int column, std::string problem) {
    ExpressionError error;
    error.column = column;
    error.message = problem + " at column " + std::to_string(column);
    error.problem = std::move(problem);
    return error;
}

// Recursive descent, lowest precedence first:
//   or:         and { ("||" | "or") and }
//   and:        not { ("&&" | "and") not }
//   not:        "not" not | comparison
//   comparison: additive [ ("==" | "!=" | "<" | "<=" | ">" | ">=") additive ]
//   additive:   multiplicative { ("+" | "-") multiplicative }
//   multiplicative: unary { ("*" | "/" | "%") unary }
//   unary:      ("-" | "!") unary | primary
//   primary:    number | string | true | false | name | name "(" [or { "," or }] ")" | "(" or ")"
class ExpressionCompiler {
public:
    using Node = CompiledExpression::Node;
    using Op = CompiledExpression::Op;

    // Does the lexing as well, so it can throw CompileFailure just like the parse methods and must
    // be created inside the caller's try block. The text behind `text` and the object `out` must
    // both outlive the compiler.
    ExpressionCompiler(std::string_view text, CompiledExpression& out) : text_(text), out_(out) {
        if (text.size() > kMaxTextLength) throw CompileFailure{0, "expression too long", {}};
        // Evaluation errors need the source to work out their column, possibly long after the
        // caller's text is gone, so the result keeps its own copy.
        out_.text_ = std::string(text);
        tokens_ = Lexer(text).Run();
    }

    // A complete expression must use up the tokens: in `a b` the parser returns after `a`, and the
    // leftover `b` is reported.
    void CompileExpression() {
        if (Peek().kind == Tok::End) Throw(0, "empty expression");
        out_.root_ = ParseOr();
        if (Peek().kind != Tok::End) Unexpected(Peek());
    }

    // Semicolons separate statements, and extra ones are skipped, so `;;a = 1;` is one assignment.
    // Text with semicolons alone is an error, like blank text.
    void CompileAssignments() {
        for (;;) {
            while (Peek().kind == Tok::Semicolon) Advance();
            if (Peek().kind == Tok::End) break;
            ParseAssignment();
            const Token& after = Peek();
            if (after.kind == Tok::End) break;
            if (after.kind != Tok::Semicolon) {
                // A name straight after a finished assignment, as in `a = 1 b = 2`, gets a hint
                // about the separator.
                if (after.kind == Tok::Name)
                    Throw(after.begin, "unexpected '" + Source(after) + "'", "separate assignments with ';'");
                Unexpected(after);
            }
        }
        if (out_.statements_.empty()) Throw(0, "empty assignment list");
    }

private:
    // Counts recursion depth for as long as a parse method runs. Each cycle in the grammar passes
    // through ParseOr, ParseNot or ParseUnary, and all three hold one of these. The outermost
    // ParseOr takes one level, so 99 nested parentheses compile and 100 do not. A new recursive
    // rule needs this guard too.
    struct Nesting {
        explicit Nesting(ExpressionCompiler& compiler, std::uint32_t offset) : c(compiler) {
            if (++c.depth_ > kMaxNesting) c.Throw(offset, "expression nested too deeply");
        }
        ~Nesting() { --c.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ExpressionCompiler& c;
    };

    [[noreturn]] void Throw(std::uint32_t offset, std::string problem, std::string hint = {}) const {
        throw CompileFailure{offset, std::move(problem), std::move(hint)};
    }

    // tokens_ does not change after the constructor, so references from here and from Advance stay
    // valid while parsing goes on.
    [[nodiscard]] const Token& Peek() const { return tokens_[pos_]; }
    // Returns the current token and steps forward, but stays on the final End token, so Peek has a
    // valid token however often this is called.
    const Token& Advance() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    // Token text for messages, cut after 32 bytes. Callers pass no string tokens, and the other
    // kinds are ASCII, so the cut cannot split a character.
    [[nodiscard]] std::string Source(const Token& token) const {
        constexpr std::uint32_t kShown = 32;
        const std::uint32_t length = token.end - token.begin;
        return std::string(text_.substr(token.begin, std::min(length, kShown))) + (length > kShown ? "..." : "");
    }

    [[noreturn]] void Unexpected(const Token& token) const {
        switch (token.kind) {
            case Tok::End: Throw(token.begin, "unexpected end of expression");
            case Tok::String: Throw(token.begin, "unexpected string");
            case Tok::Assign: Throw(token.begin, "unexpected '='", "use '==' to compare");
            default: Throw(token.begin, "unexpected '" + Source(token) + "'");
        }
    }

    // Nodes and heights are appended together, so one index serves both vectors. Children are
    // added before their parent, which is why a parent's height can be computed right away.
    std::uint32_t AddNode(Node node, std::uint32_t height) {
        if (height > kMaxHeight) Throw(node.offset, "expression too complex");
        out_.nodes_.push_back(node);
        heights_.push_back(height);
        return static_cast<std::uint32_t>(out_.nodes_.size() - 1);
    }

    std::uint32_t Height(std::uint32_t node) const { return heights_[node]; }

    std::uint32_t Binary(Op op, std::uint32_t offset, std::uint32_t left, std::uint32_t right) {
        return AddNode(Node{op, {}, offset, left, right}, 1 + std::max(Height(left), Height(right)));
    }

    // The node's `left` holds an index into constants_ here, not a node index. Each literal gets
    // its own entry, even when values repeat.
    std::uint32_t Constant(ScriptValue value, std::uint32_t offset) {
        out_.constants_.push_back(std::move(value));
        return AddNode(Node{Op::Constant, {}, offset, static_cast<std::uint32_t>(out_.constants_.size() - 1), 0}, 1);
    }

    // Names are looked up by hash: an assignment list may name a great many variables, and a
    // search of the list for each would make compiling it quadratic.
    std::uint32_t Intern(std::string_view name) {
        // The size before insertion is the new name's index: the names a, b, a give 0, 1, 0. Keys
        // must view the source text; views of the strings in names_ could dangle when that vector
        // grows.
        const auto [it, added] = nameIndex_.try_emplace(name, static_cast<std::uint32_t>(out_.names_.size()));
        if (added) out_.names_.emplace_back(name);
        return it->second;
    }

    // The list keeps the order of first appearance, and the set makes the duplicate test fast.
    // `name` must view the source text, since the set stores only the view.
    static void AddUnique(std::vector<std::string>& list, std::unordered_set<std::string_view>& seen,
                          std::string_view name) {
        if (seen.insert(name).second) list.emplace_back(name);
    }

    // Parses one `name op expression` and leaves the token after it for CompileAssignments to
    // judge.
    void ParseAssignment() {
        const Token& target = Advance();
        if (target.kind != Tok::Name) {
            // Keywords look like names to the writer, so they get a message of their own instead
            // of "expected a variable name".
            if (target.kind == Tok::True || target.kind == Tok::False || target.kind == Tok::And ||
                target.kind == Tok::Or || target.kind == Tok::Not)
                Throw(target.begin, "cannot assign to '" + Source(target) + "'");
            Throw(target.begin, "expected a variable name");
        }
        const std::string_view name = text_.substr(target.begin, target.end - target.begin);
        const Token& op = Peek();
        CompiledExpression::AssignOp assign = CompiledExpression::AssignOp::Set;
        if (op.kind == Tok::PlusAssign)
            assign = CompiledExpression::AssignOp::Add;
        else if (op.kind == Tok::MinusAssign)
            assign = CompiledExpression::AssignOp::Subtract;
        else if (op.kind != Tok::Assign) {
            if (op.kind == Tok::EqualEqual) Throw(op.begin, "unexpected '=='", "use '=' to assign");
            Throw(op.begin, "expected '=', '+=' or '-=' after '" + Source(target) + "'");
        }
        // Kept in the statement so that evaluation errors about `+=` and `-=` point at the
        // operator.
        const std::uint32_t opOffset = op.begin;
        Advance();
        // A compound assignment also reads its target: `a += b` records reads of a and b and an
        // assignment to a, while `a = b` records a read of b only.
        if (assign != CompiledExpression::AssignOp::Set) AddUnique(out_.reads_, readSeen_, name);
        const std::uint32_t root = ParseOr();
        AddUnique(out_.assigns_, assignSeen_, name);
        out_.statements_.push_back({Intern(name), assign, opOffset, root});
    }

    // The entry point for a whole expression, a parenthesised part, a call argument and the right
    // side of an assignment. A result index refers to a node already in place.
    std::uint32_t ParseOr() {
        Nesting nesting(*this, Peek().begin);
        std::uint32_t left = ParseAnd();
        while (Peek().kind == Tok::OrOr || Peek().kind == Tok::Or) {
            const std::uint32_t offset = Advance().begin;
            left = Binary(Op::Or, offset, left, ParseAnd());
        }
        return left;
    }

    std::uint32_t ParseAnd() {
        std::uint32_t left = ParseNot();
        while (Peek().kind == Tok::AndAnd || Peek().kind == Tok::And) {
            const std::uint32_t offset = Advance().begin;
            left = Binary(Op::And, offset, left, ParseNot());
        }
        return left;
    }

    // Spelled-out "not" binds looser than comparisons, so `not a == b` reads as it sounds.
    std::uint32_t ParseNot() {
        if (Peek().kind != Tok::Not) return ParseComparison();
        const std::uint32_t offset = Advance().begin;
        Nesting nesting(*this, offset);
        const std::uint32_t operand = ParseNot();
        return AddNode(Node{Op::Not, {}, offset, operand, 0}, 1 + Height(operand));
    }

    // Writes `op` only when it returns true.
    static bool ComparisonOp(Tok kind, Op& op) {
        switch (kind) {
            case Tok::EqualEqual: op = Op::Equal; return true;
            case Tok::BangEqual: op = Op::NotEqual; return true;
            case Tok::Less: op = Op::Less; return true;
            case Tok::LessEqual: op = Op::LessEqual; return true;
            case Tok::Greater: op = Op::Greater; return true;
            case Tok::GreaterEqual: op = Op::GreaterEqual; return true;
            default: return false;
        }
    }

    // Takes at most one comparison. `1 < 2 < 3` would otherwise compare the boolean result of `1 <
    // 2` with 3, so chaining is refused; `(a < b) == c` still works because the parentheses form a
    // primary.
    std::uint32_t ParseComparison() {
        const std::uint32_t left = ParseAdditive();
        Op op{};
        if (!ComparisonOp(Peek().kind, op)) return left;
        const std::uint32_t offset = Advance().begin;
        const std::uint32_t node = Binary(op, offset, left, ParseAdditive());
        // Used only as a test here. Overwriting `op` does no harm because the node is already
        // built.
        if (ComparisonOp(Peek().kind, op)) Throw(Peek().begin, "comparisons cannot be chained", "join them with '&&'");
        return node;
    }

    // The tree built so far becomes the left operand of the next operator, which makes these
    // operators group from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3. The loops for `*`, `and` and
    // `or` work the same way.
    std::uint32_t ParseAdditive() {
        std::uint32_t left = ParseMultiplicative();
        for (;;) {
            const Tok kind = Peek().kind;
            if (kind != Tok::Plus && kind != Tok::Minus) return left;
            const std::uint32_t offset = Advance().begin;
            left = Binary(kind == Tok::Plus ? Op::Add : Op::Subtract, offset, left, ParseMultiplicative());
        }
    }

    std::uint32_t ParseMultiplicative() {
        std::uint32_t left = ParseUnary();
        for (;;) {
            const Tok kind = Peek().kind;
            Op op{};
            if (kind == Tok::Star)
                op = Op::Multiply;
            else if (kind == Tok::Slash)
                op = Op::Divide;
            else if (kind == Tok::Percent)
                op = Op::Remainder;
            else
                return left;
            const std::uint32_t offset = Advance().begin;
            left = Binary(op, offset, left, ParseUnary());
        }
    }

    // Prefix operators bind tighter than the binary ones, so `!a == b` compares (!a) with b,
    // whereas `not a == b` negates the comparison. They can be repeated, as in `--a`, and each one
    // counts against the nesting limit.
    std::uint32_t ParseUnary() {
        const Tok kind = Peek().kind;
        if (kind != Tok::Minus && kind != Tok::Bang) return ParsePrimary();
        const std::uint32_t offset = Advance().begin;
        Nesting nesting(*this, offset);
        const std::uint32_t operand = ParseUnary();
        return AddNode(Node{kind == Tok::Minus ? Op::Negate : Op::Not, {}, offset, operand, 0}, 1 + Height(operand));
    }

    // Consumes its token before looking at the kind, so an unexpected token is reported from the
    // reference and not from Peek.
    std::uint32_t ParsePrimary() {
        const Token& token = Advance();
        switch (token.kind) {
            case Tok::Number: return Constant(ScriptValue::Number(token.number), token.begin);
            case Tok::String: return Constant(ScriptValue::Owned(token.text), token.begin);
            case Tok::True: return Constant(ScriptValue::Boolean(true), token.begin);
            case Tok::False: return Constant(ScriptValue::Boolean(false), token.begin);
            case Tok::Name:
                // Only a following '(' makes a name a function, so function names are not
                // reserved: `Min` alone is a variable.
                if (Peek().kind == Tok::LParen) return ParseCall(token);
                AddUnique(out_.reads_, readSeen_, text_.substr(token.begin, token.end - token.begin));
                return AddNode(
                    Node{Op::Variable, {}, token.begin, Intern(text_.substr(token.begin, token.end - token.begin)), 0},
                    1);
            case Tok::LParen: {
                // Parentheses add no node. They only decide which subtree the caller receives.
                const std::uint32_t inner = ParseOr();
                ExpectClose(token);
                return inner;
            }
            default: Unexpected(token);
        }
    }

    // When the text ends too early, the error points at the opening parenthesis that was never
    // closed; otherwise it points at the token found in place of ')'.
    void ExpectClose(const Token& open) {
        const Token& close = Peek();
        if (close.kind == Tok::RParen) {
            Advance();
            return;
        }
        if (close.kind == Tok::End) Throw(open.begin, "unclosed '('");
        Unexpected(close);
    }

    std::uint32_t ParseCall(const Token& nameToken) {
        // A name over 32 bytes comes back shortened with dots. That cannot cause a false match,
        // since the longest function name has six characters.
        const std::string name = Source(nameToken);
        const auto info =
            std::find_if(kFunctions.begin(), kFunctions.end(), [&](const FunctionInfo& f) { return f.name == name; });
        if (info == kFunctions.end()) Throw(nameToken.begin, "unknown function '" + name + "'");
        const Token& open = Advance();
        std::vector<std::uint32_t> arguments;
        std::uint32_t height = 0;
        // An empty argument list passes the grammar and is refused by the count below, as each
        // function needs at least one argument. A trailing comma fails earlier: ParseOr meets the
        // ')' and reports it.
        if (Peek().kind != Tok::RParen) {
            for (;;) {
                arguments.push_back(ParseOr());
                height = std::max(height, Height(arguments.back()));
                if (Peek().kind != Tok::Comma) break;
                Advance();
            }
        }
        ExpectClose(open);
        const auto count = static_cast<std::uint32_t>(arguments.size());
        if (count < info->minArguments || count > info->maxArguments) {
            // Entries in kFunctions have either an open maximum or equal limits, and the wording
            // relies on that. A function with an optional argument would need a third form here.
            const std::string wanted = info->maxArguments == kAny ? "at least " + Plural(info->minArguments, "argument")
                                                                  : Plural(info->minArguments, "argument");
            Throw(nameToken.begin, "'" + name + "' takes " + wanted + ", not " + std::to_string(count));
        }
        // Arguments are gathered locally first because nested calls append their own while they
        // are parsed. In `Max(1, Min(2, 3))` the inner call fills entries 0 and 1 and the outer
        // one 2 and 3, so each call has one unbroken block.
        const auto first = static_cast<std::uint32_t>(out_.arguments_.size());
        out_.arguments_.insert(out_.arguments_.end(), arguments.begin(), arguments.end());
        // For a call, `left` is the start of its block in arguments_ and `right` the number of
        // arguments.
        Node node{Op::Call, static_cast<CompiledExpression::Function>(info->id), nameToken.begin, first, count};
        return AddNode(node, 1 + height);
    }

    std::string_view text_;
    CompiledExpression& out_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    // Runs parallel to the nodes of the result and is needed only while compiling.
    std::vector<std::uint32_t> heights_;
    // Keys view text_, which outlives the compiler.
    std::unordered_map<std::string_view, std::uint32_t> nameIndex_;
    std::unordered_set<std::string_view> readSeen_;
    std::unordered_set<std::string_view> assignSeen_;
};

namespace {

// The hint goes into `message` only. Compiling `a = 1` as a condition gives "unexpected '=' at
// column 3; use '==' to compare".
ExpressionError FromFailure(std::string_view text, const CompileFailure& failure) {
    ExpressionError error = ExpressionError::At(ColumnAt(text, failure.offset), failure.problem);
    if (!failure.hint.empty()) error.message += "; " + failure.hint;
    return error;
}

}  // namespace

// Only CompileFailure is turned into a result; other exceptions, such as running out of memory,
// pass through. On failure the half-built object is dropped.
ExpressionResult<CompiledExpression> CompiledExpression::Compile(std::string_view text) {
    CompiledExpression out;
    try {
        ExpressionCompiler compiler(text, out);
        compiler.CompileExpression();
    } catch (const CompileFailure& failure) {
        return FromFailure(text, failure);
    }
    return out;
}

// Fills the statement list and leaves root_ untouched, since each statement carries the root of
// its own expression.
ExpressionResult<CompiledExpression> CompiledExpression::CompileAssignments(std::string_view text) {
    CompiledExpression out;
    try {
        ExpressionCompiler compiler(text, out);
        compiler.CompileAssignments();
    } catch (const CompileFailure& failure) {
        return FromFailure(text, failure);
    }
    return out;
}

// ---- evaluation ----

// Assignments of a list are kept aside until the whole list has succeeded; later ones read them.
// Indexed by the interned name, so a read or an assignment finds its pending value at once.
namespace {
// `left` and `right` joined as text, or nothing when that would pass kMaxScriptTextBytes.
std::optional<ScriptValue> JoinText(const ScriptValue& left, const ScriptValue& right) {
    // Lengths are measured in bytes before anything is joined, so a result over the limit is never
    // built. Values that are not text count with their string form.
    const auto length = [](const ScriptValue& value) {
        return value.IsText() ? value.text().size() : value.ToString().size();
    };
    if (length(left) + length(right) > kMaxScriptTextBytes) return std::nullopt;
    std::string joined;
    left.AppendTo(joined);
    right.AppendTo(joined);
    return ScriptValue::Owned(std::move(joined));
}

std::string TooLongText() { return "the text would be longer than " + std::to_string(kMaxScriptTextBytes) + " bytes"; }

// A slot in `byName` is empty until its variable has been assigned in the current run. The vector
// must be as long as the list of interned names before the first assignment.
struct PendingAssignments {
    std::vector<std::optional<std::string>> byName;
    std::vector<std::uint32_t> order;  // names in the order of their first assignment
};
}  // namespace

// The state of one evaluation, passed down the recursion. `pending` is null for a plain
// expression, and `error` is filled by Fail before Eval returns false.
struct CompiledExpression::Context {
    VariableStore& store;
    const PendingAssignments* pending = nullptr;
    std::optional<ExpressionError> error;
};

int CompiledExpression::ColumnOf(std::uint32_t offset) const { return ColumnAt(text_, offset); }

// Returns false in every case, so a failing step can record its error and leave in one statement.
bool CompiledExpression::Fail(Context& context, std::uint32_t offset, std::string problem) const {
    context.error = ExpressionError::At(ColumnOf(offset), std::move(problem));
    return false;
}

namespace {

// Used for messages only. The order must follow the enum, or an error would name the wrong
// operator.
std::string_view OperatorText(std::uint8_t op) {
    // Indexed by CompiledExpression::Op.
    static constexpr std::array<std::string_view, 18> names = {"",   "",   "-", "!",  "+", "-",  "*",  "/",  "%",
                                                               "==", "!=", "<", "<=", ">", ">=", "&&", "||", ""};
    return op < names.size() ? names[op] : "";
}

// Looks at the pending values first, so that a statement sees the results of earlier ones in its
// list. A variable the store does not know reads as empty text, not as an error.
ScriptValue LookUp(const std::vector<std::string>& names, std::uint32_t name, const VariableStore& store,
                   const PendingAssignments* pending) {
    if (pending && name < pending->byName.size() && pending->byName[name])
        return ScriptValue::Borrowed(*pending->byName[name]);
    const auto value = store.FindVariableValue(names[name]);
    return ScriptValue::Borrowed(value ? *value : std::string_view());
}

}  // namespace

// Writes the node's value to `out` and returns true, or returns false with the error already
// recorded; callers then just pass the false on. Operators that may need only one operand return
// from this first switch, and the others go on below it with both operands evaluated.
bool CompiledExpression::Eval(std::uint32_t index, Context& context, ScriptValue& out) const {
    const Node& node = nodes_[index];
    switch (node.op) {
        case Op::Constant: {
            const ScriptValue& constant = constants_[node.left];
            // Text constants are passed on as borrowed text from constants_, so evaluating does
            // not have to make an owned copy of each literal.
            out = constant.IsText() ? ScriptValue::Borrowed(constant.text()) : constant;
            return true;
        }
        case Op::Variable: out = LookUp(names_, node.left, context.store, context.pending); return true;
        case Op::Call: return EvalCall(node, context, out);
        case Op::Negate: {
            ScriptValue operand;
            if (!Eval(node.left, context, operand)) return false;
            const auto number = operand.ReadNumber();
            if (!number) return Fail(context, node.offset, "'-' needs a number, got " + operand.Describe());
            out = ScriptValue::Number(-*number);
            return true;
        }
        case Op::Not: {
            ScriptValue operand;
            if (!Eval(node.left, context, operand)) return false;
            out = ScriptValue::Boolean(!operand.ReadBool());
            return true;
        }
        case Op::And:
        case Op::Or: {
            ScriptValue left;
            if (!Eval(node.left, context, left)) return false;
            // For `or` a true left side settles the result, for `and` a false one. The right side
            // is then not evaluated, so an error or a Random draw in it does not happen: `false
            // and 1 / 0 == 1` is false, not a division error. The result is a boolean, not the
            // operand itself.
            const bool decided = left.ReadBool();
            if (decided == (node.op == Op::Or)) {
                out = ScriptValue::Boolean(decided);
                return true;
            }
            ScriptValue right;
            if (!Eval(node.right, context, right)) return false;
            out = ScriptValue::Boolean(right.ReadBool());
            return true;
        }
        default: break;
    }

    // The left operand is evaluated first and its failure stops the work, which fixes both the
    // order of Random draws and which of two errors is reported.
    ScriptValue left;
    ScriptValue right;
    if (!Eval(node.left, context, left) || !Eval(node.right, context, right)) return false;
    const auto a = left.ReadNumber();
    const auto b = right.ReadNumber();

    // Overflow to infinity and results that are not a number end here as an error, so neither is
    // handed on as a value.
    auto arithmetic = [&](double result) {
        if (!std::isfinite(result)) return Fail(context, node.offset, "number out of range");
        out = ScriptValue::Number(result);
        return true;
    };
    auto opName = [&] { return "'" + std::string(OperatorText(static_cast<std::uint8_t>(node.op))) + "'"; };
    // Names the first operand that is to blame: if the left one has a number, the right one must
    // be the problem.
    auto needNumbers = [&]() {
        return Fail(context, node.offset, opName() + " needs numbers, got " + (a ? right : left).Describe());
    };

    switch (node.op) {
        case Op::Add:
            // Text that ReadNumber accepts is added, not joined. Only a text operand without a
            // number turns `+` into a join, and the other side then joins in its string form even
            // if it is a number.
            if ((left.IsText() && !a) || (right.IsText() && !b)) {
                auto joined = JoinText(left, right);
                if (!joined) return Fail(context, node.offset, TooLongText());
                out = std::move(*joined);
                return true;
            }
            // Such text has been dealt with above, so what fails here is an operand that is
            // neither text nor readable as a number.
            if (!a || !b)
                return Fail(context, node.offset, "'+' needs numbers or text, got " + (a ? right : left).Describe());
            return arithmetic(*a + *b);
        case Op::Subtract:
            if (!a || !b) return needNumbers();
            return arithmetic(*a - *b);
        case Op::Multiply:
            if (!a || !b) return needNumbers();
            return arithmetic(*a * *b);
        case Op::Divide:
        case Op::Remainder:
            if (!a || !b) return needNumbers();
            // Tested first to give a precise message instead of "number out of range"; it also
            // catches negative zero. The remainder takes the sign of the left operand: -7 % 3 is
            // -1.
            if (*b == 0) return Fail(context, node.offset, "division by zero");
            return arithmetic(node.op == Op::Divide ? *a / *b : std::fmod(*a, *b));
        default: break;
    }

    // Comparisons.
    int order = 0;
    // One boolean is enough to compare both sides by their truth value. The order of 1 then only
    // means "different", which is why the ordering operators are refused first.
    if (left.IsBoolean() || right.IsBoolean()) {
        if (node.op != Op::Equal && node.op != Op::NotEqual)
            return Fail(context, node.offset, opName() + " cannot order booleans");
        order = left.ReadBool() == right.ReadBool() ? 0 : 1;
    } else if (a && b) {
        // Both sides have a number, so they compare by value even when one or both are text.
        order = *a < *b ? -1 : (*a > *b ? 1 : 0);
    } else {
        // Text on at least one side: compare the string forms, byte by byte.
        const std::string leftText = left.IsText() ? std::string() : left.ToString();
        const std::string rightText = right.IsText() ? std::string() : right.ToString();
        // For a side that is not text the view points at the local string above, so those strings
        // must live until the comparison is done.
        const std::string_view l = left.IsText() ? left.text() : std::string_view(leftText);
        const std::string_view r = right.IsText() ? right.text() : std::string_view(rightText);
        // Plain byte order, so "Z" sorts before "a".
        const int c = l.compare(r);
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    bool result = false;
    switch (node.op) {
        case Op::Equal: result = order == 0; break;
        case Op::NotEqual: result = order != 0; break;
        case Op::Less: result = order < 0; break;
        case Op::LessEqual: result = order <= 0; break;
        case Op::Greater: result = order > 0; break;
        case Op::GreaterEqual: result = order >= 0; break;
        default: break;
    }
    out = ScriptValue::Boolean(result);
    return true;
}

// Reads the argument block that ParseCall laid out. The name table below must keep the order of
// the function ids, or messages would name the wrong function.
bool CompiledExpression::EvalCall(const Node& node, Context& context, ScriptValue& out) const {
    static constexpr std::array<std::string_view, 8> names = {"Random", "Min",   "Max",  "Abs",
                                                              "Round",  "Floor", "Ceil", "Length"};
    const std::string name(names[static_cast<std::size_t>(node.function)]);
    const std::uint32_t* args = arguments_.data() + node.left;

    // Evaluates argument `i` as a number. On false the error is already recorded, either by the
    // argument itself or here, and the caller only has to return.
    auto number = [&](std::uint32_t i, double& value) {
        ScriptValue arg;
        if (!Eval(args[i], context, arg)) return false;
        const auto read = arg.ReadNumber();
        if (!read) return Fail(context, node.offset, "'" + name + "' needs numbers, got " + arg.Describe());
        value = *read;
        return true;
    };

    switch (node.function) {
        case Function::Length: {
            ScriptValue arg;
            if (!Eval(args[0], context, arg)) return false;
            // An argument that is not text is measured by its string form.
            const std::size_t length = arg.IsText() ? ScriptTextLength(arg.text()) : ScriptTextLength(arg.ToString());
            out = ScriptValue::Number(static_cast<double>(length));
            return true;
        }
        case Function::Random: {
            // Both bounds must be whole and at most 2^53 in size before they are cast to 64-bit
            // integers, so the casts are exact. The tests also refuse infinities and NaN, for
            // which the casts would be undefined. Equal bounds are allowed.
            double low = 0;
            double high = 0;
            if (!number(0, low) || !number(1, high)) return false;
            for (const double bound : {low, high})
                if (std::trunc(bound) != bound || std::fabs(bound) > kMaxExactInteger)
                    return Fail(context, node.offset, "'Random' needs whole numbers, got " + FormatScriptNumber(bound));
            if (low > high)
                return Fail(context, node.offset,
                            "'Random' minimum " + FormatScriptNumber(low) + " is greater than maximum " +
                                FormatScriptNumber(high));
            const auto drawn =
                context.store.RandomInteger(static_cast<std::int64_t>(low), static_cast<std::int64_t>(high));
            out = ScriptValue::Number(static_cast<double>(drawn));
            return true;
        }
        case Function::Min:
        case Function::Max: {
            // The first argument seeds the result, which works because the compiler demands at
            // least two. Each argument is evaluated, so an error in the last one still fails the
            // call.
            double best = 0;
            if (!number(0, best)) return false;
            for (std::uint32_t i = 1; i < node.right; ++i) {
                double value = 0;
                if (!number(i, value)) return false;
                best = node.function == Function::Min ? std::min(best, value) : std::max(best, value);
            }
            out = ScriptValue::Number(best);
            return true;
        }
        case Function::Abs:
        case Function::Round:
        case Function::Floor:
        case Function::Ceil: {
            // The four share one argument and differ only in the last step: for -2.5, Abs gives
            // 2.5, Round -3, Floor -3 and Ceil -2.
            double value = 0;
            if (!number(0, value)) return false;
            switch (node.function) {
                case Function::Abs: value = std::fabs(value); break;
                case Function::Round: value = std::round(value); break;  // halves away from zero
                case Function::Floor: value = std::floor(value); break;
                default: value = std::ceil(value); break;
            }
            out = ScriptValue::Number(value);
            return true;
        }
    }
    // The eight functions return above, so this only covers a value outside the table.
    return Fail(context, node.offset, "unknown function '" + name + "'");
}

// A text result may be borrowed from this object's constants or from the store, so it should be
// used or copied while both are still there and unchanged. Misuse of the object as a whole is
// reported at column 1, since no single character is to blame.
ExpressionResult<ScriptValue> CompiledExpression::EvaluateValue(VariableStore& store) const {
    if (empty()) return ExpressionError::At(1, "empty expression");
    if (IsAssignmentList()) return ExpressionError::At(1, "an assignment list has no value");
    Context context{store, nullptr, std::nullopt};
    ScriptValue value;
    if (!Eval(root_, context, value)) return std::move(*context.error);
    return value;
}

// Adds no failure of its own, because each kind of value has a string form.
ExpressionResult<std::string> CompiledExpression::EvaluateString(VariableStore& store) const {
    const auto value = EvaluateValue(store);
    if (!value) return value.error();
    return value.value().ToString();
}

ExpressionResult<bool> CompiledExpression::EvaluateBool(VariableStore& store) const {
    const auto value = EvaluateValue(store);
    if (!value) return value.error();
    return value.value().ReadBool();
}

// Unlike the string and boolean forms, this can fail after a successful evaluation. The error
// concerns the whole result and is therefore placed at column 1.
ExpressionResult<double> CompiledExpression::EvaluateNumber(VariableStore& store) const {
    const auto value = EvaluateValue(store);
    if (!value) return value.error();
    const auto number = value.value().ReadNumber();
    if (!number) return ExpressionError::At(1, "the result " + value.value().Describe() + " is not a number");
    return *number;
}

// Applies the list completely or not at all. If the store holds 1 for a, `a += 2; b = a` keeps 3
// for a aside, lets b read that 3 and then writes both; an error in the second statement would
// leave a at 1.
std::optional<ExpressionError> CompiledExpression::Execute(VariableStore& store) const {
    if (empty()) return ExpressionError::At(1, "empty assignment list");
    if (!IsAssignmentList()) return ExpressionError::At(1, "not an assignment list");
    PendingAssignments pending;
    // Sized once, before any evaluation: later reads may borrow text from these slots, and growing
    // the vector could move it.
    pending.byName.resize(names_.size());
    Context context{store, &pending, std::nullopt};
    for (const Statement& statement : statements_) {
        ScriptValue value;
        if (!Eval(statement.root, context, value)) return std::move(context.error);
        if (statement.op != AssignOp::Set) {
            // `a += b` is `a = a + b`, with the same joining of text.
            const ScriptValue current = LookUp(names_, statement.name, store, &pending);
            const auto a = current.ReadNumber();
            const auto b = value.ReadNumber();
            const bool adding = statement.op == AssignOp::Add;
            // Must stay in step with the rule for `+` in Eval. `-=` never joins; it fails if
            // either side has no number.
            if (adding && ((current.IsText() && !a) || (value.IsText() && !b))) {
                auto joined = JoinText(current, value);
                if (!joined) return ExpressionError::At(ColumnOf(statement.offset), TooLongText());
                value = std::move(*joined);
            } else if (!a || !b) {
                return ExpressionError::At(
                    ColumnOf(statement.offset),
                    std::string(adding ? "'+='" : "'-='") + " needs numbers, got " + (a ? value : current).Describe());
            } else {
                const double result = adding ? *a + *b : *a - *b;
                if (!std::isfinite(result))
                    return ExpressionError::At(ColumnOf(statement.offset), "number out of range");
                value = ScriptValue::Number(result);
            }
        }
        // Makes a separate string before the slot is overwritten, since `value` may borrow from
        // that very slot, as the second statement of `a = "x"; a = a` does.
        std::string text = value.ToString();
        std::optional<std::string>& slot = pending.byName[statement.name];
        // Recorded on the first assignment only, so a variable assigned twice keeps its place and
        // is written once.
        if (!slot) pending.order.push_back(statement.name);
        slot = std::move(text);
    }
    // The only writes to the store, made after the last point where the list can fail. `a = 1; a =
    // 2` leads to a single write of 2. A name in `order` has a filled slot, so the dereference is
    // valid.
    for (const std::uint32_t name : pending.order) store.SetVariableValue(names_[name], *pending.byName[name]);
    return std::nullopt;
}

// ---- one-call forms ----

ExpressionResult<std::string> Expression::EvaluateString(std::string_view text, VariableStore& store) {
    // The result is a string of its own, so nothing refers to the temporary compiled form after
    // the return.
    const auto compiled = CompiledExpression::Compile(text);
    if (!compiled) return compiled.error();
    return compiled.value().EvaluateString(store);
}

// Compiles afresh on each call; a condition that is tested repeatedly is cheaper to keep as a
// CompiledExpression.
ExpressionResult<bool> Expression::EvaluateBool(std::string_view text, VariableStore& store) {
    const auto compiled = CompiledExpression::Compile(text);
    if (!compiled) return compiled.error();
    return compiled.value().EvaluateBool(store);
}

ExpressionResult<double> Expression::EvaluateNumber(std::string_view text, VariableStore& store) {
    const auto compiled = CompiledExpression::Compile(text);
    if (!compiled) return compiled.error();
    return compiled.value().EvaluateNumber(store);
}

// Text that does not compile is reported before any statement runs, so the store is untouched in
// that case too.
std::optional<ExpressionError> Expression::ExecuteAssignments(std::string_view text, VariableStore& store) {
    const auto compiled = CompiledExpression::CompileAssignments(text);
    if (!compiled) return compiled.error();
    return compiled.value().Execute(store);
}

// Only compiles, so it needs no store and finds syntax errors, unknown functions and wrong
// argument counts. Errors that depend on values are not found.
std::optional<ExpressionError> Expression::Check(std::string_view text) {
    const auto compiled = CompiledExpression::Compile(text);
    if (!compiled) return compiled.error();
    return std::nullopt;
}

// The same limits apply here: `a = 1 / 0` passes this check and fails in Execute.
std::optional<ExpressionError> Expression::CheckAssignments(std::string_view text) {
    const auto compiled = CompiledExpression::CompileAssignments(text);
    if (!compiled) return compiled.error();
    return std::nullopt;
}

}  // namespace engine
