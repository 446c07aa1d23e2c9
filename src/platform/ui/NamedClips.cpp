/*
 * Keeps clips in a vector in the order their names were first added and searches it linearly.
 */
#include "platform/ui/NamedClips.h"

#include <algorithm>

namespace engine {

void NamedClips::Add(std::string name, float lengthSeconds, bool loop) {
    // The test is also false for NaN, which is therefore stored as 0.
    const float length = lengthSeconds > 0 ? lengthSeconds : 0.0f;
    for (NamedClip& c : clips_) {
        if (c.name == name) {
            c.length = length;
            c.loop = loop;
            return;
        }
    }
    // Growing the vector can move the clips, so a pointer from Find may dangle after a new name is
    // added.
    clips_.push_back({std::move(name), length, loop});
}

const NamedClip* NamedClips::Find(std::string_view name) const {
    const auto it = std::find_if(clips_.begin(), clips_.end(), [&](const NamedClip& c) { return c.name == name; });
    return it != clips_.end() ? &*it : nullptr;
}

}  // namespace engine
