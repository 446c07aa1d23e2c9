/*
 * Argument lists, without the program's name, go through ParseCommandLine, which returns options
 * and an error text together. An empty error means success, so tests check it before they trust
 * the options.
 */
#include <gtest/gtest.h>

#include "frontend/common/CommandLine.h"

namespace veyra::frontend {
namespace {

TEST(CommandLineTest, GoodArgumentsAreRead) {
    // Mixes both spellings, "--data=d" and a value given as the next argument, with "--window",
    // which takes no value.
    const auto r = ParseCommandLine({"--content",     "c",       "--data=d",
                                     "--platform",    "ios",     "--window",
                                     "--input",       "in.txt",  "--log",
                                     "l.log",         "--seed",  "42",
                                     "--fixed-dt",    "0.02",    "--max-seconds",
                                     "3.5",           "--cloud", "offline",
                                     "--cloud-delay", "2.5",     "--device-language",
                                     "zh-Hans"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.contentPath, "c");
    EXPECT_EQ(o.dataPath, "d");
    EXPECT_EQ(o.platform, "ios");
    EXPECT_EQ(o.frontEnd, FrontEndKind::Window);
    EXPECT_EQ(o.inputPath, "in.txt");
    EXPECT_EQ(o.logPath, "l.log");
    EXPECT_EQ(o.seed, 42u);
    // 0.02 has no exact binary form, so it is compared with a small tolerance; 3.5 and 2.5 are
    // exact.
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
    EXPECT_EQ(o.maxSeconds, 3.5);
    EXPECT_EQ(o.cloud, CloudState::Offline);
    EXPECT_EQ(o.cloudDelaySeconds, 2.5);
    EXPECT_EQ(o.deviceLanguage, "zh-Hans");
}

TEST(CommandLineTest, BadArgumentsGiveOneLineErrors) {
    // The reasons differ: unknown names, values out of range or with trailing text, a missing
    // value, and options the chosen command does not take. "--language ja" is refused here without
    // a command, yet explore accepts it below.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--platform", "windows"},
        {"--seed", "-1"},
        {"--seed", "1x"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "abc"},
        {"--max-seconds", "-2"},
        {"--cloud", "maybe"},
        {"--cloud-delay", "-1"},
        {"--cloud-delay", "soon"},
        {"--device-language", "Klingon"},
        {"--content"},
        {"lint", "--window"},
        {"lint", "--audit"},
        {"--language", "ja"},
        {"explore", "--seed", "2"},
        {"explore", "--window"},
        {"explore", "--language", ""},
    };
    for (const auto& args : cases) {
        const auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLineTest, LintTakesOnlyTheContentFolder) {
    const auto r = ParseCommandLine({"lint", "--content", "x"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.command, "lint");
    EXPECT_EQ(r.options.contentPath, "x");
}

TEST(CommandLineTest, ExploreTakesTheContentALanguageAndTheAudit) {
    const auto r = ParseCommandLine({"explore", "--content", "x", "--language=ja", "--audit"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.command, "explore");
    EXPECT_EQ(r.options.contentPath, "x");
    EXPECT_EQ(r.options.language, "ja");
    EXPECT_TRUE(r.options.audit);
    // The audit also goes with a run from an input file and no command, while lint refuses it.
    EXPECT_TRUE(ParseCommandLine({"--input", "a.txt", "--audit"}).options.audit);
}

}  // namespace
}  // namespace veyra::frontend
