/*
 * Holds script variables as strings, split by name into globals and locals, together with the
 * declarations that give their initial values. SetVariableValue, Store and DeleteVariable change
 * the map first and then call Notify, so a listener that reads the store finds the change already
 * made. Loading resets one half of the store and then writes the saved members over it. Listeners
 * may call back into the store, so names and values are copied before they run and no iterator is
 * used afterwards.
 */
#include "platform/script/VariableStore.h"

#include <algorithm>
#include <array>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/UniformInt.h"
#include "platform/script/Expression.h"

namespace engine {
namespace {

// Plain ASCII ranges keep the result independent of the C locale and refuse each byte of a
// multi-byte UTF-8 character.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

constexpr std::array<std::string_view, 7> kReservedWords = {"true", "True", "false", "False", "and", "or", "not"};

std::string_view KindName(bool globals) { return globals ? "global" : "local"; }

std::uint64_t DeviceSeed() {
    try {
        std::random_device device;
        // The first draw fills the upper 32 bits and the second the lower: draws of 1 and 2 give
        // 0x0000000100000002.
        return (static_cast<std::uint64_t>(device()) << 32U) ^ device();
    } catch (const std::exception&) {
        // No entropy source: any fixed seed still gives a usable, if repeatable, sequence.
        return 0x5EED5EEDULL;
    }
}

}  // namespace

VariableStore::VariableStore() : random_(DeviceSeed()) {}

VariableStore::VariableStore(const std::vector<VariableDeclaration>& declarations) : VariableStore() {
    for (const auto& declaration : declarations) Declare(declaration.name, declaration.initialValue);
}

VariableStore::~VariableStore() = default;

bool VariableStore::IsValidName(std::string_view name) {
    if (name.empty() || !IsNameStart(name.front())) return false;
    if (!std::all_of(name.begin(), name.end(), IsNameChar)) return false;
    // The match is exact, so "and" is refused while "And" is a valid name.
    return std::find(kReservedWords.begin(), kReservedWords.end(), name) == kReservedWords.end();
}

// A missing variable and one set to "" look the same here; TryGetVariableValue tells them apart.
std::string VariableStore::GetVariableValue(std::string_view name) const {
    const auto it = values_.find(name);
    return it != values_.end() ? it->second : std::string();
}

std::optional<std::string> VariableStore::TryGetVariableValue(std::string_view name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// The view points into the stored string, so it must not be kept across a change to that variable
// or its deletion.
std::optional<std::string_view> VariableStore::FindVariableValue(std::string_view name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return std::string_view(it->second);
}

bool VariableStore::VariableExists(std::string_view name) const { return values_.find(name) != values_.end(); }

bool VariableStore::SetVariableValue(std::string_view name, std::string_view value) {
    // A name already stored was checked when it went in, so only a new one pays for validation.
    if (const auto it = values_.find(name); it != values_.end()) {
        it->second.assign(value);  // reuses the buffer when the value fits
        Notify(name, it->second);
        return true;
    }
    if (!IsValidName(name)) {
        Log::Warning("Variable store: cannot set " + QuotedName(name) + ": not a valid variable name");
        return false;
    }
    const auto [it, inserted] = values_.emplace(std::string(name), std::string(value));
    Notify(it->first, it->second);
    return true;
}

bool VariableStore::DeleteVariable(std::string_view name) {
    const auto it = values_.find(name);
    if (it == values_.end()) return false;
    // Erasing destroys the key, and `name` may itself be a view of it, so the listeners get this
    // copy.
    const std::string removed = it->first;
    values_.erase(it);
    Notify(removed, {});
    return true;
}

// Does no name check of its own: Declare and LoadState check beforehand, and Reset passes names
// that are already declared.
void VariableStore::Store(std::string_view name, std::string_view value) {
    if (const auto it = values_.find(name); it != values_.end()) {
        it->second.assign(value);
        Notify(it->first, it->second);
        return;
    }
    const auto [it, inserted] = values_.emplace(std::string(name), std::string(value));
    Notify(it->first, it->second);
}

Expected<std::string> VariableStore::EvaluateInitialValue(const Declaration& declaration) {
    // A blank expression means an empty string and never reaches the evaluator.
    if (declaration.initialValue.find_first_not_of(" \t\r\n") == std::string::npos) return std::string();
    auto result = Expression::EvaluateString(declaration.initialValue, *this);
    if (!result) return Fail(result.message());
    return std::move(result).value();
}

bool VariableStore::Declare(std::string_view name, std::string_view initialValueExpression) {
    if (!IsValidName(name)) {
        Log::Error("Variable store: cannot declare " + QuotedName(name) + ": not a valid variable name");
        return false;
    }
    Declaration declaration{std::string(name), std::string(initialValueExpression)};
    // Evaluated before anything is recorded, so a failing expression leaves an earlier declaration
    // of the same name in force.
    auto initial = EvaluateInitialValue(declaration);
    if (!initial) {
        Log::Error("Variable store: cannot declare " + QuotedName(name) + ": initial value \"" +
                   declaration.initialValue + "\": " + initial.message());
        return false;
    }
    if (const auto it = declarationIndex_.find(name); it != declarationIndex_.end()) {
        // A redeclaration keeps its old slot, because the order of declarations_ is the order in
        // which Reset evaluates them.
        declarations_[it->second] = std::move(declaration);
    } else {
        declarationIndex_.emplace(std::string(name), declarations_.size());
        declarations_.push_back(std::move(declaration));
    }
    // A variable that already has a value keeps it; the new initial value takes effect at the next
    // reset.
    if (!VariableExists(name)) Store(name, *initial);
    return true;
}

bool VariableStore::IsDeclared(std::string_view name) const {
    return declarationIndex_.find(name) != declarationIndex_.end();
}

void VariableStore::ResetLocalVariables() { Reset(false); }
void VariableStore::ResetGlobalVariables() { Reset(true); }

// Deletes the undeclared variables of one half, then restores the declared ones in declaration
// order, so an initial value sees earlier declarations already reset. With a declared as `3` and b
// as `a - 1`, a store holding a = 10 resets a to "3" first and b then becomes "2".
void VariableStore::Reset(bool globals) {
    // Listeners run during the reset and may change the store, so nothing iterates a container
    // while they are called.
    std::vector<std::string> undeclared;
    for (const auto& [name, value] : values_)
        if (IsGlobalName(name) == globals && !IsDeclared(name)) undeclared.push_back(name);
    // Sorting gives the deletion notifications a fixed order, whatever order values_ iterates in.
    std::sort(undeclared.begin(), undeclared.end());
    for (const auto& name : undeclared) DeleteVariable(name);

    // The size is read again each round because a listener may declare more variables, which are
    // then reset too.
    for (std::size_t i = 0; i < declarations_.size(); ++i) {
        if (IsGlobalName(declarations_[i].name) != globals) continue;
        // A copy, since a listener called from Store may declare a variable and so reallocate
        // declarations_.
        const Declaration declaration = declarations_[i];
        const auto initial = EvaluateInitialValue(declaration);
        if (!initial) {
            // Only possible when the initial value depends on other variables, e.g. `a - 1`.
            Log::Warning("Variable store: the initial value of " + QuotedName(declaration.name) + " failed (" +
                         initial.message() + "); it starts empty");
        }
        Store(declaration.name, initial.value_or(std::string()));
    }
}

VariableStore::ListenerId VariableStore::AddUpdatedListener(UpdatedListener listener) {
    const ListenerId id = nextListener_++;
    listeners_.push_back(std::make_unique<Listener>(Listener{id, std::move(listener)}));
    return id;
}

void VariableStore::RemoveUpdatedListener(ListenerId id) {
    const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                 [id](const auto& entry) { return entry->id == id && !entry->removed; });
    if (it == listeners_.end()) return;
    if (notifyDepth_ > 0) {
        // It may be the one running: destroying its callback now would pull the code from under it.
        (*it)->removed = true;
        listenersRemoved_ = true;
        return;
    }
    listeners_.erase(it);
}

void VariableStore::Notify(std::string_view name, std::string_view value) {
    if (listeners_.empty()) return;
    // A listener may change this very variable; later listeners must still see what was set.
    const std::string nameCopy(name);
    const std::string valueCopy(value);
    ++notifyDepth_;
    // Fixing the count here means that a listener added during this call first hears of the next
    // change.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A callback may make listeners_ grow, which moves the unique_ptrs but not the Listener
        // objects, and removals only set a flag meanwhile, so this pointer stays valid.
        Listener* listener = listeners_[i].get();
        if (listener->removed) continue;
        // Catching here lets the remaining listeners run and keeps notifyDepth_ balanced.
        try {
            listener->callback(nameCopy, valueCopy);
        } catch (const std::exception& e) {
            Log::Error("Variable store: an updated listener failed for " + QuotedName(nameCopy) + ": " + e.what());
        } catch (...) {
            Log::Error("Variable store: an updated listener failed for " + QuotedName(nameCopy));
        }
    }
    // Only the outermost call erases. If a listener sets another variable, the depth reaches 2,
    // and the inner call returning to 1 must leave the entries that the outer loop is still
    // indexing.
    if (--notifyDepth_ == 0 && listenersRemoved_) {
        std::erase_if(listeners_, [](const auto& entry) { return entry->removed; });
        listenersRemoved_ = false;
    }
}

nlohmann::json VariableStore::SaveState(bool globals) const {
    // nlohmann::json sorts object members by key, so equal variables give the same output whatever
    // order values_ has.
    nlohmann::json state = nlohmann::json::object();
    for (const auto& [name, value] : values_)
        if (IsGlobalName(name) == globals) state[name] = value;
    return state;
}

nlohmann::json VariableStore::SaveGlobalState() const { return SaveState(true); }
nlohmann::json VariableStore::SaveLocalState() const { return SaveState(false); }

bool VariableStore::LoadState(const nlohmann::json& state, bool globals) {
    // Tested before the reset, so a state of the wrong type leaves the current values untouched.
    if (!state.is_object()) {
        Log::Warning("Variable store: the " + std::string(KindName(globals)) +
                     " state is not an object; nothing loaded");
        return false;
    }
    // Variables absent from the state fall back to their initial values instead of keeping those
    // of the previous session. Listeners can therefore hear a variable twice, first with its
    // initial value and then with the loaded one.
    Reset(globals);
    const std::string skipped = "Variable store: skipped " + std::string(KindName(globals)) + " state member ";
    // A bad member is skipped with a warning and the rest still load, so the result stays true.
    for (const auto& [name, value] : state.items()) {
        if (!IsValidName(name)) {
            Log::Warning(skipped + QuotedName(name) + ": not a valid variable name");
        } else if (IsGlobalName(name) != globals) {
            Log::Warning(skipped + QuotedName(name) + ": not a " + std::string(KindName(globals)) + " variable");
        } else if (!value.is_string()) {
            Log::Warning(skipped + QuotedName(name) + ": the value is not a string");
        } else {
            Store(name, value.get_ref<const std::string&>());
        }
    }
    return true;
}

bool VariableStore::LoadGlobalState(const nlohmann::json& state) { return LoadState(state, true); }
bool VariableStore::LoadLocalState(const nlohmann::json& state) { return LoadState(state, false); }

std::int64_t VariableStore::RandomInteger(std::int64_t min, std::int64_t max) {
    // Reversed bounds are accepted: (6, 1) draws as (1, 6).
    if (min > max) std::swap(min, max);
    return UniformInt(random_, min, max);
}

}  // namespace engine
