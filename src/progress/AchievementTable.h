#pragma once
// What the platform achievement components share: their table of achievements (a dictionary keyed
// by the platform's id that is walked in the order it was filled) and the rule that links entry n to
// the global script variable "G_Achievement_n". Entry 1 has no variable: it is never reported.
// Nothing here has hooks; the components read it from their frame callbacks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class CustomVariableManager;
}

namespace veyra {

// Number of the game's achievements, ACHIEVEMENT_1 ... ACHIEVEMENT_31.
inline constexpr int kAchievementCount = 31;

// The platform components' enumeration (AndroidAchievement::Achievement and
// GameCenterIOSAchievement::Achievement name this one): ACHIEVEMENT_n has the value n - 1, and the
// name of each value is also its Game Center id.
enum class PlatformAchievement : std::int32_t {
    ACHIEVEMENT_1,
    ACHIEVEMENT_2,
    ACHIEVEMENT_3,
    ACHIEVEMENT_4,
    ACHIEVEMENT_5,
    ACHIEVEMENT_6,
    ACHIEVEMENT_7,
    ACHIEVEMENT_8,
    ACHIEVEMENT_9,
    ACHIEVEMENT_10,
    ACHIEVEMENT_11,
    ACHIEVEMENT_12,
    ACHIEVEMENT_13,
    ACHIEVEMENT_14,
    ACHIEVEMENT_15,
    ACHIEVEMENT_16,
    ACHIEVEMENT_17,
    ACHIEVEMENT_18,
    ACHIEVEMENT_19,
    ACHIEVEMENT_20,
    ACHIEVEMENT_21,
    ACHIEVEMENT_22,
    ACHIEVEMENT_23,
    ACHIEVEMENT_24,
    ACHIEVEMENT_25,
    ACHIEVEMENT_26,
    ACHIEVEMENT_27,
    ACHIEVEMENT_28,
    ACHIEVEMENT_29,
    ACHIEVEMENT_30,
    ACHIEVEMENT_31,
};

// "ACHIEVEMENT_<index + 1>": the enumeration value's name, which is also its Game Center id.
[[nodiscard]] std::string AchievementValueName(int index);

// The global variable polled for the achievement with this number (1-based); empty for number 1
// and for numbers outside the table.
[[nodiscard]] std::string PolledVariableName(int number);

// True when the polled variable of this achievement number reads exactly "True".
[[nodiscard]] bool PolledVariableIsSet(const engine::CustomVariableManager& store, int number);

template <typename Entry>
class AchievementTable {
public:
    using Row = std::pair<std::string, Entry>;

    // False (and nothing changes) when the key is already in the table.
    bool Add(std::string key, Entry entry) {
        if (index_.contains(key)) return false;
        index_.emplace(key, rows_.size());
        rows_.emplace_back(std::move(key), std::move(entry));
        return true;
    }
    void Clear() {
        rows_.clear();
        index_.clear();
    }

    [[nodiscard]] Entry* Find(const std::string& key) {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    [[nodiscard]] const Entry* Find(const std::string& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }

    [[nodiscard]] std::size_t size() const { return rows_.size(); }
    [[nodiscard]] bool empty() const { return rows_.empty(); }
    // Rows by position, so a walk that waits between rows can re-check the size after each wait.
    [[nodiscard]] Row& at(std::size_t i) { return rows_.at(i); }
    [[nodiscard]] const Row& at(std::size_t i) const { return rows_.at(i); }
    [[nodiscard]] auto begin() { return rows_.begin(); }
    [[nodiscard]] auto end() { return rows_.end(); }
    [[nodiscard]] auto begin() const { return rows_.begin(); }
    [[nodiscard]] auto end() const { return rows_.end(); }

private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace veyra
