#include "platform/core/Preferences.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr const char* kFileName = "prefs.json";
}

Preferences::Preferences(std::string dataPath) {
    if (dataPath.empty()) return;
    filePath_ = (std::filesystem::path(dataPath) / kFileName).string();
    Load();
}

// The stored values, or why the text is not a preferences file (the first problem found).
Expected<Preferences::Values> Preferences::ParseValues(std::string_view text) {
    if (std::string tooDeep = JsonDepthProblem(text); !tooDeep.empty()) return Fail(std::move(tooDeep));
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // the library's one way to say why
        return Fail(e.what());
    }
    if (!json.is_object()) return Fail("the top level is not an object");
    Values values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_number_integer()) {
            const auto n = value.get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return Fail("\"" + key + "\" is out of the integer range");
            values[key] = static_cast<int>(n);
        } else if (value.is_number()) {
            // A float too large would be stored as infinity, written back as null, and the next
            // start would throw every preference away with it.
            const double d = value.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                return Fail("\"" + key + "\" is out of the decimal range");
            values[key] = static_cast<float>(d);
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            return Fail("\"" + key + "\" is neither a number nor a string");
        }
    }
    return values;
}

void Preferences::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(filePath_, ec))) return;  // first launch
    const auto text = FileIO::Read(filePath_);
    if (!text) {
        // Not a file that can be read (a folder, a FIFO, no permission): start empty and say so;
        // the next save replaces it with a real file.
        Log::Error("Preferences file cannot be read (" + text.message() + "); starting with empty preferences");
        return;
    }
    auto values = ParseValues(*text);
    if (values) {
        values_ = std::move(values).value();
        return;
    }
    const auto aside = FileIO::MoveAside(filePath_, "damaged");
    Log::Error("Preferences file " + filePath_ + " is damaged (" + values.message() + "); " +
               (aside ? "kept as " + aside->string() : std::string("it could not be moved aside")) +
               ", starting with empty preferences");
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

// Setting the value a key already holds is no change: nothing is written for it (the engine sets
// several keys to what they hold on every start, and each write flushes the file and its folder).
void Preferences::Assign(std::string_view key, Value value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) { Assign(key, Value(std::string(value))); }

void Preferences::SetInt(std::string_view key, int value) { Assign(key, Value(value)); }

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no infinity: written, it would come back as null and damage the whole file.
        Log::Warning("Preferences: \"" + std::string(key) +
                     "\" cannot hold a value that is not finite; it is left as it was");
        return;
    }
    Assign(key, Value(value));
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    dirty_ = false;
    if (filePath_.empty()) return true;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& entry : values_) std::visit([&](const auto& v) { json[entry.first] = v; }, entry.second);
    if (const auto written = FileIO::WriteAtomic(filePath_, json.dump(2)); !written) {
        // Retried with the next change rather than every frame, so a full disk does not flood the log.
        Log::Error("Preferences could not be saved: " + written.message());
        return false;
    }
    return true;
}

}  // namespace engine
