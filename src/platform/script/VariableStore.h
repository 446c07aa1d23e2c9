#pragma once
// The visual-novel engine's script variables: string values by case-sensitive name, shared by story
// scripts (conditions, assignments) and the game's own code. Names beginning "G_" are global (endings,
// achievements, anything that must outlive a playthrough): a new game's ResetLocalVariables leaves
// them alone and the global save writes them. Every other name is local to the playthrough and goes
// into the game slots.
//
// Declared variables (from the engine configuration) exist from the start with their initial value;
// a reset gives declared variables their initial value again and removes the undeclared ones.
//
// Updated listeners are called after every change a caller can observe: a set (also one that writes
// the same value again), a delete, each variable a reset or a load changes or removes. They receive
// the name and the new value (empty for a removed variable) as views that are only valid during the
// call. A listener may add or remove listeners, itself included, and may set variables.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Expected.h"

namespace engine {

struct VariableDeclaration {
    std::string name;
    // An expression, evaluated when the store is built and on every reset (so `Random(1, 6)` draws
    // anew each playthrough). Empty means the empty string.
    std::string initialValue;
};

class VariableStore {
public:
    using ListenerId = int;
    using UpdatedListener = std::function<void(std::string_view name, std::string_view value)>;

    VariableStore();
    // Declares every entry in order; a rejected one is logged and left out.
    explicit VariableStore(const std::vector<VariableDeclaration>& declarations);
    ~VariableStore();
    VariableStore(const VariableStore&) = delete;
    VariableStore& operator=(const VariableStore&) = delete;

    // Letters, digits and '_', not starting with a digit, and not a word of the expression language
    // (true, false, and, or, not), so that every variable can be named in an expression.
    [[nodiscard]] static bool IsValidName(std::string_view name);
    [[nodiscard]] static bool IsGlobalName(std::string_view name) { return name.starts_with("G_"); }

    // Empty when the variable does not exist.
    [[nodiscard]] std::string GetVariableValue(std::string_view name) const;
    [[nodiscard]] std::optional<std::string> TryGetVariableValue(std::string_view name) const;
    // Without a copy; the view is valid until the variable next changes.
    [[nodiscard]] std::optional<std::string_view> FindVariableValue(std::string_view name) const;
    [[nodiscard]] bool VariableExists(std::string_view name) const;
    // Creates the variable if needed. False (and logged) for a name that is not valid.
    bool SetVariableValue(std::string_view name, std::string_view value);
    // False when there was no such variable. A declared variable comes back on the next reset.
    bool DeleteVariable(std::string_view name);

    // Registers `name` with its initial value. A variable that does not exist yet is created with
    // that value; one that already has a value keeps it. A second declaration of a name replaces the
    // first. False (and logged) for an invalid name or an initial value that cannot be evaluated.
    bool Declare(std::string_view name, std::string_view initialValueExpression);
    [[nodiscard]] bool IsDeclared(std::string_view name) const;

    // Declared variables of the kind get their initial value again, in declaration order; undeclared
    // ones of the kind are removed. Globals are untouched by the local reset and vice versa.
    void ResetLocalVariables();
    void ResetGlobalVariables();

    [[nodiscard]] ListenerId AddUpdatedListener(UpdatedListener listener);
    void RemoveUpdatedListener(ListenerId id);

    // A flat object, name -> string value, of every variable of the kind.
    [[nodiscard]] nlohmann::json SaveGlobalState() const;
    [[nodiscard]] nlohmann::json SaveLocalState() const;
    // Resets the kind, then takes every member of `state`. A member with an invalid name, a name of
    // the other kind or a value that is not a string is logged as a warning and skipped. Input that
    // is not an object is logged and changes nothing (false).
    bool LoadGlobalState(const nlohmann::json& state);
    bool LoadLocalState(const nlohmann::json& state);

    // The source behind the expression language's Random. Seeded from the device at construction.
    void SeedRandom(std::uint64_t seed) { random_.seed(seed); }
    // Inclusive; `min` must not exceed `max`.
    [[nodiscard]] std::int64_t RandomInteger(std::int64_t min, std::int64_t max);

    [[nodiscard]] std::size_t size() const { return values_.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    using ValueMap = std::unordered_map<std::string, std::string, NameHash, std::equal_to<>>;
    struct Declaration {
        std::string name;
        std::string initialValue;
    };
    struct Listener {
        ListenerId id;
        UpdatedListener callback;
        bool removed = false;
    };

    void Reset(bool globals);
    bool LoadState(const nlohmann::json& state, bool globals);
    [[nodiscard]] nlohmann::json SaveState(bool globals) const;
    // The initial value of a declaration, or why it cannot be worked out.
    [[nodiscard]] Expected<std::string> EvaluateInitialValue(const Declaration& declaration);
    void Store(std::string_view name, std::string_view value);
    void Notify(std::string_view name, std::string_view value);

    ValueMap values_;
    std::vector<Declaration> declarations_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> declarationIndex_;
    // Heap entries so a listener being called stays put while others are added during the call.
    std::vector<std::unique_ptr<Listener>> listeners_;
    ListenerId nextListener_ = 1;
    int notifyDepth_ = 0;
    bool listenersRemoved_ = false;
    std::mt19937_64 random_;
};

}  // namespace engine
