#pragma once
// What the movie commands and the skip prompt need of the subtitle panel: whether a subtitle set is
// playing, and a way to stop everything it shows.

#include "platform/script/ui/IManagedUI.h"

namespace veyra {

class ISubtitleUI : public virtual engine::IManagedUI {
public:
    [[nodiscard]] virtual bool Playing() const = 0;
    // Playing follows the animations; setting it changes nothing.
    virtual void SetPlaying(bool playing) = 0;
    virtual void Stop() = 0;
};

}  // namespace veyra
