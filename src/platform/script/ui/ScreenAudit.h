#pragma once
// The screen audit: after every frame it compares what a player sees with what the UI does, and logs
// each fault it finds once, as "Audit: PATH: KIND: detail" (a warning). The faults:
//   invisible button   a button, toggle or slider takes taps while drawn at (nearly) zero opacity,
//                      for a second or more after its panel was shown
//   text overflows     a label needs more room than its box, and no mask clips it
//   text overlaps      two labels of one panel are drawn over each other, or a label lies under
//                      another labelled widget of its panel
//   off screen         a tappable object lies (partly) outside the screen, for a second or more
//   covered            a tappable object's taps go to something the player cannot see over it (a
//                      hidden or invisible panel, an invisible blocker), for a second or more
//   stretched picture  a picture drawn with its aspect ratio off by more than 2 % where nothing asks
//                      for stretching (nine-sliced and tiled images, colour blocks and tiny pictures
//                      stretch by design)
//   invisible panel    a managed panel left shown at (nearly) zero opacity for a second or more
// The waits keep fades and slides, which pass through such states for a moment, from counting.
// Pictures come from the front end (what the window drew, or what the headless composer composes,
// see ComposePictures); the rest is read from the UI state, the same for both front ends.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;
class Graphic;
class ManagedPanel;
class Selectable;
class Text;
class World;

// A picture as a front end put it on the screen.
struct DrawnPicture {
    const GameObject* object = nullptr;  // the UI object it belongs to; null for the story's stage
    std::string name;                    // what to call it without an object ("stage background …")
    Rect area;                           // screen pixels, origin lower-left
    float sourceWidth = 0;               // the picture's pixels that went into the area
    float sourceHeight = 0;
    float alpha = 1;              // the opacity it was drawn with
    bool stretchAllowed = false;  // the picture was asked to fill its area whatever its shape
};

struct AuditFinding {
    std::string path;
    std::string kind;
    std::string detail;
    [[nodiscard]] std::string Line() const { return "Audit: " + path + ": " + kind + ": " + detail; }
};

class ScreenAudit {
public:
    static constexpr float kNearlyZero = 0.02f;    // opacity a player cannot see
    static constexpr double kSettleSeconds = 1.0;  // how long a tappable or panel fault must last
    static constexpr float kAspectTolerance = 0.02f;
    static constexpr float kOnScreenShare = 0.9f;       // of a tappable's area, below which it is off screen
    static constexpr double kLastingLookSeconds = 0.1;  // how often the lasting faults are looked for

    explicit ScreenAudit(World& world) : world_(world) {}

    // One frame, after it was drawn: `pictures` is what the front end drew.
    void Check(const std::vector<DrawnPicture>& pictures);

    // The UI's pictures where the state places them (preserve-aspect images fitted as a window draws
    // them), for a front end that composes its frame instead of drawing it.
    [[nodiscard]] static std::vector<DrawnPicture> ComposePictures(const World& world);
    // How an image or raw image drawn over `area` puts its picture there (null for a colour block
    // or another graphic): what a drawing front end reports for each picture it drew.
    [[nodiscard]] static std::optional<DrawnPicture> PictureOf(const Graphic& graphic, Rect area);

    struct Scan;  // what one walk over the live objects finds (ScreenAudit.cpp)

    [[nodiscard]] const std::vector<AuditFinding>& findings() const { return findings_; }
    // Called for each new finding, after its log line.
    std::function<void(const AuditFinding&)> onFinding;

private:
    void CheckTappables(const Scan& scan, double now);
    void CheckPanels(const Scan& scan, double now);
    void CheckTexts(const Scan& scan);
    void CheckPictures(const std::vector<DrawnPicture>& pictures);
    // A fault that must last: reported once it has held for kSettleSeconds without a break.
    void Lasting(const GameObject& object, const std::string& kind, const std::string& detail, double now);
    void Report(std::string path, std::string kind, std::string detail, const GameObject* object = nullptr);

    struct Measure {
        std::string text;
        float fontSize = 0;
        Vec2 box;
        bool wordWrap = false;
        bool richText = false;
        float width = 0;
        float height = 0;
    };

    World& world_;
    double lastLook_ = -1;
    std::unordered_map<const Text*, Measure> measures_;
    std::map<std::string, double> since_;  // "kind|path" → when the lasting fault was first seen
    std::set<std::string> seenThisFrame_;
    std::set<std::string> reported_;  // "kind|path"
    std::set<std::pair<std::string, const GameObject*>> reportedObjects_;
    std::vector<AuditFinding> findings_;
};

}  // namespace engine
