#pragma once
// A subtitle set: an Animation whose one clip carries timed lines. The clip is content data,
// content/subtitles/<Name>.json:
//
//   { "length": 6.0,
//     "lines": [ { "start": 0.5, "end": 2.5, "text": "ED_01" }, … ] }
//
// "text" is a key of the managed-text category "Subtitles" (text/<locale>/Subtitles.txt), so each
// line shows in the selected locale at the moment it appears. Lines may not overlap; a line shows
// from its start (inclusive) to its end (exclusive) of clip time.
//
// While the clip plays, `target` shows the line due at the clip's time (nothing between lines) and
// each line is logged once as it appears, "Subtitle: <text>"; when the clip stops or ends the label
// is cleared. Time runs as the Animation's does (scaled game time unless useUnscaledTime).

#include <string>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/core/Object.h"
#include "platform/ui/Animation.h"

namespace engine {

class Text;

struct SubtitleLine {
    double start = 0;
    double end = 0;
    std::string textKey;
};

struct SubtitleClip {
    std::string name;
    double length = 0;
    std::vector<SubtitleLine> lines;  // by start time

    // Reads content/subtitles/<name>.json; what is wrong names the file and the JSON path.
    [[nodiscard]] static Expected<SubtitleClip> Load(const std::string& contentPath, const std::string& name);
    [[nodiscard]] static Expected<SubtitleClip> Parse(std::string_view json, const std::string& name,
                                                      const std::string& label);
    // The line due at `time`, or null between lines.
    [[nodiscard]] const SubtitleLine* LineAt(double time) const;
};

class SubtitleAnimation : public Animation {
public:
    inline static const std::string kCategory = "Subtitles";

    // --- set by the designer -------------------------------------------------------------------
    // The subtitle set under content/subtitles/, loaded when the component wakes.
    std::string subtitles;
    Ref<Text> target;

    // Uses a clip already read (tests, tools); replaces the loaded one.
    void SetClip(SubtitleClip subtitleClip);
    [[nodiscard]] const SubtitleClip& subtitleClip() const { return clip_; }
    // The line on screen now, or null.
    [[nodiscard]] const SubtitleLine* shownLine() const { return shown_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(const SubtitleLine* line);

    SubtitleClip clip_;
    const SubtitleLine* shown_ = nullptr;
};

}  // namespace engine
