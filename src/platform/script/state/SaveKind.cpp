/*
 * Decides whether a text reads as a given kind of save and, if it does, whether it holds something
 * that kind never writes. CheckSaveText builds an outline of the text, searches it with the
 * constant tables below for foreign members and service records, then gives the outline to the
 * kind's own reader. The search runs first because the reader may take the outline apart, yet a
 * refusal by the reader outranks what the search found.
 */
#include "platform/script/state/SaveKind.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/SaveJsonReader.h"
#include "platform/script/state/ServiceStateRecord.h"

namespace engine {

namespace {

using Json = StateMap::Json;

// The kinds are single bits, so a set of them is their OR: kSettings | kGame is 1 | 4 = 5, and
// testing it for Global (2) gives 0.
constexpr unsigned kSettings = static_cast<unsigned>(SaveKind::Settings);
constexpr unsigned kGlobal = static_cast<unsigned>(SaveKind::Global);
constexpr unsigned kGame = static_cast<unsigned>(SaveKind::Game);

struct ServiceRecord {
    std::string_view key;
    unsigned kinds;
};
// Which kinds each of the engine's stateful services writes (its Save…State hooks). A test saves
// every kind with the real services and holds this table to what they wrote.
constexpr std::array kServiceRecords{
    ServiceRecord{"engine::AudioManager", kSettings | kGame},  // a game save holds the music playing
    ServiceRecord{"engine::LocalizationManager", kSettings},
    ServiceRecord{"engine::TextPrinterManager", kSettings | kGame},
    ServiceRecord{"engine::CustomVariableManager", kGlobal | kGame},
    ServiceRecord{"engine::UnlockableManager", kGlobal},
    ServiceRecord{"engine::ScriptPlayer", kGame},
};

// The members only a game state has, in its text's order.
constexpr std::array<std::string_view, 5> kGameMembers{"playbackSpot", "playerRollbackAllowed", "saveDateTime",
                                                       "thumbnailBase64", "rollbackStack"};
// Keeps the record names under this member in the outline, each with an empty value; the search
// needs no more than the names.
constexpr std::array<std::string_view, 1> kKeyed{"serviceStates"};

// Mask 5 gives "settings save or a game save"; the caller's sentence supplies the first "a".
std::string KindsText(unsigned kinds) {
    std::string out;
    for (const SaveKind kind : {SaveKind::Settings, SaveKind::Global, SaveKind::Game}) {
        if (!(kinds & static_cast<unsigned>(kind))) continue;
        if (!out.empty()) out += " or a ";
        out += SaveKindName(kind);
    }
    return out;
}

}  // namespace

std::string_view SaveKindName(SaveKind kind) {
    switch (kind) {
        case SaveKind::Settings: return "settings save";
        case SaveKind::Global: return "global save";
        case SaveKind::Game: return "game save";
    }
    return "save";
}

unsigned KindsOfServiceRecord(std::string_view key) {
    const auto it = std::find_if(kServiceRecords.begin(), kServiceRecords.end(),
                                 [key](const ServiceRecord& record) { return record.key == key; });
    // 0 doubles as "not listed", so an entry in the table must have at least one kind.
    return it == kServiceRecords.end() ? 0u : it->kinds;
}

SaveTextCheck CheckSaveText(SaveKind kind, std::string_view text) {
    using Outcome = SaveTextCheck::Outcome;
    std::string why;
    const bool game = kind == SaveKind::Game;
    // A game state's reader checks its small members' types: they are built for it.
    std::optional<Json> outline = ReadSaveJsonOutline(
        text, game ? std::span<const std::string_view>(kGameMembers) : std::span<const std::string_view>(), &why,
        kKeyed);
    // Broken JSON ends here, even where the break lies in a part the outline would not have built.
    if (!outline) return {Outcome::Unreadable, why.empty() ? "not readable" : why};

    // What it holds, before the reader takes the outline apart.
    std::string foreign;
    if (outline->is_object()) {
        if (!game)
            for (const std::string_view member : kGameMembers)
                if (outline->contains(std::string(member))) {
                    foreign = "it holds \"" + std::string(member) + "\", which only a game save holds";
                    break;
                }
        // A missing or differently typed member is passed over here and left to the reader to
        // judge. A game member found above keeps its place as the reason.
        const auto states = outline->find("serviceStates");
        if (foreign.empty() && states != outline->end() && states->is_object())
            for (const auto& [key, value] : states->items()) {
                const unsigned kinds = KindsOfServiceRecord(key);
                // For a game save (4), a record with mask 2 is foreign as 2 & 4 is 0, while mask 5
                // passes. Mask 0, an unknown service, is let through.
                if (kinds != 0 && !(kinds & static_cast<unsigned>(kind))) {
                    foreign = "it holds the record of " + key + ", which only a " + KindsText(kinds) + " holds";
                    break;
                }
            }
    }

    // Brings three record types down to one success or error; the record itself is dropped. The
    // outline is moved from here, so nothing below may use it.
    const auto read = [&]() -> Expected<void> {
        const auto fail = [](const auto& record) -> Expected<void> {
            if (!record) return record.error();
            return Ok();
        };
        switch (kind) {
            case SaveKind::Settings: return fail(SettingsStateMap::FromJson(std::move(*outline)));
            case SaveKind::Global: return fail(GlobalStateMap::FromJson(std::move(*outline)));
            case SaveKind::Game: return fail(GameStateMap::FromJson(std::move(*outline)));
        }
        return Ok();
    }();
    if (!read) return {Outcome::Unreadable, read.message().empty() ? "not readable" : read.message()};
    if (!foreign.empty()) return {Outcome::OtherKind, foreign};
    return {};
}

}  // namespace engine
