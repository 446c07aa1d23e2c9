/*
 * Implements the "veyra tools" command: a table of tools, one parser shared by all of them, and
 * the functions that do the work. RunTools() finds the tool by name, collects its options into a
 * multimap, checks the content folder and then calls the tool's function with both. The functions
 * report through the engine's log, which RunTools() routes to the caller's streams while the tool
 * runs. Their return value becomes the command's status.
 */
#include "frontend/common/ToolsCommand.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "frontend/common/OutputTarget.h"
#include "platform/core/FileIO.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "text/tools/AutoAddManagedText.h"
#include "text/tools/AutoChar.h"
#include "text/tools/TxtMerger.h"

namespace veyra::frontend {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A run that finds nothing to change is also done. Bad arguments covers refused output targets and
// a missing content folder as well as malformed options; failed means the arguments were accepted
// but the work could not be completed.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

struct Tool {
    std::string name;
    std::string summary;
    std::string usage;
    // option -> takes a value
    std::map<std::string, bool, std::less<>> options;
    // Receives the options exactly as typed, repeats included. Defaults and value checks are the
    // function's own job, as the parser checks only that names are known and values present.
    std::function<int(const std::multimap<std::string, std::string>& given, const fs::path& content)> run;
};

fs::path Resolve(const fs::path& content, const std::string& path) {
    const fs::path p(path);
    return p.is_absolute() ? p : content / p;
}

// A tool writes into the content folder (that is its job) or beside it, never over the game's own
// files, and makes missing folders only inside the content folder. A refusal is a bad argument.
bool MayWrite(const std::string& option, const fs::path& target, const fs::path& content) {
    // The data folder is left unset, so the save-file check does not apply here. Content files are
    // still protected, and missing folders can be made below the content folder.
    const std::string refused = PrepareOutputTarget(target, {.content = content, .foldersMayBeMadeIn = {content}});
    if (refused.empty()) return true;
    engine::Log::Error(option + ": " + refused);
    return false;
}

// A multimap keeps equal keys in the order they were inserted, so with "--out a --out b" the
// result is "b". An option given as "--out=" counts as given and yields an empty string, not the
// fallback.
std::string Last(const std::multimap<std::string, std::string>& given, const std::string& name, std::string fallback) {
    const auto [first, last] = given.equal_range(name);
    return first == last ? fallback : std::prev(last)->second;
}

// --- add-preview-texts -------------------------------------------------------------------------

Json* FindHolder(Json& scene, const std::string& path, std::string& error) {
    // find() on a JSON value that is not an object returns end(), so looking up before the
    // is_object() test is harmless.
    const auto objects = scene.find("objects");
    if (!scene.is_object() || objects == scene.end() || !objects->is_array() || objects->empty()) {
        error = "has no \"objects\" list with an object in it";
        return nullptr;
    }
    // Without a path the first object is the holder. When it is not an object, the error is set
    // and null is returned, as for the other failures.
    if (path.empty()) {
        if (!objects->front().is_object()) error = "/objects/0 is not an object";
        return objects->front().is_object() ? &objects->front() : nullptr;
    }
    // Walks down one name at a time: for "Panel/Samples", list is first the top-level objects and
    // then the children of Panel. The first object with a matching name wins, so a later sibling
    // of the same name cannot be reached.
    Json* list = &*objects;
    Json* found = nullptr;
    std::stringstream names(path);
    std::string name;
    while (std::getline(names, name, '/')) {
        // Leading, doubled and trailing slashes give empty names, which are skipped:
        // "/Panel//Samples" means the same as "Panel/Samples".
        if (name.empty()) continue;
        found = nullptr;
        if (list && list->is_array())
            for (Json& object : *list)
                if (object.is_object() && object.value("name", "") == name) {
                    found = &object;
                    break;
                }
        // The error names the whole path, not the part that failed to match.
        if (!found) {
            error = "has no object '" + path + "'";
            return nullptr;
        }
        // An object without children leaves list null, so any further name in the path ends in the
        // "has no object" error.
        const auto children = found->find("children");
        list = children != found->end() ? &*children : nullptr;
    }
    // Reached with nothing found when the path holds only slashes, since the loop then never
    // looked for a name.
    if (!found) error = "has no object '" + path + "'";
    return found;
}

// Edits one scene file in place: the scene is read, changed in memory below the holder object and
// written back only if something changed. Every failure before the write leaves the file as it
// was.
int AddPreviewTexts(const std::multimap<std::string, std::string>& given, const fs::path& content) {
    const std::string sceneName = Last(given, "--scene", "scenes/Panels/PreviewTexts.json");
    const fs::path file = Resolve(content, sceneName);
    AutoAddManagedText tool;
    const std::string count = Last(given, "--character-count", "14");
    // Parsing must consume the whole text: "12x" stops at the x and is refused, as are "" and
    // "+5".
    const auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), tool.characterTextCount);
    if (ec != std::errc() || ptr != count.data() + count.size() || tool.characterTextCount < 0 ||
        tool.characterTextCount > 999) {
        engine::Log::Error("--character-count must be a whole number from 0 to 999, not '" + count + "'");
        return kBadArguments;
    }
    const auto text = engine::FileIO::Read(file);
    if (!text) {
        engine::Log::Error(sceneName + ": cannot be read (is it a scene file under the content folder?)");
        return kFailed;
    }
    Json scene;
    // Parsed keeping its keys in order, as the file is written back; with the game's limits.
    if (const std::string tooDeep = engine::JsonDepthProblem(*text); !tooDeep.empty()) {
        // The depth is checked on the raw text, before the parser builds anything from it.
        engine::Log::Error(sceneName + ": not valid JSON: " + tooDeep);
        return kFailed;
    }
    try {
        scene = Json::parse(*text);
    } catch (const Json::exception& e) {  // the library's only way to say why
        engine::Log::Error(sceneName + ": not valid JSON: " + engine::JsonReader::ErrorText(e));
        return kFailed;
    }
    std::string error;
    // The holder points into scene, so the tool's edits through it are what scene.dump() later
    // writes. Scene must not be reassigned or restructured above the holder while the pointer is
    // in use.
    Json* holder = FindHolder(scene, Last(given, "--object", ""), error);
    if (!holder) {
        engine::Log::Error(sceneName + ": " + error);
        return kFailed;
    }
    // This copy must be taken before the first edit. Comparing the contents, rather than adding up
    // the counts, also catches changes that no count reports, such as those of FindEmpty(), whose
    // result is dropped.
    const Json before = *holder;
    const int players = tool.InitPlayer(*holder);
    const int characters = tool.InitCharacter(*holder);
    const int renamed = tool.SetCharacter(*holder);
    (void)tool.FindEmpty(*holder);
    if (*holder == before) {
        engine::Log::Info(sceneName + ": every sample text is in place; nothing changed");
        return kDone;
    }
    // The whole scene is written again with two-space indentation and a final newline, so the
    // layout of a hand-formatted file changes even where its values do not.
    if (const auto written = engine::FileIO::WriteAtomic(file, scene.dump(2) + "\n"); !written) {
        engine::Log::Error(sceneName + ": " + written.message());
        return kFailed;
    }
    engine::Log::Info(sceneName + ": added " + std::to_string(players) + " player and " + std::to_string(characters) +
                      " character samples, renamed " + std::to_string(renamed));
    return kDone;
}

// --- charset -------------------------------------------------------------------------------------

int Charset(const std::multimap<std::string, std::string>& given, const fs::path& content) {
    AutoChar tool;
    tool.relativePath = Resolve(content, Last(given, "--out", "Fonts/CharacterSet.txt")).string();
    // Checked before the content is scanned, so a bad target is reported without doing that work.
    // The check may already have made the target's folder, which then stays even if a later step
    // fails.
    if (!MayWrite("--out", tool.relativePath, content)) return kBadArguments;
    auto characters = AutoChar::CollectContentCharacters(content);
    if (!characters) {
        engine::Log::Error(characters.message());
        return kFailed;
    }
    if (auto written = tool.GenarateChars(*characters); !written) {
        engine::Log::Error(written.message());
        return kFailed;
    }
    return kDone;
}

// --- merge-texts ---------------------------------------------------------------------------------

int MergeTexts(const std::multimap<std::string, std::string>& given, const fs::path& content) {
    TxtMerger tool;
    const auto [first, last] = given.equal_range("--source");
    // Unlike the options read through Last(), every --source counts, in the order given. Without
    // any, the list stays empty and MergeTxtFiles() is still called.
    for (auto it = first; it != last; ++it) tool.sourceFolderPaths.push_back(Resolve(content, it->second).string());
    tool.targetFilePath = Resolve(content, Last(given, "--target", "Merged.txt")).string();
    if (!MayWrite("--target", tool.targetFilePath, content)) return kBadArguments;
    return tool.MergeTxtFiles() ? kDone : kFailed;
}

// Built on the first call and kept for the life of the process, so RunTools() can hold an iterator
// into it. To add a tool, add an entry here: its options map must list each option its function
// reads, or the parser rejects it, and must include --content, which RunTools() reads for every
// tool.
const std::vector<Tool>& Tools() {
    static const std::vector<Tool> tools{
        {"add-preview-texts",
         "the settings preview's sample-text providers in a scene file",
         "usage: veyra tools add-preview-texts [--content DIR] [--scene FILE] [--object PATH] [--character-count N]\n"
         "\n"
         "Adds a ManagedTextProvider object (category \"Script\") for every preview sample key under the\n"
         "holder object: G_END1_PlayerText1 … G_END3_PlayerText14 and CharacterText1 … N, renames every\n"
         "provider whose name begins \"CharacterText\" to \"G_END1_CharacterText…\", and names every provider\n"
         "without a category (\"NAME is Empty!!\"). Keys already present are left alone, so a second run\n"
         "changes nothing.\n"
         "\n"
         "  --content DIR          the content folder (default: ./content); other paths are relative to it\n"
         "  --scene FILE           the scene file (default: scenes/Panels/PreviewTexts.json)\n"
         "  --object PATH          the holder object, names from the file's top level, \"/\"-separated\n"
         "                         (default: the file's first object)\n"
         "  --character-count N    how many character samples (default: 14)\n",
         {{"--content", true}, {"--scene", true}, {"--object", true}, {"--character-count", true}},
         AddPreviewTexts},
        {"charset",
         "the character set a font for the game's texts must contain",
         "usage: veyra tools charset [--content DIR] [--out FILE]\n"
         "\n"
         "Writes five lines of fixed ranges (U+0020–U+007F, U+4E00–U+9FFF, U+3400–U+4DBF, U+20000–U+2A6DF,\n"
         "U+3000–U+303F) and a sixth with every other character the content's texts use, in UTF-8.\n"
         "\n"
         "  --content DIR          the content folder (default: ./content); other paths are relative to it\n"
         "  --out FILE             the character-set file (default: Fonts/CharacterSet.txt)\n",
         {{"--content", true}, {"--out", true}},
         Charset},
        {"merge-texts",
         "every .txt file below some folders, concatenated into one file",
         "usage: veyra tools merge-texts [--content DIR] --source DIR [--source DIR ...] [--target FILE]\n"
         "\n"
         "Concatenates every .txt file below the source folders (in the order given, files in path order),\n"
         "each followed by \"--- End of NAME ---\". The target is never merged into itself and is replaced\n"
         "only once the new file is complete.\n"
         "\n"
         "  --content DIR          the content folder (default: ./content); other paths are relative to it\n"
         "  --source DIR           a folder to merge (repeatable; a missing one is skipped with a warning)\n"
         "  --target FILE          the merged file (default: Merged.txt)\n",
         {{"--content", true}, {"--source", true}, {"--target", true}},
         MergeTexts},
    };
    return tools;
}

}  // namespace

std::string ToolsUsageText() {
    std::string text = "usage: veyra tools NAME [options]      (veyra tools NAME --help for its options)\n\n";
    // Summaries line up in one column: "add-preview-texts" has 17 characters and gets 3 spaces. A
    // name may have at most 20, because the subtraction is unsigned and would wrap to a huge
    // count.
    for (const Tool& tool : Tools())
        text += "  " + tool.name + std::string(20 - tool.name.size(), ' ') + tool.summary + "\n";
    return text;
}

// Asking for help prints to out and succeeds; giving no tool name prints the same text to err as a
// bad argument.
int RunTools(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(ToolsUsageText().c_str(), args.empty() ? err : out);
        return args.empty() ? kBadArguments : kDone;
    }
    const auto tool = std::find_if(Tools().begin(), Tools().end(), [&](const Tool& t) { return t.name == args[0]; });
    if (tool == Tools().end()) {
        std::fprintf(err, "veyra tools: unknown tool '%s'\n\n%s", args[0].c_str(), ToolsUsageText().c_str());
        return kBadArguments;
    }

    std::multimap<std::string, std::string> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help ends the run as soon as it is reached, before the content folder is checked. An
        // unknown option in front of it is still reported first.
        if (arg == "--help" || arg == "-h") {
            std::fputs(tool->usage.c_str(), out);
            return kDone;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first "=", so "--out=a=b" gives the name --out and the value "a=b".
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const auto option = tool->options.find(name);
        if (option == tool->options.end()) {
            std::fprintf(err, "veyra tools %s: unknown option '%s' (see veyra tools %s --help)\n", tool->name.c_str(),
                         arg.c_str(), tool->name.c_str());
            return kBadArguments;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                std::fprintf(err, "veyra tools %s: %s needs a value\n", tool->name.c_str(), name.c_str());
                return kBadArguments;
            }
            // The next argument is taken whatever it looks like, so "--out --help" sets the value
            // to "--help" and shows no help.
            value = args[++i];
        }
        given.emplace(name, *value);
    }

    // A relative content folder is looked up from the working directory, whereas the tools' other
    // relative paths start at the content folder.
    const fs::path content = Last(given, "--content", "content");
    std::error_code ec;
    if (!fs::is_directory(content, ec)) {
        std::fprintf(err, "veyra tools %s: content folder '%s' does not exist (use --content DIR)\n",
                     tool->name.c_str(), content.string().c_str());
        return kBadArguments;
    }

    // Warnings and worse go to err and the rest to out, as bare messages without time or level.
    // The sink refers to this function's own parameters, so it must be removed before returning.
    const auto sink = engine::Log::AddSink([&](const engine::LogLine& line) {
        std::FILE* to = line.level >= engine::LogLevel::Warning ? err : out;
        std::fprintf(to, "%s\n", line.message.c_str());
    });
    const int status = tool->run(given, content);
    engine::Log::RemoveSink(sink);
    return status;
}

}  // namespace veyra::frontend
