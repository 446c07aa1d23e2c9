#pragma once
// The phone engine's interface to a social platform (Game Center on iOS): sign in the local player,
// list the player's achievements, report progress. Every operation answers through its callback on
// a later frame, on the main thread, never inside the call; an implementation that is told never to
// answer simply never calls back. One platform is installed per world (Install/Current); it ends with the world.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SocialAchievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
};

class SocialPlatform {
public:
    using ResultCallback = std::function<void(bool success, std::string error)>;
    using AchievementsCallback = std::function<void(std::vector<SocialAchievement>)>;

    virtual ~SocialPlatform() = default;
    SocialPlatform(const SocialPlatform&) = delete;
    SocialPlatform& operator=(const SocialPlatform&) = delete;

    virtual void Authenticate(ResultCallback callback) = 0;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    // An empty list when the player is not signed in or the list cannot be read.
    virtual void LoadAchievements(AchievementsCallback callback) = 0;
    // `percent` from 0 to 100; 100 completes the achievement.
    virtual void ReportProgress(const std::string& id, double percent, ResultCallback callback) = 0;

    // The installed platform, or nullptr (no social platform on this device).
    [[nodiscard]] static std::shared_ptr<SocialPlatform> Current();
    // nullptr uninstalls.
    static void Install(std::shared_ptr<SocialPlatform> platform);

protected:
    SocialPlatform() = default;
};

}  // namespace engine
