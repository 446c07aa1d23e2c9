/*
 * Checks how a parsed script line becomes a typed command, from the registry's lookup by alias to
 * the reading of each parameter. Everything declares the optional parameter kinds and NeedsEnd a
 * required one, while the two preload classes exist for the preload query. Make parses one line
 * and creates a new command from it, whereas Read fills a command kept in a Workspace and reuses
 * it. Both return null on failure and put the reasons in errors.
 */
#include <gtest/gtest.h>

#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/scripts/ScriptParser.h"

namespace engine {
namespace {

class Everything : public Command {
public:
    // Takes the nameless value of a line, such as "Hi there" in the first test; the other
    // parameters are given by name.
    StringParameter text{this, ""};
    IntegerParameter count{this, "count"};
    // The last argument is the default. Reading the parameter gives 1.5 when the line leaves it
    // out, but HasValue stays false, so a command can tell an omitted value from a given one.
    DecimalParameter time{this, "time", false, 1.5f};
    BooleanParameter lock{this, "lock"};
    DecimalListParameter color{this, "color"};
    StringListParameter names{this, "names"};
    NamedStringParameter target{this, "goto"};
    LocalizableTextParameter summary{this, "summary"};
    Task<> ExecuteAsync(CancellationToken) override { co_return; }
};

class NeedsEnd : public Command {
public:
    // A line without this value yields no command at all, so code that runs the command can count
    // on having it.
    StringParameter end{this, "end", Required};
    Task<> ExecuteAsync(CancellationToken) override { co_return; }
};

class HoldsAPicture : public NeedsEnd {
public:
    Task<> PreloadResourcesAsync() override { co_return; }
};
// Declares nothing itself, so that the preload query is tested on an override that comes from a
// base class.
class InheritsThePreload : public HoldsAPicture {};

class CommandRegistryTest : public ::testing::Test {
protected:
    CommandRegistryTest() {
        // The registry is a member and is filled for each test, so types one test adds cannot
        // clash with those of another.
        registry.Register<Everything>("everything");
        registry.Register<NeedsEnd>("CustomPassEnd");
    }
    std::unique_ptr<Command> Make(const std::string& text) {
        // Clears first so that errors holds only the problems of this line, which lets tests look
        // straight at errors[0].
        errors.clear();
        const auto parsed = ScriptParser::Parse("Prologue", text);
        EXPECT_TRUE(parsed.ok());
        // Uses only the first parsed line, so the text should hold a single command. Bad values
        // still have to parse as script, because they are meant to be turned down here and not by
        // the parser.
        return registry.Create(parsed.script.lines().at(0), "Prologue", errors);
    }
    CommandRegistry registry;
    std::vector<ScriptDiagnostic> errors;
};

TEST_F(CommandRegistryTest, EveryParameterTypeIsRead) {
    auto command = Make(
        "@everything \"Hi there\" count:-3 lock:True color:1,0.5,0,1 names:a,b goto:.Left "
        "summary:\"Go left\" if:\"x > 1\"");
    // The size is checked before errors[0] is read, as a failed creation with no recorded error
    // would otherwise index an empty vector.
    ASSERT_NE(command, nullptr) << (errors.empty() ? "" : errors[0].ToString());
    auto& e = static_cast<Everything&>(*command);
    EXPECT_EQ(*e.text, "Hi there");
    EXPECT_EQ(*e.count, -3);
    EXPECT_TRUE(*e.lock);
    EXPECT_EQ(*e.color, (std::vector<float>{1, 0.5f, 0, 1}));
    EXPECT_EQ(*e.names, (std::vector<std::string>{"a", "b"}));
    // In ".Left" nothing stands before the dot, so the name is empty and the whole label goes to
    // the value.
    EXPECT_EQ(e.target->name, "");
    EXPECT_EQ(e.target->value, "Left");
    EXPECT_EQ(e.summary->sourceText, "Go left");
    // The id is worked out from the script name and the text, so the same pair passed to TextId
    // must give the same result.
    EXPECT_EQ(e.summary->textId, ScriptParser::TextId("Prologue", "Go left"));
    EXPECT_EQ(*e.condition, "x > 1");
    EXPECT_FALSE(e.time.HasValue());
    EXPECT_FLOAT_EQ(*e.time, 1.5f) << "an omitted value keeps its default";
    EXPECT_TRUE(e.count.HasValue());
    EXPECT_EQ(e.alias(), "everything");
    EXPECT_EQ(e.Location(), "Prologue:1 @everything");
}

// A command read line after line is reused: nothing one line gave may be seen on the next.
TEST_F(CommandRegistryTest, AReusedCommandForgetsThePreviousLine) {
    const auto parsed = ScriptParser::Parse("Prologue",
                                            "@everything \"Hi\" count:4 time:3 if:\"x > 1\" goto:Other.Left\n"
                                            "@everything\n"
                                            "@CustomPassEnd end:Done\n"
                                            "@CustomPassEnd\n");
    ASSERT_TRUE(parsed.ok());
    CommandRegistry::Workspace workspace;
    const auto& lines = parsed.script.lines();

    // Read returns a plain pointer to a command that the workspace reuses. Finish with first
    // before the next Read, since that call may overwrite what it points to.
    const auto* first = static_cast<const Everything*>(registry.Read(lines.at(0), "Prologue", errors, workspace));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first->count, 4);
    EXPECT_EQ(first->lineNumber(), 1);

    const auto* second = static_cast<const Everything*>(registry.Read(lines.at(1), "Prologue", errors, workspace));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(second->lineNumber(), 2);
    // Goes through the command's own parameter list, so a value left over from the first line is
    // caught whichever parameter holds it. The checks after it make sure that the values
    // themselves are back to their defaults too.
    for (const CommandParameter* p : second->parameters()) EXPECT_FALSE(p->HasValue()) << p->name();
    EXPECT_EQ(*second->text, "");
    EXPECT_EQ(*second->count, 0);
    EXPECT_FLOAT_EQ(*second->time, 1.5f) << "back to its default";
    EXPECT_EQ(second->target->name, "");
    EXPECT_EQ(*second->condition, "");

    // This line has to succeed with an end value, or the next one would have nothing to carry over
    // and would prove nothing.
    EXPECT_NE(registry.Read(lines.at(2), "Prologue", errors, workspace), nullptr);
    EXPECT_EQ(registry.Read(lines.at(3), "Prologue", errors, workspace), nullptr)
        << "the required value is not carried over";
    ASSERT_EQ(errors.size(), 1u);
    // Diagnostics count lines from 1, so the line at index 3 is reported as 4.
    EXPECT_EQ(errors[0].line, 4);
    EXPECT_EQ(errors[0].message, "@CustomPassEnd: missing required parameter 'end'");
}

TEST_F(CommandRegistryTest, NamedStringForms) {
    // The label is optional so that a missing one differs from an empty one. "Script." ends in a
    // dot with nothing after it and counts as having no label, just like "Script".
    const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
        {"Script.Label", "Script", std::string("Label")},
        {".Label", "", std::string("Label")},
        {"Script", "Script", std::nullopt},
        {"Script.", "Script", std::nullopt},
    };
    for (const auto& [raw, script, label] : cases) {
        auto command = Make(std::string("@everything goto:") + raw);
        ASSERT_NE(command, nullptr) << raw;
        const auto& target = *static_cast<Everything&>(*command).target;
        EXPECT_EQ(target.name, script) << raw;
        EXPECT_EQ(target.value, label) << raw;
    }
}

TEST_F(CommandRegistryTest, ProblemsNameTheCommandAndParameter) {
    // Some entries are whole messages and others only the telling part, because the loop searches
    // for them inside the reported text.
    const std::pair<const char*, const char*> cases[] = {
        {"@nothing", "unknown command 'nothing'"},
        {"@everything colour:1", "@everything: unknown parameter 'colour'"},
        {"@everything count:2.5", "parameter 'count': '2.5' is not a whole number (integer expected)"},
        {"@everything time:fast", "parameter 'time': 'fast' is not a number (decimal expected)"},
        {"@everything lock:yes", "parameter 'lock': 'yes' is not true or false"},
        {"@everything color:1,x", "is not a list of numbers separated by ','"},
        {"@everything goto:.", "is not a script name or 'Script.Label'"},
        {"@CustomPassEnd", "@CustomPassEnd: missing required parameter 'end'"},
        {"@CustomPassEnd G_END1", "@CustomPassEnd: takes no nameless value ('G_END1')"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(Make(text), nullptr) << text;
        ASSERT_FALSE(errors.empty()) << text;
        EXPECT_NE(errors[0].message.find(message), std::string::npos) << text << " -> " << errors[0].message;
        EXPECT_EQ(errors[0].line, 1);
    }
}

TEST_F(CommandRegistryTest, AliasesMatchWithoutCaseAndMustBeUnique) {
    EXPECT_NE(Make("@custompassend end:G_END2"), nullptr);
    EXPECT_TRUE(registry.Has("CUSTOMPASSEND"));
    // This alias differs from the registered "CustomPassEnd" only in case, and since lookup
    // ignores case the two would be the same command. Registering it throws instead of replacing
    // the first.
    EXPECT_THROW(registry.Register<NeedsEnd>("custompassEnd"), std::logic_error);
}

// The player makes a command at load only when it has something to preload; the registry tells
// from the class itself, so a new command cannot forget to say so.
TEST_F(CommandRegistryTest, KnowsWhichCommandsPreload) {
    registry.Register<HoldsAPicture>("holds");
    registry.Register<InheritsThePreload>("inherits");
    // The query takes an alias and needs no command to be made. It is true for an override in the
    // class itself and for an inherited one, and an unknown alias gives false, not an error.
    EXPECT_TRUE(registry.PreloadsResources("holds"));
    EXPECT_TRUE(registry.PreloadsResources("INHERITS"));
    EXPECT_FALSE(registry.PreloadsResources("CustomPassEnd"));
    EXPECT_FALSE(registry.PreloadsResources("nothing"));
}

}  // namespace
}  // namespace engine
