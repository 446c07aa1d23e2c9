#include "frontend/common/ContentLint.h"

#include <filesystem>

#include "app/GameBoot.h"
#include "platform/core/ProcessExit.h"
#include "platform/scene/SceneLoader.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/lint/ScriptLinter.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/ui/Png.h"
#include "text/ManagedTextLint.h"

namespace veyra::frontend {

LintReport LintContent(const std::string& contentPath) {
    LintReport report;
    std::error_code ec;
    if (!std::filesystem::is_directory(contentPath, ec)) {
        report.exitCode = 2;
        report.error = "content folder '" + contentPath + "' does not exist (use --content DIR)";
        return report;
    }

    // A lint reads the content and writes nothing: its folders are listed once.
    const engine::ResourceLoader::ListingScope listings;

    // game.json as the game reads it, so what the game refuses at start lint reports; and the two
    // scripts it names must exist, or the title or a new game has nothing to play.
    const engine::ResourceLoader scripts(contentPath, "scripts", {".txt"});
    if (const auto config = engine::EngineConfiguration::Load(contentPath); !config) {
        report.problems.push_back(config.message());
    } else if (const auto usable = CheckGameConfiguration(*config); !usable) {
        report.problems.push_back(usable.message());
    } else {
        for (const auto& [key, name] : {std::pair<const char*, const std::string&>{"titleScript", config->titleScript},
                                        {"startGameScript", config->startGameScript}})
            if (!name.empty() && !scripts.Exists(name))
                report.problems.push_back(std::string("game.json: /scripts/") + key + " names the script '" + name +
                                          "', which is not in scripts/");
    }

    // The same commands the script player knows, so lint and play never disagree about a line.
    engine::CommandRegistry commands;
    veyra::RegisterGame();
    engine::ScriptPlayer::RegisterAllCommands(commands);
    for (const auto& d : engine::ScriptLinter::Lint(contentPath, commands)) report.problems.push_back(d.ToString());

    // Scene files name engine components, which the boot code registers; do the same here.
    engine::ConfigureScriptEngine();
    {
        // Pictures are checked whole (header, size, every chunk and its CRC) without decoding their
        // pixels, which is nine tenths of the time the check would otherwise take.
        const engine::PictureDecoding before = engine::ContentPictureDecoding();
        engine::SetContentPictureDecoding(engine::PictureDecoding::OnFirstUse);
        engine::SceneLoader scenes(contentPath);
        for (const auto& d : scenes.CheckAllScenes()) report.problems.push_back(d.ToString());
        engine::SetContentPictureDecoding(before);
        engine::ProcessExit::RunIsOver();
    }
    // The interface's words, in every language the content has texts for.
    for (const auto& d : veyra::LintManagedTexts(contentPath)) report.problems.push_back(d.ToString());

    report.scripts = scripts.Locate("").size();
    report.scenes = engine::ResourceLoader(contentPath, "scenes", {".json"}).Locate("").size();
    report.exitCode = report.problems.empty() ? 0 : 1;
    return report;
}

std::string CleanLintSummary(const LintReport& report) {
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "no problems in " + count(report.scripts, "script", "scripts") + " and " +
           count(report.scenes, "scene", "scenes");
}

}  // namespace veyra::frontend
