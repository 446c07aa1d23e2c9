#include "frontend/common/ContentLint.h"

#include "app/GameBoot.h"

#include <filesystem>

#include "platform/core/ProcessExit.h"
#include "platform/scene/SceneLoader.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineServices.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/lint/ScriptLinter.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/ui/Png.h"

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

    // game.json is read by the very code the game starts with, so lint passes only what boots.
    if (const auto config = engine::EngineConfiguration::Load(contentPath); !config)
        report.problems.push_back(config.message());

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

    report.scripts = engine::ResourceLoader(contentPath, "scripts", {".txt"}).Locate("").size();
    report.scenes = engine::ResourceLoader(contentPath, "scenes", {".json"}).Locate("").size();
    report.exitCode = report.problems.empty() ? 0 : 1;
    return report;
}

std::string CleanLintSummary(const LintReport& report) {
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "no problems in " + count(report.scripts, "script", "scripts") + " and " + count(report.scenes, "scene", "scenes");
}

}  // namespace veyra::frontend
