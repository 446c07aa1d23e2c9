/*
 * Checks a store of named text values: reading and writing, resets, saved state, updated listeners
 * and a seeded random source. Names that begin with G_ are globals and the rest are locals, and
 * the two groups are reset, saved and loaded apart. Declarations give initial values as
 * expressions, which are evaluated when the store is built and again on a reset, so a later one
 * can use an earlier one. Failures show as return values and as log lines, many of them compared
 * word for word.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/script/VariableStore.h"

namespace engine {
namespace {

// Declarations as the engine configuration gives them: globals for endings and achievements, a few
// locals of the playthrough, one initial value that depends on an earlier one.
const std::vector<VariableDeclaration> kDeclarations = {
    {"G_END1", "\"False\""}, {"G_Achievement_10", "false"},  {"G_Plays", "0"},
    {"Chapter", "1"},        {"NextChapter", "Chapter + 1"}, {"EraseName", ""},
};

class VariableStoreTest : public ::testing::Test {
protected:
    // Declared before the store, so it already listens while the store evaluates its declarations.
    LogCapture log;
    VariableStore store{kDeclarations};
};

TEST_F(VariableStoreTest, DeclaredVariablesStartWithTheirInitialValues) {
    // The declared text is the expression "False" with its quotes, a string literal; the value is
    // the text between them.
    EXPECT_EQ(store.GetVariableValue("G_END1"), "False");
    // A boolean result is stored as text with a capital, so the expression false gives "False".
    EXPECT_EQ(store.GetVariableValue("G_Achievement_10"), "False");
    // Evaluated after Chapter, which is 1, so 1 + 1 is kept as the text "2".
    EXPECT_EQ(store.GetVariableValue("NextChapter"), "2");
    EXPECT_TRUE(store.VariableExists("EraseName"));
    // An empty initial value still makes the variable exist. That differs from a missing one, for
    // which TryGetVariableValue gives nothing.
    EXPECT_EQ(store.TryGetVariableValue("EraseName"), std::optional<std::string>(""));
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(VariableStoreTest, GetSetExistsDelete) {
    // The plain getter answers "" for a missing variable as it does for an empty one; the two
    // calls below tell them apart.
    EXPECT_EQ(store.GetVariableValue("Missing"), "");
    EXPECT_EQ(store.TryGetVariableValue("Missing"), std::nullopt);
    EXPECT_FALSE(store.VariableExists("Missing"));

    EXPECT_TRUE(store.SetVariableValue("QTEScore", "87.5"));
    EXPECT_EQ(store.GetVariableValue("QTEScore"), "87.5");
    EXPECT_EQ(store.FindVariableValue("QTEScore"), std::optional<std::string_view>("87.5"));
    EXPECT_FALSE(store.VariableExists("qtescore"));  // names are case-sensitive

    EXPECT_TRUE(store.DeleteVariable("QTEScore"));
    EXPECT_FALSE(store.VariableExists("QTEScore"));
    // The second deletion reports that there was nothing to delete.
    EXPECT_FALSE(store.DeleteVariable("QTEScore"));
}

TEST_F(VariableStoreTest, InvalidNamesAreRefused) {
    // A digit in front, a space, a hyphen and characters outside ASCII are refused. "true" and
    // "not" are well formed but refused as whole words, while "Truth" below is accepted.
    for (const char* name : {"", "1abc", "a b", "a-b", "true", "not", "名字"}) {
        EXPECT_FALSE(store.SetVariableValue(name, "x")) << name;
        EXPECT_FALSE(store.VariableExists(name)) << name;
    }
    EXPECT_TRUE(log.ContainsExact("Variable store: cannot set 'a b': not a valid variable name"));
    EXPECT_TRUE(VariableStore::IsValidName("_x1"));
    EXPECT_TRUE(VariableStore::IsValidName("Truth"));
}

TEST_F(VariableStoreTest, LocalResetRestoresDeclaredLocalsAndKeepsGlobals) {
    // One change of each kind comes before the reset: a declared and an undeclared global, a
    // declared and an undeclared local, and a declared local that is deleted.
    store.SetVariableValue("G_END1", "True");
    store.SetVariableValue("G_Undeclared", "kept");
    store.SetVariableValue("Chapter", "4");
    store.SetVariableValue("Scratch", "gone");
    store.DeleteVariable("EraseName");

    store.ResetLocalVariables();

    EXPECT_EQ(store.GetVariableValue("G_END1"), "True");
    EXPECT_EQ(store.GetVariableValue("G_Undeclared"), "kept");
    EXPECT_EQ(store.GetVariableValue("Chapter"), "1");
    // Worked out from the Chapter just reset to 1. Had the old value 4 still been there, this
    // would be 5.
    EXPECT_EQ(store.GetVariableValue("NextChapter"), "2");
    EXPECT_TRUE(store.VariableExists("EraseName"));
    EXPECT_FALSE(store.VariableExists("Scratch"));
}

TEST_F(VariableStoreTest, GlobalResetLeavesLocalsAlone) {
    store.SetVariableValue("G_END1", "True");
    store.SetVariableValue("G_Undeclared", "x");
    store.SetVariableValue("Chapter", "4");
    store.SetVariableValue("Scratch", "kept");

    store.ResetGlobalVariables();

    EXPECT_EQ(store.GetVariableValue("G_END1"), "False");
    // An undeclared global has no initial value to return to, so the reset removes it.
    EXPECT_FALSE(store.VariableExists("G_Undeclared"));
    EXPECT_EQ(store.GetVariableValue("Chapter"), "4");
    EXPECT_EQ(store.GetVariableValue("Scratch"), "kept");
}

TEST_F(VariableStoreTest, DeclaringKeepsAValueAlreadyThere) {
    // The value is there before its declaration, so Declare must leave it alone; the initial value
    // counts from the next reset.
    store.SetVariableValue("G_Loaded", "True");
    EXPECT_TRUE(store.Declare("G_Loaded", "\"False\""));
    EXPECT_EQ(store.GetVariableValue("G_Loaded"), "True");
    store.ResetGlobalVariables();
    EXPECT_EQ(store.GetVariableValue("G_Loaded"), "False");

    EXPECT_TRUE(store.Declare("Chapter", "10"));  // a second declaration replaces the first
    store.ResetLocalVariables();
    EXPECT_EQ(store.GetVariableValue("Chapter"), "10");
    // The new Chapter is still evaluated before NextChapter, so 10 + 1 gives 11.
    EXPECT_EQ(store.GetVariableValue("NextChapter"), "11");
}

TEST_F(VariableStoreTest, BadDeclarationsAreRejectedAndLogged) {
    EXPECT_FALSE(store.Declare("Broken", "1 +"));
    EXPECT_FALSE(store.IsDeclared("Broken"));
    EXPECT_FALSE(store.VariableExists("Broken"));
    // Columns count from 1: "1 +" has three characters, so its end is reported at column 4.
    EXPECT_TRUE(log.ContainsExact(
        "Variable store: cannot declare 'Broken': initial value \"1 +\": unexpected end of expression at column 4"));
    EXPECT_FALSE(store.Declare("bad name", "1"));
    EXPECT_TRUE(log.ContainsExact("Variable store: cannot declare 'bad name': not a valid variable name"));
}

TEST_F(VariableStoreTest, InitialValueThatFailsOnResetStartsEmpty) {
    // Accepted, because Chapter holds 1 at this moment and 1 - 1 can be worked out.
    ASSERT_TRUE(store.Declare("Previous", "Chapter - 1"));
    // Declaring again does not touch the current value, so the clash between text and '-' appears
    // only at the reset.
    store.Declare("Chapter", "\"one\"");
    store.ResetLocalVariables();
    EXPECT_EQ(store.GetVariableValue("Previous"), "");
    // Column 9 is where the '-' stands in "Chapter - 1". The failure leaves the variable existing
    // but empty and does not stop the reset.
    EXPECT_TRUE(
        log.ContainsExact("Variable store: the initial value of 'Previous' failed ('-' needs numbers, got "
                          "\"one\" at column 9); it starts empty"));
}

TEST_F(VariableStoreTest, SaveAndLoadRoundTrip) {
    store.SetVariableValue("G_END1", "True");
    // A value that reads like a variable name must come back as that text and not be evaluated.
    store.SetVariableValue("G_CurrentEnd", "G_END1");
    store.SetVariableValue("Chapter", "3");
    // Quotes and characters outside ASCII have to survive the JSON text.
    store.SetVariableValue("Line", "她说：\"走吧\"");
    const nlohmann::json globals = store.SaveGlobalState();
    const nlohmann::json locals = store.SaveLocalState();
    // Each name must be in the state of its own group; a variable saved on the wrong side would be
    // skipped on loading.
    for (const auto& [name, value] : globals.items()) EXPECT_TRUE(VariableStore::IsGlobalName(name)) << name;
    for (const auto& [name, value] : locals.items()) EXPECT_FALSE(VariableStore::IsGlobalName(name)) << name;

    VariableStore loaded{kDeclarations};
    // In neither saved state, so it must be gone afterwards: loading replaces the locals instead
    // of adding to them.
    loaded.SetVariableValue("Stale", "from another playthrough");
    // Goes through text and back, as a state written to a file would.
    EXPECT_TRUE(loaded.LoadGlobalState(nlohmann::json::parse(globals.dump())));
    EXPECT_TRUE(loaded.LoadLocalState(nlohmann::json::parse(locals.dump())));

    EXPECT_EQ(loaded.SaveGlobalState(), globals);
    EXPECT_EQ(loaded.SaveLocalState(), locals);
    EXPECT_EQ(loaded.GetVariableValue("Line"), "她说：\"走吧\"");
    EXPECT_FALSE(loaded.VariableExists("Stale"));
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
}

TEST_F(VariableStoreTest, DamagedStateMembersAreSkippedWithAWarning) {
    const auto state = nlohmann::json::parse(R"({
        "G_END1": "True", "G_Count": 5, "G_Flag": true, "G_List": ["a"], "Chapter": "9",
        "bad name": "x", "G_Fine": ""
    })");
    EXPECT_TRUE(store.LoadGlobalState(state));
    EXPECT_EQ(store.GetVariableValue("G_END1"), "True");
    EXPECT_EQ(store.TryGetVariableValue("G_Fine"), std::optional<std::string>(""));
    // Numbers and booleans are skipped, not turned into text.
    EXPECT_FALSE(store.VariableExists("G_Count"));
    EXPECT_FALSE(store.VariableExists("G_Flag"));
    EXPECT_EQ(store.GetVariableValue("Chapter"), "1");
    // The warnings follow the order of the JSON object, which nlohmann::json sorts by key.
    // Capitals sort before small letters, so 'Chapter' comes first and 'bad name' last.
    const std::vector<std::string> expected = {
        "Variable store: skipped global state member 'Chapter': not a global variable",
        "Variable store: skipped global state member 'G_Count': the value is not a string",
        "Variable store: skipped global state member 'G_Flag': the value is not a string",
        "Variable store: skipped global state member 'G_List': the value is not a string",
        "Variable store: skipped global state member 'bad name': not a valid variable name",
    };
    EXPECT_EQ(log.Messages(LogLevel::Warning), expected);

    log.Clear();
    // The same rule the other way round: a local state cannot change a global, so G_END1 stays
    // "True" while Chapter loads.
    EXPECT_TRUE(store.LoadLocalState(nlohmann::json::parse(R"({"G_END1": "False", "Chapter": "7"})")));
    EXPECT_EQ(store.GetVariableValue("G_END1"), "True");
    EXPECT_EQ(store.GetVariableValue("Chapter"), "7");
    EXPECT_TRUE(log.ContainsExact("Variable store: skipped local state member 'G_END1': not a local variable"));
}

TEST_F(VariableStoreTest, StateThatIsNotAnObjectChangesNothing) {
    // A value other than the initial "False", so that a load which reset the globals before
    // refusing would be noticed.
    store.SetVariableValue("G_END1", "True");
    for (const char* text : {"null", "[]", "\"G_END1\"", "3"}) {
        log.Clear();
        EXPECT_FALSE(store.LoadGlobalState(nlohmann::json::parse(text))) << text;
        EXPECT_TRUE(log.ContainsExact("Variable store: the global state is not an object; nothing loaded")) << text;
    }
    EXPECT_EQ(store.GetVariableValue("G_END1"), "True");
}

TEST_F(VariableStoreTest, NamesFromDamagedStateAreLoggedOnOneLine) {
    nlohmann::json state = nlohmann::json::object();
    // Written out as it stands, the line break would start a second log line made of text from the
    // saved state; it is logged as '?'.
    state["G_\nforged line"] = "x";
    store.LoadGlobalState(state);
    EXPECT_TRUE(
        log.ContainsExact("Variable store: skipped global state member 'G_?forged line': not a valid variable name"));
}

// ---- notifications ----

struct Recorder {
    std::vector<std::string> seen;
    // The listener points back to this recorder, which must outlive the calls the store makes to
    // it. The views are copied into a string at once, and the tag tells several listeners apart,
    // as in "old:A=x".
    VariableStore::UpdatedListener Listener(std::string tag = "") {
        return [this, tag](std::string_view name, std::string_view value) {
            seen.push_back(tag + std::string(name) + "=" + std::string(value));
        };
    }
};

TEST_F(VariableStoreTest, ListenersHearSetsDeletesAndResets) {
    Recorder recorder;
    const auto id = store.AddUpdatedListener(recorder.Listener());
    store.SetVariableValue("EraseName", "True");
    store.SetVariableValue("EraseName", "True");  // writing the same value is still an update
    store.DeleteVariable("EraseName");
    store.SetVariableValue("Scratch", "1");
    store.SetVariableValue("Chapter", "5");
    store.ResetLocalVariables();
    // A deletion is heard as an empty value. The reset first reports the undeclared Scratch as
    // gone, then the declared locals in the order of their declarations, including the EraseName
    // deleted earlier, which exists again with its empty initial value.
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"EraseName=True", "EraseName=True", "EraseName=", "Scratch=1", "Chapter=5",
                                        "Scratch=", "Chapter=1", "NextChapter=2", "EraseName="}));
    store.RemoveUpdatedListener(id);
    store.SetVariableValue("Chapter", "6");
    EXPECT_EQ(recorder.seen.size(), 9U);
}

TEST_F(VariableStoreTest, ListenerMayRemoveItselfDuringTheCall) {
    Recorder recorder;
    // Declared first because the listener reads it through a reference when it runs, after the id
    // has been stored.
    VariableStore::ListenerId self = 0;
    self = store.AddUpdatedListener([&](std::string_view name, std::string_view) {
        recorder.seen.push_back("once:" + std::string(name));
        // The listener after this one must still hear "A", although the list gets shorter in the
        // middle of the call.
        store.RemoveUpdatedListener(self);
    });
    (void)store.AddUpdatedListener(recorder.Listener("after:"));
    store.SetVariableValue("A", "1");
    store.SetVariableValue("B", "2");
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"once:A", "after:A=1", "after:B=2"}));
}

TEST_F(VariableStoreTest, ListenersAddedOrChangingVariablesDuringTheCall) {
    Recorder recorder;
    bool added = false;
    (void)store.AddUpdatedListener([&](std::string_view name, std::string_view value) {
        // The nested set below runs this callback again; the flag keeps it from adding the
        // listeners twice.
        if (!added) {
            added = true;
            // Many additions force the list to grow while this very callback is running.
            for (int i = 0; i < 64; ++i) (void)store.AddUpdatedListener([](std::string_view, std::string_view) {});
            (void)store.AddUpdatedListener(recorder.Listener("new:"));
        }
        // Reacts only to the short value, so the nested set does not start another. The 200 extra
        // characters make the stored text outgrow its place, so a view into the old value would
        // not survive the change.
        if (name == "A" && value == "x") store.SetVariableValue("A", "x" + std::string(200, '!'));
    });
    (void)store.AddUpdatedListener(recorder.Listener("old:"));
    store.SetVariableValue("A", "x");
    // The nested set is heard first, by everyone listening by then; the rest of the outer call still
    // passes the value that call set, not the one that replaced it. Listeners added during a call
    // are first called by the next one.
    const std::string longer = "x" + std::string(200, '!');
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"old:A=" + longer, "new:A=" + longer, "old:A=x"}));
    EXPECT_EQ(store.GetVariableValue("A"), longer);
}

TEST_F(VariableStoreTest, FailingListenerIsLoggedAndOthersStillHear) {
    Recorder recorder;
    (void)store.AddUpdatedListener([](std::string_view, std::string_view) { throw std::runtime_error("boom"); });
    (void)store.AddUpdatedListener(recorder.Listener());
    // The exception of a listener does not reach the caller, and the value counts as set.
    EXPECT_TRUE(store.SetVariableValue("A", "1"));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"A=1"}));
    EXPECT_TRUE(log.ContainsExact("Variable store: an updated listener failed for 'A': boom"));
}

TEST_F(VariableStoreTest, SeededRandomIsRepeatableAndInclusive) {
    store.SeedRandom(7);
    std::vector<std::int64_t> first;
    // Two hundred draws from just -1, 0 and 1 are enough to meet both ends, and the fixed seed
    // makes every run of the test draw the same values.
    for (int i = 0; i < 200; ++i) first.push_back(store.RandomInteger(-1, 1));
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), -1);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 1);
    store.SeedRandom(7);
    // Seeding again with the same number must replay the sequence from its start.
    for (const auto value : first) EXPECT_EQ(store.RandomInteger(-1, 1), value);
}

}  // namespace
}  // namespace engine
