/*
 * Turns a subtitle JSON file into a checked, sorted list of timed lines and puts the line due on a
 * label while the matching animation clip plays. Load finds and reads the file and Parse validates
 * it; Awake hands the result to SetClip, which registers it as an animation clip. From then on
 * Update asks LineAt for the current line and Show changes the label only when that line differs
 * from the last one.
 */
#include "platform/script/ui/SubtitleAnimation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/TextManager.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

bool IsSeconds(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0;
}

}  // namespace

// Stops at the first fault and returns it as a message. Each line is checked on its own first; the
// checks between lines need the sorted order and come after.
Expected<SubtitleClip> SubtitleClip::Parse(std::string_view text, const std::string& name, const std::string& label) {
    const auto json = JsonReader::ParseOrDiscarded(text);
    if (!json.is_object()) return Fail(label + ": not a JSON object");
    SubtitleClip clip;
    clip.name = name;
    const auto length = json.find("length");
    if (length == json.end() || !IsSeconds(*length))
        return Fail(label + ": /length must be a number of seconds, 0 or more");
    clip.length = length->get<double>();
    const auto lines = json.find("lines");
    if (lines == json.end() || !lines->is_array()) return Fail(label + ": /lines must be a list of lines");
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const auto& line = (*lines)[i];
        const std::string where = label + ": /lines/" + std::to_string(i);
        if (!line.is_object()) return Fail(where + " must be an object");
        const auto start = line.find("start");
        const auto end = line.find("end");
        const auto key = line.find("text");
        if (start == line.end() || !IsSeconds(*start))
            return Fail(where + "/start must be a number of seconds, 0 or more");
        // A line of zero length is refused too, as its half-open span would never contain any
        // time.
        if (end == line.end() || !IsSeconds(*end) || end->get<double>() <= start->get<double>())
            return Fail(where + "/end must be a number of seconds after the start");
        if (key == line.end() || !key->is_string() || key->get<std::string>().empty())
            return Fail(where + "/text must be a key of the Subtitles texts");
        clip.lines.push_back({start->get<double>(), end->get<double>(), key->get<std::string>()});
    }
    std::stable_sort(clip.lines.begin(), clip.lines.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    // Once sorted, comparing neighbours is enough to find any overlap. Touching lines pass: 0.5 to
    // 2.5 followed by 2.5 to 4 is fine, while a second start of 2.4 fails.
    for (std::size_t i = 1; i < clip.lines.size(); ++i)
        if (clip.lines[i].start < clip.lines[i - 1].end)
            return Fail(label + ": the line '" + clip.lines[i].textKey + "' starts before '" +
                        clip.lines[i - 1].textKey + "' ends");
    // Without overlaps the last line also has the latest end, so it alone is checked. The small
    // margin absorbs floating-point rounding.
    if (!clip.lines.empty() && clip.lines.back().end > clip.length + 1e-9)
        return Fail(label + ": the line '" + clip.lines.back().textKey + "' ends after the clip's length");
    return clip;
}

Expected<SubtitleClip> SubtitleClip::Load(const std::string& contentPath, const std::string& name) {
    const ResourceLoader loader(contentPath, "subtitles", {".json"});
    const auto file = loader.Resolve(name);
    if (!file) return Fail("Subtitles '" + name + "': " + file.message());
    const auto text = FileIO::Read(*file);
    if (!text) return Fail("Subtitles '" + name + "': " + file->string() + " cannot be read");
    return Parse(*text, name, "subtitles/" + name + ".json");
}

const SubtitleLine* SubtitleClip::LineAt(double time) const {
    const auto it =
        std::upper_bound(lines.begin(), lines.end(), time, [](double t, const SubtitleLine& l) { return t < l.start; });
    if (it == lines.begin()) return nullptr;
    const SubtitleLine& line = *std::prev(it);
    return time < line.end ? &line : nullptr;
}

void SubtitleAnimation::SetClip(SubtitleClip subtitleClip) {
    // shown_ points into clip_.lines, so it has to be dropped before the assignment replaces that
    // list.
    Show(nullptr);
    clip_ = std::move(subtitleClip);
    if (clip_.name.empty()) clip_.name = "Subtitles";
    AddClip(clip_.name, static_cast<float>(clip_.length));
    this->clip = clip_.name;
}

void SubtitleAnimation::Awake() {
    if (subtitles.empty()) return;
    auto loaded = SubtitleClip::Load(world().application().contentPath(), subtitles);
    if (!loaded) {
        Log::Error(loaded.message());
        return;
    }
    SetClip(std::move(loaded).value());
}

void SubtitleAnimation::Update() {
    // The base class advances the clip first, so the time and playing state read below are this
    // frame's.
    Animation::Update();
    if (!isPlaying() || currentClip() != clip_.name) {
        Show(nullptr);
        return;
    }
    Show(clip_.LineAt(time()));
}

void SubtitleAnimation::Show(const SubtitleLine* line) {
    // Lines are compared by address, which keeps a line that stays up from being looked up and
    // logged again every frame.
    if (line == shown_) return;
    shown_ = line;
    std::string text;
    if (line) {
        if (auto* texts = ScriptEngine::GetService<TextManager>())
            text = texts->GetRecordValue(line->textKey, kCategory);
        // Without a text service or a record for the key, the key itself is shown.
        if (text.empty()) text = line->textKey;
        Log::Info("Subtitle: " + text);
    }
    if (Text* label = target.get()) label->text = text;
}

}  // namespace engine
