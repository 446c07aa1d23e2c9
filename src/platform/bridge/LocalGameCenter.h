#pragma once
// Game Center, simulated on this machine: the local player signs in unless told to refuse, and
// reported achievements are kept in the data folder's cloud/gamecenter.json as
// {"<id>": {"percentCompleted": <0..100>}}, so they are there for the next run. Like Game Center it
// keeps the highest progress reported for an id. Every answer comes on a later frame (see
// SocialPlatform); answers still on their way when the simulator goes are dropped.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>

#include "platform/bridge/DeferredAnswers.h"
#include "platform/bridge/SocialPlatform.h"

namespace engine {

class LocalGameCenter final : public SocialPlatform {
public:
    explicit LocalGameCenter(std::filesystem::path dataPath);

    void Authenticate(ResultCallback callback) override;
    [[nodiscard]] bool IsAuthenticated() const override { return authenticated_; }
    void LoadAchievements(AchievementsCallback callback) override;
    void ReportProgress(const std::string& id, double percent, ResultCallback callback) override;

    // --- test controls ----------------------------------------------------------------------------
    void SetRefuseSignIn(bool refuse) { refuseSignIn_ = refuse; }
    // Reports answer failure and store nothing.
    void SetFailReports(bool fail) { failReports_ = fail; }
    // No callback is ever called (the operations still take effect).
    void SetNeverAnswer(bool never) { neverAnswer_ = never; }
    void SetAnswerDelay(AnswerDelay delay) { delay_ = delay; }
    void SignOut() { authenticated_ = false; }

    [[nodiscard]] int PendingAnswers() const { return answers_.pending(); }
    [[nodiscard]] std::filesystem::path storePath() const { return dataPath_ / "cloud" / "gamecenter.json"; }

private:
    template <typename Fn>
    void Answer(Fn&& answer);
    [[nodiscard]] nlohmann::json ReadStore() const;

    std::filesystem::path dataPath_;
    bool authenticated_ = false;
    bool refuseSignIn_ = false;
    bool failReports_ = false;
    bool neverAnswer_ = false;
    AnswerDelay delay_;
    DeferredAnswers answers_;
};

}  // namespace engine
