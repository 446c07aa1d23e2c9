#pragma once
// Mirrors the game's achievements to Game Center through the engine's social-platform interface.
// Unlike the Android component it starts itself and does not pace its reports: once Game Center's
// list has been read, every frame reports each entry whose "G_Achievement_n" variable has become
// "True", all pending entries in the same frame. Each entry is reported at most once per process;
// a report Game Center refuses is logged and not sent again until the next process.
//
// When things happen:
//   Awake        registers as the process's instance.
//   OnEnable     clears the "list read" flag and signs the local player in (answer on a later
//                frame). A failed sign-in is logged and nothing is reported until the next enabling;
//                a successful one asks for the player's achievements.
//   the list     (later frame) marks what Game Center already has completed and turns reporting on.
//   Update       reports pending entries while reporting is on.
//   a report's answer (later frame) is logged.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bridge/SocialPlatform.h"
#include "platform/core/Singleton.h"
#include "progress/AchievementTable.h"

namespace veyra {

class GameCenterIOSAchievement : public SingletonBehaviour<GameCenterIOSAchievement> {
public:
    // The name of each value is its Game Center id.
    using Achievement = PlatformAchievement;

    struct Achievement_t {
        Achievement_t(Achievement achievement, std::string name, std::string description)
            : m_eAchievementID(achievement), m_strName(std::move(name)), m_strDescription(std::move(description)) {}

        Achievement m_eAchievementID;
        std::string m_strName;
        std::string m_strDescription;
        bool m_bAchieved = false;
    };

    using Table = AchievementTable<Achievement_t>;

    static constexpr double kCompletePercent = 100.0;

    // All 31 entries, keyed "ACHIEVEMENT_1" ... "ACHIEVEMENT_31".
    GameCenterIOSAchievement();

    void OnGameStateChange();

    [[nodiscard]] const Table& achievements() const { return m_Achievements; }
    [[nodiscard]] bool requestedStats() const { return m_bRequestedStats; }
    [[nodiscard]] bool statsValid() const { return m_bStatsValid; }
    [[nodiscard]] bool storeStats() const { return m_bStoreStats; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ProcessAuthentication(bool success);
    void ProcessLoadedAchievements(const std::vector<engine::SocialAchievement>* achievements);
    void UnlockAchievement(Achievement_t& achievement);

    Table m_Achievements;
    bool m_bRequestedStats = false;
    bool m_bStatsValid = false;
    bool m_bStoreStats = false;

    // Bumped by every enabling, so a sign-in or list answer meant for an earlier one is dropped.
    unsigned enabling_ = 0;
};

}  // namespace veyra
