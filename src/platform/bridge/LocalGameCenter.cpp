/*
 * Simulates a player's sign-in and achievement progress on top of one JSON file. Each operation
 * first changes the sign-in flag or the file and only then hands its result to Answer, which
 * queues the callback, so the result is fixed at the time of the call. Loading and reporting both
 * need an earlier successful sign-in to reach the file, and both read it through ReadStore, which
 * turns a missing or damaged file into an empty object.
 */
#include "platform/bridge/LocalGameCenter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/FileIO.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/Log.h"

namespace engine {

LocalGameCenter::LocalGameCenter(std::filesystem::path dataPath) : dataPath_(std::move(dataPath)) {}

template <typename Fn>
void LocalGameCenter::Answer(Fn&& answer) {
    if (neverAnswer_) return;
    answers_.Post(delay_, std::forward<Fn>(answer));
}

void LocalGameCenter::Authenticate(ResultCallback callback) {
    // A refusal only stops a new sign-in: a player already signed in still gets success until
    // SignOut.
    if (!refuseSignIn_) authenticated_ = true;
    const bool success = authenticated_;
    if (!callback) return;
    Answer([callback = std::move(callback), success] {
        callback(success, success ? "" : "The local player could not be authenticated");
    });
}

void LocalGameCenter::LoadAchievements(AchievementsCallback callback) {
    std::vector<SocialAchievement> list;
    if (authenticated_) {
        const nlohmann::json store = ReadStore();
        for (const auto& [id, entry] : store.items()) {
            // The order matters: operator[] on a const object requires the key to exist, so
            // contains has to run first.
            if (!entry.is_object() || !entry.contains("percentCompleted") || !entry["percentCompleted"].is_number()) {
                Log::Warning("LocalGameCenter: achievement '" + id + "' in " + storePath().string() +
                             " has no percentCompleted; it is left out");
                continue;
            }
            const double percent = entry["percentCompleted"].get<double>();
            list.push_back({id, percent, percent >= 100.0});
        }
    }
    if (!callback) return;
    // The closure is mutable so that the list can be moved out of it, which makes it good for one
    // call.
    Answer([callback = std::move(callback), list = std::move(list)]() mutable { callback(std::move(list)); });
}

void LocalGameCenter::ReportProgress(const std::string& id, double percent, ResultCallback callback) {
    // The first check that fails sets the text, and an empty text means success. NaN needs
    // isfinite, since both range comparisons are false for it.
    std::string error;
    if (!authenticated_)
        error = "The local player is not authenticated";
    else if (id.empty())
        error = "An achievement needs an id";
    else if (!std::isfinite(percent) || percent < 0 || percent > 100)
        error = "Progress must be from 0 to 100";
    else if (failReports_)
        error = "The report was refused (simulated)";
    if (error.empty()) {
        nlohmann::json store = ReadStore();
        nlohmann::json& entry = store[id];
        const bool known =
            entry.is_object() && entry.contains("percentCompleted") && entry["percentCompleted"].is_number();
        const double before = known ? entry["percentCompleted"].get<double>() : 0.0;
        // With 70 stored, a report of 40 keeps 70; an entry without a numeric value counts as 0.
        entry = nlohmann::json{{"percentCompleted", std::max(before, percent)}};
        const std::string text = store.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (const auto written = FileIO::WriteAtomic(storePath(), text); !written)
            error = "Cannot store the achievement: " + written.message();
    }
    if (!callback) return;
    Answer([callback = std::move(callback), error] { callback(error.empty(), error); });
}

nlohmann::json LocalGameCenter::ReadStore() const {
    const auto text = FileIO::Read(storePath());
    if (!text) return nlohmann::json::object();
    const std::string tooDeep = JsonDepthProblem(*text);
    auto parsed = tooDeep.empty() ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // Text that is too deep is never parsed and stays null, and a failed parse gives a discarded
    // value, so this one test catches both.
    if (!parsed.is_object()) {
        Log::Error("LocalGameCenter: " + storePath().string() + " is damaged" +
                   (tooDeep.empty() ? "" : " (" + tooDeep + ")") + "; the achievements start again");
        if (!FileIO::MoveAside(storePath(), "damaged"))
            Log::Error("LocalGameCenter: cannot move " + storePath().string() + " aside");
        return nlohmann::json::object();
    }
    return parsed;
}

}  // namespace engine
