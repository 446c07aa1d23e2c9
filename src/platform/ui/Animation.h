#pragma once
// Named clips with lengths, played one at a time; the front end draws the clip, this keeps whether
// and how long it has been playing. isPlaying() is true for the clip's length in game time (scaled:
// it stands still while the time scale is 0), then false, unless the clip loops.
//
// Time starts counting in the first Update of a frame after the one Play is called in. With
// playAutomatically the default clip plays when the component starts and whenever it is enabled
// again. An inactive or disabled animation stands still.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/NamedClips.h"

namespace engine {

class Animation : public Component {
public:
    using Clip = NamedClip;

    // The clip Play() plays; empty means the first clip added.
    std::string clip;
    bool playAutomatically = false;
    bool useUnscaledTime = false;

    // Declares or redeclares a clip.
    void AddClip(std::string name, float lengthSeconds, bool loop = false);
    [[nodiscard]] bool HasClip(std::string_view name) const;
    [[nodiscard]] const std::vector<Clip>& clips() const { return clips_.all(); }

    // Starts a clip from its beginning (again, if it is playing). False, with a warning, when there
    // is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();

    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool IsPlaying(std::string_view clipName) const { return playing_ && current_ == clipName; }
    // The clip playing or played last; empty before any.
    [[nodiscard]] const std::string& currentClip() const { return current_; }
    // Seconds into the current clip.
    [[nodiscard]] double time() const { return time_; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    [[nodiscard]] const Clip* Find(std::string_view name) const;

    NamedClips clips_;
    std::string current_;
    double time_ = 0;
    bool playing_ = false;
    bool started_ = false;
    std::uint64_t playedInFrame_ = 0;
};

}  // namespace engine
