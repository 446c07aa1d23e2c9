#pragma once
// Persistent preferences: small string, integer and decimal values by key, kept in "prefs.json" in
// the data folder. Changes are written at the end of the frame in which they were made (and by
// Save()), whole or not at all. A damaged file is reported, kept aside for inspection, and the game
// starts with empty preferences rather than failing.

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Expected.h"

namespace engine {

class Preferences {
public:
    // An empty folder keeps the preferences in memory only.
    explicit Preferences(std::string dataPath);

    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes now if anything changed; false if the file could not be written (logged).
    bool Save();
    void FlushIfDirty() {
        if (dirty_) Save();
    }
    [[nodiscard]] const std::string& filePath() const { return filePath_; }

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    [[nodiscard]] static Expected<Values> ParseValues(std::string_view text);
    void Assign(std::string_view key, Value value);
    void Load();

    std::string filePath_;
    Values values_;
    bool dirty_ = false;
};

}  // namespace engine
