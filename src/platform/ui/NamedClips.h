#pragma once
// A small table of named, timed clips (animation clips, animator states), as content declares them.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NamedClip {
    std::string name;
    float length = 0;  // seconds; 0 ends at once
    bool loop = false;
};

class NamedClips {
public:
    // Adds a clip, or redefines the one with that name. A negative length counts as 0.
    void Add(std::string name, float lengthSeconds, bool loop);
    [[nodiscard]] const NamedClip* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<NamedClip>& all() const { return clips_; }
    [[nodiscard]] bool empty() const { return clips_.empty(); }
    [[nodiscard]] const NamedClip& front() const { return clips_.front(); }

private:
    std::vector<NamedClip> clips_;
};

}  // namespace engine
