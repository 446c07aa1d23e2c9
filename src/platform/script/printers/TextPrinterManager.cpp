/*
 * Prints story lines on a text printer panel and owns two player settings, the reveal speed and
 * the auto-play delay. PrintAsync picks a panel, fills in the author's name, records the line in
 * the backlog, waits for the panel to show it and then raises onPrinted. The panel at work is kept
 * in printing_, which RevealAll and IsRevealing act on. The longest delays and the default
 * printer's name come from game.json at construction, while the player settings and the backlog
 * are saved and loaded through StateMaps.
 */
#include "platform/script/printers/TextPrinterManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/localization/CharacterManager.h"
#include "platform/script/printers/TextPrinterPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/TextMeasurer.h"

namespace engine {

namespace {

using Json = StateMap::Json;

// One key serves both the settings record and the game record, which are written by separate
// methods into the StateMap each is given.
const std::string& Key() {
    static const std::string key = StateMap::DefaultKey<TextPrinterManager>();
    return key;
}

// A seconds value from game.json: a finite number, 0 or more.
void ReadSeconds(const nlohmann::json& section, const char* key, float& out) {
    const auto it = section.find(key);
    if (it == section.end()) return;
    // The type is tested first, so the conversions run on numbers alone. A rejected value leaves
    // out untouched, which keeps the default that ReadSettings started with.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
        Log::Error(std::string("game.json: /printers/") + key + " must be a number of seconds, 0 or more");
        return;
    }
    out = it->get<float>();
}

// A player setting from the settings save, clamped to 0..1; anything else keeps the default.
float ReadUnit(const Json& record, const char* key, float fallback) {
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    // Values that are not finite are turned away before the clamp, because NaN would pass through
    // it.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Log::Warning("Text printers: the saved " + std::string(key) + " is not a number; using " +
                     std::to_string(fallback));
        return fallback;
    }
    return std::clamp(it->get<float>(), 0.0f, 1.0f);
}

// Letters and digits of any script: ASCII letters and digits, and every code point above ASCII
// except the blocks that hold only spaces, punctuation and symbols.
bool IsLetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c <= 0xBF || c == 0xD7 || c == 0xF7) return false;  // Latin-1 punctuation and signs
    if (c >= 0x2000 && c <= 0x2BFF) return false;           // general punctuation … arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;           // CJK symbols and punctuation
    if (c >= 0xFE30 && c <= 0xFE4F) return false;           // CJK compatibility forms
    // The gaps between these ranges are the full-width digits and Latin letters, which do count,
    // as do the half-width katakana from 0xFF66 on.
    if ((c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
        (c >= 0xFF5B && c <= 0xFF65))
        return false;                                       // full-width punctuation
    return c != 0xFFFD && !(c >= 0x1F000 && c <= 0x1FAFF);  // bad bytes, emoji
}

}  // namespace

TextPrinterManager::TextPrinterManager(World& world, const EngineConfiguration& config)
    : settings_(ReadSettings(config)) {
    (void)world;
}

// Ends the lifetime so that a PrintAsync still waiting on its panel finds its token cancelled and
// returns without touching the destroyed members.
TextPrinterManager::~TextPrinterManager() { lifetime_.End(); }

std::unique_ptr<EngineService> TextPrinterManager::Create(World& world, const EngineConfiguration& config) {
    return std::make_unique<TextPrinterManager>(world, config);
}

TextPrinterManager::Settings TextPrinterManager::ReadSettings(const EngineConfiguration& config) {
    Settings settings;
    const auto it = config.json.find("printers");
    if (it == config.json.end()) return settings;
    const nlohmann::json& section = *it;
    if (!section.is_object()) {
        Log::Error("game.json: /printers must be an object; the text printers use their defaults");
        return settings;
    }
    ReadSeconds(section, "maxRevealDelay", settings.maxRevealDelay);
    ReadSeconds(section, "maxAutoWaitDelay", settings.maxAutoWaitDelay);
    if (const auto name = section.find("defaultPrinter"); name != section.end()) {
        if (name->is_string() && !name->get<std::string>().empty())
            settings.defaultPrinter = name->get<std::string>();
        else
            Log::Error("game.json: /printers/defaultPrinter must be a non-empty string");
    }
    return settings;
}

void TextPrinterManager::SetBaseRevealSpeed(float speed) {
    // NaN compares false with both bounds, so the clamp below would store it; infinities need no
    // such check and become 0 or 1.
    if (std::isnan(speed)) {
        Log::Warning("Text printers: a reveal speed that is not a number was ignored");
        return;
    }
    baseRevealSpeed_ = std::clamp(speed, 0.0f, 1.0f);
}

void TextPrinterManager::SetBaseAutoDelay(float delay) {
    if (std::isnan(delay)) {
        Log::Warning("Text printers: an auto-play delay that is not a number was ignored");
        return;
    }
    baseAutoDelay_ = std::clamp(delay, 0.0f, 1.0f);
}

// The delay falls in a straight line as the speed rises: with a maximum of 0.1 seconds, speed 0
// gives 0.1, speed 0.75 gives 0.025 and speed 1 gives no delay.
float TextPrinterManager::RevealDelay() const { return settings_.maxRevealDelay * (1.0f - baseRevealSpeed_); }

int TextPrinterManager::CountLettersAndDigits(std::string_view text) {
    int n = 0;
    for (const TextUnit& unit : VisibleUnits(text, true))
        if (!unit.sprite && IsLetterOrDigit(unit.codePoint)) ++n;
    return n;
}

float TextPrinterManager::AutoWaitDelay(std::string_view text) const {
    return settings_.maxAutoWaitDelay * baseAutoDelay_ * static_cast<float>(CountLettersAndDigits(text));
}

UIManager* TextPrinterManager::Ui() const { return ScriptEngine::GetService<UIManager>(); }

TextPrinterPanel* TextPrinterManager::GetPrinter(std::string_view printerId) const {
    UIManager* ui = Ui();
    if (!ui) return nullptr;
    for (TextPrinterPanel* printer : ui->GetUIs<TextPrinterPanel>())
        if (printer->printerId == printerId) return printer;
    return nullptr;
}

// Falls back to the first panel the UI manager lists when none carries the configured name, so the
// result is null only without a UI manager or without printers.
TextPrinterPanel* TextPrinterManager::DefaultPrinter() const {
    if (TextPrinterPanel* named = GetPrinter(settings_.defaultPrinter)) return named;
    UIManager* ui = Ui();
    if (!ui) return nullptr;
    const auto printers = ui->GetUIs<TextPrinterPanel>();
    return printers.empty() ? nullptr : printers.front();
}

// A blank author id gives an empty name. Without a character service the id itself stands in for
// the display name.
std::string TextPrinterManager::ResolveAuthorName(const PrintedMessage& message) const {
    if (IsBlank(message.authorId)) return {};
    if (const auto* characters = ScriptEngine::GetService<CharacterManager>())
        return characters->GetDisplayName(message.authorId);
    return message.authorId;
}

Task<> TextPrinterManager::PrintAsync(PrintedMessage message, CancellationToken token) {
    // Checked before anything changes, so a call that is already cancelled neither shows a panel
    // nor adds to the backlog.
    token.ThrowIfCancellationRequested();
    TextPrinterPanel* printer = DefaultPrinter();
    if (!printer) {
        Log::Error("Text printers: no printer panel '" + settings_.defaultPrinter + "' (nor any other) to show \"" +
                   message.text + "\"");
        co_return;
    }
    // A name supplied by the caller wins. It is settled before the backlog and the panel receive
    // the message, so both get the same name.
    if (message.authorName.empty()) message.authorName = ResolveAuthorName(message);
    if (!printer->Visible()) printer->Show();
    if (UIManager* ui = Ui())
        if (auto* backlog = ui->GetUI<BacklogPanel>()) backlog->AddMessage(message);

    // The token is a local copy because this object may be destroyed during the wait. It has to be
    // tested after the co_await before any member is used.
    const CancellationToken alive = lifetime_.Token();
    const Ref<TextPrinterPanel> target(printer);
    // Set before the wait so that RevealAll and IsRevealing can reach the panel while the line is
    // still appearing.
    printing_ = printer;
    // The panel takes the message by move, so the listeners of onPrinted need a copy made
    // beforehand.
    PrintedMessage shown = message;
    co_await printer->PrintAsync(std::move(message), RevealDelay(), token);
    if (alive.IsCancellationRequested()) co_return;
    if (printing_ == target && !printer->IsRevealing()) printing_.Reset();
    // A printer freed meanwhile never showed the whole line.
    if (!target) co_return;
    onPrinted.Invoke(shown);
}

// Acts only on the panel of the print in progress; once printing_ is empty or its panel is gone,
// the call does nothing.
void TextPrinterManager::RevealAll() {
    if (TextPrinterPanel* printer = printing_.get()) printer->RevealAll();
}

bool TextPrinterManager::IsRevealing() const {
    const TextPrinterPanel* printer = printing_.get();
    return printer && printer->IsRevealing();
}

// Clears the text of every printer, hidden ones included, and empties the backlog. The reveal
// speed and auto-play delay stay, since they are the player's settings and not part of the story.
void TextPrinterManager::ResetService() {
    printing_.Reset();
    UIManager* ui = Ui();
    if (!ui) return;
    for (TextPrinterPanel* printer : ui->GetUIs<TextPrinterPanel>()) {
        printer->ResetText();
        if (printer->Visible()) printer->Hide();
    }
    if (auto* backlog = ui->GetUI<BacklogPanel>()) backlog->Clear();
}

void TextPrinterManager::SaveSettingsState(StateMap& settings) {
    Json record = Json::object();
    record["baseRevealSpeed"] = baseRevealSpeed_;
    record["baseAutoDelay"] = baseAutoDelay_;
    settings.SetRaw(Key(), std::move(record));
}

void TextPrinterManager::LoadSettingsState(const StateMap& settings) {
    // The defaults go in first, so a missing or malformed record cannot leave values from an
    // earlier load in force.
    baseRevealSpeed_ = kDefaultRevealSpeed;
    baseAutoDelay_ = kDefaultAutoDelay;
    const Json* record = settings.GetRaw(Key());
    if (!record) return;
    if (!record->is_object()) {
        Log::Warning("Text printers: the saved settings are not an object; using the defaults");
        return;
    }
    baseRevealSpeed_ = ReadUnit(*record, "baseRevealSpeed", kDefaultRevealSpeed);
    baseAutoDelay_ = ReadUnit(*record, "baseAutoDelay", kDefaultAutoDelay);
}

void TextPrinterManager::SaveGameState(StateMap& game) {
    Json record = Json::object();
    UIManager* ui = Ui();
    const BacklogPanel* backlog = ui ? ui->GetUI<BacklogPanel>() : nullptr;
    // Without a backlog panel an empty list is written, so the record has the same shape either
    // way.
    record["backlog"] = backlog ? backlog->SaveMessages() : Json::array();
    game.SetRaw(Key(), std::move(record));
}

Task<> TextPrinterManager::LoadGameStateAsync(const StateMap& game) {
    UIManager* ui = Ui();
    BacklogPanel* backlog = ui ? ui->GetUI<BacklogPanel>() : nullptr;
    if (!backlog) co_return;
    const Json* record = game.GetRaw(Key());
    if (!record) {
        // A save without this record still empties the backlog; otherwise lines from the game
        // played before the load would remain.
        backlog->Clear();
        co_return;
    }
    if (!record->is_object()) {
        Log::Warning("Text printers: the saved game record is not an object; the backlog starts empty");
        backlog->Clear();
        co_return;
    }
    const auto entries = record->find("backlog");
    // A record that lacks the "backlog" key passes a null value on, leaving LoadMessages to deal
    // with it.
    backlog->LoadMessages(entries == record->end() ? Json() : *entries);
}

}  // namespace engine
