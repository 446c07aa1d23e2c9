/*
 * Plays scripts line by line in a coroutine, keeps the place where the story stands and restores
 * it from saved games. A script is loaded, checked and preloaded, then a loop makes each line's
 * command, executes it and applies the jump or stop it asked for. A picked choice runs its own
 * short script beside that loop. Two things guard code that resumes after an await: run_ changes
 * with every start and stop, so an old loop knows it was replaced, and the lifetime_ token tells
 * that the player itself is gone.
 */
#include "platform/script/player/ScriptPlayer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "platform/async/FrameWait.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldContext.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/Expression.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/player/BuiltinCommands.h"
#include "platform/script/player/FlowCommands.h"
#include "platform/script/player/ServiceBackends.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/scripts/ScriptManager.h"
#include "platform/script/scripts/ScriptParser.h"
#include "platform/script/state/StateManager.h"

namespace engine {

namespace {

// Without a printer service a printed line still reaches the log, so a headless run shows the story.
class LogPrintBackend final : public PrintBackend {
public:
    // The prefix is the display name, or the author id when there is no name: id "Kai" without a
    // name logs "Kai: Hello". It completes at once, so the player's own minimum delay decides how
    // long auto-play stays on the line.
    Task<> PrintAsync(PrintedMessage message, CancellationToken) override {
        Log::Info(message.authorName.empty() && message.authorId.empty()
                      ? message.text
                      : (message.authorName.empty() ? message.authorId : message.authorName) + ": " + message.text);
        co_return;
    }
    void RevealAll() override {}
    float AutoPlayDelay(const PrintedMessage&) const override { return 0; }
};

// Raises a flag for as long as it lives, unless the service went away meanwhile.
class CountScope {
public:
    // It counts rather than setting a bool because a line of the story and one from a choice's
    // script can overlap; the end of one must not hide the other.
    CountScope(CancellationToken alive, int& count) : alive_(std::move(alive)), count_(count) { ++count_; }
    ~CountScope() {
        // count_ refers to a member of the player. Once the player is destroyed that memory is
        // gone, so only the token, held by value, may be looked at.
        if (!alive_.IsCancellationRequested()) --count_;
    }
    CountScope(const CountScope&) = delete;
    CountScope& operator=(const CountScope&) = delete;

private:
    CancellationToken alive_;
    int& count_;
};

void LogCommandError(const Command& command, const std::string& reason) {
    Log::Error("Script command failed at " + command.Location() + ": " + reason);
}

StateMap::Json SpotJson(const PlaybackSpot& spot) {
    return {{"scriptName", spot.scriptName}, {"lineIndex", spot.lineIndex}};
}

// Gives nothing unless both members are there with the right types. Each key is checked before it
// is looked up, because a lookup in a const object needs the key to exist. The index's range is
// not checked here; ReturnAsync clamps it when the spot is used.
std::optional<PlaybackSpot> ReadSpot(const StateMap::Json& json) {
    if (!json.is_object() || !json.contains("scriptName") || !json["scriptName"].is_string() ||
        !json.contains("lineIndex") || !json["lineIndex"].is_number_integer())
        return std::nullopt;
    return PlaybackSpot{json["scriptName"].get<std::string>(), json["lineIndex"].get<int>(), 0};
}

// The saved state in typed form. It is filled completely before the player takes over any of it,
// so a record that turns out damaged halfway leaves no mixture behind.
struct SavedRecord {
    std::string scriptName;
    int lineIndex = 0;
    bool playing = false;
    int choicePoint = -1;
    std::vector<PlaybackSpot> gosubStack;
    std::set<std::string> choiceHandlers;
    StageState stage;
};

// Saved games come from disk and from the cloud: anything may be in them, and nothing may throw.
Expected<SavedRecord> ReadSavedRecord(const StateMap::Json& raw) {
    SavedRecord record;
    if (!raw.is_object()) return Fail("not an object");
    // Returns null for a missing member, which lets the optional ones keep the defaults of
    // SavedRecord. Only scriptName is required, though it may be empty when nothing was being
    // played.
    const auto member = [&](const char* name) -> const StateMap::Json* {
        const auto it = raw.find(name);
        return it == raw.end() ? nullptr : &*it;
    };
    const auto* name = member("scriptName");
    if (!name || !name->is_string()) return Fail("no script name");
    record.scriptName = name->get<std::string>();
    if (const auto* index = member("lineIndex")) {
        if (!index->is_number_integer()) return Fail("lineIndex is not a whole number");
        record.lineIndex = index->get<int>();
    }
    if (const auto* playing = member("playing")) {
        if (!playing->is_boolean()) return Fail("playing is not true or false");
        record.playing = playing->get<bool>();
    }
    if (const auto* point = member("choicePoint")) {
        if (!point->is_number_integer()) return Fail("choicePoint is not a whole number");
        record.choicePoint = point->get<int>();
    }
    if (const auto* stack = member("gosubStack")) {
        if (!stack->is_array()) return Fail("gosubStack is not a list");
        // The same bound that GosubAsync keeps while playing, so a record cannot bring back a
        // deeper stack than play could build.
        if (stack->size() > ScriptPlayer::kMaxGosubDepth)
            return Fail("gosubStack holds more than " + std::to_string(ScriptPlayer::kMaxGosubDepth) + " spots");
        for (const auto& item : *stack) {
            const auto spot = ReadSpot(item);
            if (!spot) return Fail("a Gosub return spot is damaged");
            record.gosubStack.push_back(*spot);
        }
    }
    // Read leniently, unlike the members above: a value that is no list is ignored and items that
    // are no strings are dropped, so neither makes the whole record fail.
    if (const auto* handlers = member("choiceHandlers"); handlers && handlers->is_array())
        for (const auto& item : *handlers)
            if (item.is_string()) record.choiceHandlers.insert(item.get<std::string>());
    if (const auto* stage = member("stage")) {
        auto read = StageState::FromJson(*stage);
        if (!read) return Fail("the stage is damaged");
        record.stage = std::move(*read);
    }
    return record;
}

}  // namespace

// Runs when the last LoadedPtr lets go, which may be a coroutine still executing a line after the
// script left the cache. Entries can be null, because CommandAt makes the entry before it knows
// whether a command can be created.
ScriptPlayer::LoadedScript::~LoadedScript() {
    for (auto& [index, command] : commands)
        if (command) command->ReleaseResources();
}

ScriptPlayer::ScriptPlayer(World& world, const EngineConfiguration& config)
    : world_(world), printBackend_(std::make_unique<LogPrintBackend>()) {
    // The registry is filled once, here. A registrar added later does not reach this player, only
    // registries filled after it.
    RegisterAllCommands(commands_);
    ReadConfiguration(config);
}

// Cancels the lifetime token, so a coroutine that resumes later sees that the player is gone
// before it touches a member.
ScriptPlayer::~ScriptPlayer() { lifetime_.End(); }

namespace {
// Both the running world's: a new world's player knows the built-in commands only, until the boot
// code adds its registrars again.
std::vector<ScriptPlayer::CommandRegistrar>& Registrars() {
    return WorldStatic<ScriptPlayer, std::vector<ScriptPlayer::CommandRegistrar>>();
}
ScriptPlayer::SavedSpotGoneHandler& SavedSpotGone() {
    return WorldStatic<ScriptPlayer, ScriptPlayer::SavedSpotGoneHandler>();
}
}  // namespace

void ScriptPlayer::AddCommandRegistrar(CommandRegistrar registrar) { Registrars().push_back(std::move(registrar)); }

void ScriptPlayer::SetSavedSpotGoneHandler(SavedSpotGoneHandler handler) { SavedSpotGone() = std::move(handler); }

void ScriptPlayer::RegisterAllCommands(CommandRegistry& registry) {
    RegisterBuiltinCommands(registry);
    // Registrars run after the built-in commands are in the registry, in the order in which they
    // were added.
    for (const auto& registrar : Registrars()) registrar(registry);
}

std::unique_ptr<EngineService> ScriptPlayer::Create(World& world, const EngineConfiguration& config) {
    return std::make_unique<ScriptPlayer>(world, config);
}

void ScriptPlayer::ReadConfiguration(const EngineConfiguration& config) {
    // A section of the wrong type is caught before it is searched for members. A missing section
    // is no error and simply leaves the defaults.
    if (const auto it = config.json.find("scriptPlayer"); it != config.json.end() && !it->is_object()) {
        Log::Error("game.json: /scriptPlayer must be an object; the script player's defaults apply");
        return;
    }
    const auto& section = config.Section("scriptPlayer");
    // A value that is no number or is negative is logged and the default stays; 0 is accepted and
    // leaves the delay to the print backend alone.
    if (const auto it = section.find("minAutoPlayDelay"); it != section.end()) {
        if (!it->is_number() || it->get<double>() < 0)
            Log::Error("game.json: /scriptPlayer/minAutoPlayDelay must be a number of 0 or more");
        else
            minAutoPlayDelay_ = it->get<float>();
    }
}

Task<> ScriptPlayer::InitializeServiceAsync(CancellationToken) {
    // The engine's printer and choice services, unless a test or tool installed its own back ends.
    if (!printBackendGiven_ && ScriptEngine::GetService<TextPrinterManager>()) {
        SetPrintBackend(MakeServicePrintBackend());
        // SetPrintBackend has just raised this flag. It is lowered again so that it stands only
        // for a backend installed from outside, and the service's own can be replaced at another
        // initialization.
        printBackendGiven_ = false;
    }
    if (!choiceBackend_ && ScriptEngine::GetService<ChoiceHandlerManager>())
        SetChoiceBackend(MakeServiceChoiceBackend());
    if (auto* state = ScriptEngine::GetService<StateManager>())
        state->SetPlaybackProvider([this](GameStateMap& record) {
            // The spot uses ResumeIndex rather than the raw index, so it agrees with the line that
            // SaveGameState writes. Without a script it is an empty spot.
            record.playbackSpot = current_ ? PlaybackSpot{current_->script.name(), ResumeIndex(), 0} : PlaybackSpot{};
            record.playerRollbackAllowed = true;
        });
    if (auto* texts = ScriptEngine::GetService<TextManager>())
        texts->SetScriptSourceProvider(
            [](const std::string& scriptName, const std::string& textId) -> std::optional<std::string> {
                auto* scripts = ScriptEngine::GetService<ScriptManager>();
                const Script* script = scripts ? scripts->LoadScript(scriptName) : nullptr;
                if (!script) return std::nullopt;
                ScriptLine line;
                for (std::size_t i = 0; i < script->lineCount(); ++i) {
                    const ScriptLineKind kind = script->KindAt(i);
                    // The kind is known without reading the line, so labels and other lines that
                    // carry no text are passed over cheaply.
                    if (kind != ScriptLineKind::Print && kind != ScriptLineKind::Command) continue;
                    script->ReadLine(i, line);
                    // A printed line knows its text id. A command's id is computed from the script
                    // name and its nameless parameter, so both kinds of text can be found by id
                    // alone; the first match wins.
                    if (line.kind == ScriptLineKind::Print && line.textId() == textId) return std::string(line.text());
                    if (line.kind == ScriptLineKind::Command)
                        if (const auto* text = line.NamelessParameter();
                            text && ScriptParser::TextId(scriptName, text->value) == textId)
                            return std::string(text->value);
                }
                return std::nullopt;
            });
    SubscribeInput();
    co_return;
}

// Playback ends first, then every callback that captured this player is taken back from the
// services that hold it: input, choices, state and texts. Left in place, they would call into a
// player that is being taken down.
void ScriptPlayer::DestroyService() {
    Stop();
    transientCancel_->Cancel();
    UnsubscribeInput();
    if (choiceBackend_ && choiceListener_) choiceBackend_->RemoveSelectionListener(choiceListener_);
    choiceListener_ = {};
    if (auto* state = ScriptEngine::GetService<StateManager>()) state->SetPlaybackProvider({});
    if (auto* texts = ScriptEngine::GetService<TextManager>()) texts->SetScriptSourceProvider({});
    ClearPlayback();
}

void ScriptPlayer::ResetService() {
    Stop();
    transientCancel_->Cancel();
    // A cancelled source stays cancelled, so choices picked after the reset need a new one;
    // otherwise their commands would get a token that is already cancelled.
    transientCancel_ = std::make_unique<CancellationTokenSource>();
    skip_ = false;
    autoPlay_ = false;
    ClearPlayback();
    onStageChanged.Invoke();
}

// Forgets the place, the return spots, the waiting choices and the stage, but does not end a run.
// Callers stop playback beforehand, as the loop reads current_ and index_ for each line.
void ScriptPlayer::ClearPlayback() {
    current_.reset();
    loaded_.clear();
    index_ = 0;
    gosubStack_.clear();
    choicePoint_ = -1;
    choiceHandlers_.clear();
    stage_ = {};
}

// --- input --------------------------------------------------------------------------------------

void ScriptPlayer::SubscribeInput() {
    auto* input = ScriptEngine::GetService<InputManager>();
    // Without an input service, or without one of the samplers, the player still works; Continue
    // can be called directly.
    if (!input) return;
    if (InputSampler* sampler = input->GetSampler("Continue"))
        inputListeners_.emplace_back(sampler, sampler->onStart.AddListener([this] { Continue(); }));
    if (InputSampler* sampler = input->GetSampler("Page"))
        axisListeners_.emplace_back(sampler, sampler->onAxisChanged.AddListener([this](float value) {
            // Only the positive direction goes on; a negative or zero value does nothing.
            if (value > 0) Continue();
        }));
}

void ScriptPlayer::UnsubscribeInput() {
    for (auto& [sampler, handle] : inputListeners_) sampler->onStart.RemoveListener(handle);
    for (auto& [sampler, handle] : axisListeners_) sampler->onAxisChanged.RemoveListener(handle);
    inputListeners_.clear();
    axisListeners_.clear();
}

// One press does one thing: while text is being revealed it finishes the reveal, and only when the
// line is waiting does it move on. A press at any other time, such as during a timed wait, is not
// kept for later.
void ScriptPlayer::Continue() {
    if (revealingCount_ > 0)
        printBackend_->RevealAll();
    else if (waitingCount_ > 0)
        continueRequested_ = true;
}

void ScriptPlayer::SetSkipEnabled(bool enabled) {
    skip_ = enabled;
    // A reveal in progress is finished here; a line already waiting for input notices skip_
    // through the condition in WaitForContinueAsync.
    if (skip_ && revealingCount_ > 0) printBackend_->RevealAll();
}

// --- backends -----------------------------------------------------------------------------------

void ScriptPlayer::SetPrintBackend(std::unique_ptr<PrintBackend> backend) {
    // Passing null brings back the log backend and clears the flag, so a later initialization may
    // install the printer service again. printBackend_ itself is never left null, which is why its
    // users do not check it.
    printBackendGiven_ = backend != nullptr;
    printBackend_ = backend ? std::move(backend) : std::make_unique<LogPrintBackend>();
}

void ScriptPlayer::SetChoiceBackend(std::unique_ptr<ChoiceBackend> backend) {
    // The old backend may outlive this call elsewhere or be destroyed by the assignment below, so
    // its listener is removed while the pointer is still valid.
    if (choiceBackend_ && choiceListener_) choiceBackend_->RemoveSelectionListener(choiceListener_);
    choiceListener_ = {};
    choiceBackend_ = std::move(backend);
    if (choiceBackend_)
        choiceListener_ = choiceBackend_->AddSelectionListener(
            [this](const ChoiceState& choice) { PlayChoiceAsync(choice).Forget(); });
}

// --- loading ------------------------------------------------------------------------------------

std::unique_ptr<Command> ScriptPlayer::MakeCommand(const ScriptLine& line, const std::string& scriptName,
                                                   std::vector<ScriptDiagnostic>& errors) const {
    if (line.kind == ScriptLineKind::Command) return commands_.Create(line, scriptName, errors);
    if (line.kind != ScriptLineKind::Print) return nullptr;
    // A text line is a @print with the line's own text id (which may be an explicit one).
    const ScriptParameter parameters[] = {{"", line.text(), true, 1}, {"author", line.author(), false, 1}};
    // An empty author is left out by passing only the first of the two parameters, so the command
    // sees it as not given.
    const ScriptLine print =
        ScriptLine::MakeCommand(line.lineNumber, "print", std::span(parameters, line.author().empty() ? 1 : 2));
    auto command = commands_.Create(print, scriptName, errors);
    // Create may give null or, if another type is registered as print, something that is no
    // PrintCommand; the cast covers both.
    if (auto* printCommand = dynamic_cast<PrintCommand*>(command.get()))
        printCommand->text.SetValue(LocalizableString{scriptName, line.textId(), std::string(line.text())});
    return command;
}

// Returns the cached script if there is one, otherwise loads, checks and preloads it. Null means
// it cannot be played or the player is gone, so callers check the lifetime token before they use a
// member.
Task<ScriptPlayer::LoadedPtr> ScriptPlayer::LoadAsync(const std::string& scriptName) {
    if (const auto it = loaded_.find(scriptName); it != loaded_.end()) co_return it->second;
    auto* scripts = ScriptEngine::GetService<ScriptManager>();
    if (!scripts) {
        Log::Error("Cannot load script '" + scriptName + "': the engine has no script service");
        co_return nullptr;
    }
    std::shared_ptr<const Script> script = scripts->LoadShared(scriptName);  // logs what is wrong with it
    if (!script) {
        Log::Error("Cannot play script '" + scriptName + "': it is missing or does not parse");
        co_return nullptr;
    }
    auto loaded = MakeLoaded(std::move(script));
    // Cached before the preload is awaited, so another request for the same name in the meantime
    // shares this object instead of building a second one.
    loaded_[scriptName] = loaded;
    if (!co_await PreloadAsync(*loaded)) co_return nullptr;
    co_return loaded;
}

ScriptPlayer::LoadedPtr ScriptPlayer::MakeLoaded(std::shared_ptr<const Script> script) {
    auto loaded = std::make_shared<LoadedScript>(std::move(script));
    const Script& parsed = loaded->script;
    const std::string& name = parsed.name();
    loaded->broken.resize(parsed.lineCount());
    // Checked with one command of each kind read line after line (the same problems as making
    // each); a printed line always makes a @print, so only command lines need it.
    // A statement written many times is checked once (its problems depend only on its text).
    CommandRegistry::Workspace workspace;
    struct Checked {
        bool ok = false;
        bool preloads = false;
        std::vector<std::string> problems;
    };
    std::unordered_map<std::string_view, Checked> checked;
    // Only the lines that need it are read in full: a statement's text is enough to know it again.
    std::vector<ScriptDiagnostic> errors;
    ScriptLine line;
    for (std::size_t i = 0; i < parsed.lineCount(); ++i) {
        if (parsed.KindAt(i) != ScriptLineKind::Command) continue;
        // The key is a view into the script's own text, which loaded keeps alive for longer than
        // this map. try_emplace tells whether the statement is new.
        const auto [known, fresh] = checked.try_emplace(parsed.StatementAt(i));
        Checked& check = known->second;
        // A known statement needs no reading unless it preloads: then each of its lines gets a
        // command of its own, made from the line below.
        if (fresh || check.preloads) parsed.ReadLine(i, line);
        if (fresh) {
            std::vector<ScriptDiagnostic> found;
            check.ok = commands_.Read(line, name, found, workspace) != nullptr;
            check.preloads = check.ok && commands_.PreloadsResources(line.command());
            for (auto& problem : found) check.problems.push_back(std::move(problem.message));
        }
        const int lineNumber = static_cast<int>(i) + 1;
        for (const std::string& problem : check.problems) errors.push_back({name, lineNumber, problem});
        if (!check.ok)
            loaded->broken[i] = true;
        else if (check.preloads)
            loaded->commands[i] = MakeCommand(line, name, errors);
    }
    for (const auto& error : errors) Log::Error("Script " + error.ToString());
    return loaded;
}

// Gives the command of a line, making it on first use and keeping it in the script. Null means
// there is nothing to execute: a line of another kind or a broken one. Callers then simply go on
// to the next line.
Command* ScriptPlayer::CommandAt(LoadedScript& script, std::size_t index) const {
    const ScriptLineKind kind = script.script.KindAt(index);
    if (kind != ScriptLineKind::Print && kind != ScriptLineKind::Command) return nullptr;
    std::unique_ptr<Command>& command = script.commands[index];
    if (!command && !script.broken[index]) {
        // The line was checked at load, so making its command now changes nothing but when.
        const ScriptLine line = script.script.Line(index);
        std::vector<ScriptDiagnostic> errors;
        command = MakeCommand(line, script.script.name(), errors);
        for (const auto& error : errors) Log::Error("Script " + error.ToString());
        // Remembered as broken, so a jump back to this line does not try again and log the same
        // errors.
        if (!command) script.broken[index] = true;
    }
    return command.get();
}

// Preloads the commands made so far, one after another. A failed preload is logged and does not
// stop the rest, so false has one meaning: the player was destroyed during an await and must not
// be touched.
Task<bool> ScriptPlayer::PreloadAsync(const LoadedScript& loaded) {
    const CancellationToken alive = lifetime_.Token();
    for (const auto& [index, command] : loaded.commands) {
        if (!command) continue;
        try {
            co_await command->PreloadResourcesAsync();
        } catch (const std::exception& e) {
            Log::Error("Script command failed to preload at " + command->Location() + ": " + e.what());
        }
        if (alive.IsCancellationRequested()) co_return false;
    }
    co_return true;
}

// Keeps the script being played and those that a Gosub will return to. Callers set current_ before
// calling. Erasing gives up the cache's share only; a coroutine holding a LoadedPtr can finish its
// line.
void ScriptPlayer::DropUnusedScripts() {
    std::erase_if(loaded_, [&](const auto& entry) {
        if (entry.second == current_) return false;
        return std::none_of(gosubStack_.begin(), gosubStack_.end(),
                            [&](const PlaybackSpot& spot) { return spot.scriptName == entry.first; });
    });
}

// --- playback -----------------------------------------------------------------------------------

const Script* ScriptPlayer::PlayedScript() const { return current_ ? &current_->script : nullptr; }

std::string ScriptPlayer::PlayedScriptName() const { return current_ ? current_->script.name() : std::string(); }

PlaybackSpot ScriptPlayer::Spot() const {
    return current_ ? PlaybackSpot{current_->script.name(), index_, 0} : PlaybackSpot{};
}

// Tells where a restored story should go on. A printed line in progress is shown again, while any
// other running command counts as done: at index 6 a print gives 6 and a wait gives 7. Between
// lines it is the index itself.
int ScriptPlayer::ResumeIndex() const {
    if (loopCommand_ && !dynamic_cast<const PrintCommand*>(loopCommand_)) return index_ + 1;
    return index_;
}

// Strings are taken by value because the coroutine outlives the caller's arguments. The new place
// is set only after the script and label are found, so a bad name or label leaves playback stopped
// with the old script still current. An empty label starts at line index 0.
Task<> ScriptPlayer::PreloadAndPlayAsync(std::string scriptName, std::string label) {
    const CancellationToken alive = lifetime_.Token();
    Stop();
    LoadedPtr loaded = co_await LoadAsync(scriptName);
    if (alive.IsCancellationRequested() || !loaded) co_return;
    std::size_t index = 0;
    if (!label.empty()) {
        const auto found = loaded->script.FindLabel(label);
        if (!found) {
            Log::Error("Cannot play script '" + scriptName + "' at label '" + label +
                       "': the script has no such label");
            co_return;
        }
        index = *found;
    }
    Stop();  // in case something started while the script was preloading
    current_ = std::move(loaded);
    index_ = static_cast<int>(index);
    gosubStack_.clear();
    choicePoint_ = -1;
    choiceHandlers_.clear();
    DropUnusedScripts();
    StartRun();
}

void ScriptPlayer::Play() { StartRun(); }

// Does nothing while a run is active or when no script is set, so callers need not check. Each run
// gets a new number and its own cancellation source, so that cancelling an old run cannot reach
// the new one.
void ScriptPlayer::StartRun() {
    if (playing_ || !current_) return;
    playing_ = true;
    ++run_;
    runCancel_ = std::make_unique<CancellationTokenSource>();
    onPlay.Invoke();
    RunAsync(run_, runCancel_->Token()).Forget();
}

// Bookkeeping comes first and cancellation after it: cancelling may resume the loop at once, and
// it must then already find a different run_. The source is moved into a local so that nothing
// started meanwhile is affected. Calling it while stopped changes nothing and fires no event.
void ScriptPlayer::Stop() {
    if (!playing_) return;
    playing_ = false;
    ++run_;
    loopCommand_ = nullptr;
    pendingJump_.reset();
    stopRequested_ = false;
    if (auto cancel = std::move(runCancel_)) cancel->Cancel();
    onStop.Invoke();
}

// Executes lines until the script ends, a stop is asked for or the run is replaced. The run number
// and token are those of this run; after each await they are compared with the player's state
// before any member is changed.
Task<> ScriptPlayer::RunAsync(unsigned run, CancellationToken token) {
    const CancellationToken alive = lifetime_.Token();
    try {
        for (;;) {
            if (alive.IsCancellationRequested() || run != run_) co_return;
            // This copy keeps the script and its commands alive during the line, even when a jump
            // or a loaded game replaces current_ meanwhile.
            const LoadedPtr script = current_;
            if (!script || index_ < 0 || static_cast<std::size_t>(index_) >= script->script.lines().size()) break;

            const std::uint64_t frame = world_.time().frameCount();
            if (frame != frameOfLastLine_) {
                frameOfLastLine_ = frame;
                linesThisFrame_ = 0;
            }
            // Lines that never wait, such as a Goto back to its own label, would otherwise hold
            // the program in this loop for good. Past the limit the loop sleeps until the next
            // frame with index_ unchanged, so the same line is tried again. The counter is a
            // member, so restarting playback within a frame does not reset it.
            if (++linesThisFrame_ > kLinesPerFrame) {
                co_await NextFrame(token);
                continue;
            }

            const auto at = static_cast<std::size_t>(index_);
            // Requests belong to one line; one left over from an earlier line must not act on this
            // one.
            pendingJump_.reset();
            stopRequested_ = false;
            if (Command* command = CommandAt(*script, at)) {
                // Marks which command the loop is executing. Goto, Gosub, Return and Stop compare
                // themselves with it to know that their request is to be left for this loop.
                loopCommand_ = command;
                co_await ExecuteLineAsync(script, at, token);
                // When the run was replaced, Stop has cleared loopCommand_ and a newer run may
                // have set its own, so this loop leaves without touching it.
                if (alive.IsCancellationRequested() || run != run_) co_return;
                loopCommand_ = nullptr;
            }
            // Jumps are applied only now, after the command has finished, so it is not cut off by
            // its own request. The jump sets the index itself and therefore bypasses the step to
            // the next line.
            if (pendingJump_) {
                current_ = pendingJump_->first;
                index_ = static_cast<int>(pendingJump_->second);
                pendingJump_.reset();
                DropUnusedScripts();
                continue;
            }
            // Moved on before the stop is handled, so that playing again begins after the stopping
            // line. Stopping at index 4 leaves 5.
            index_ = static_cast<int>(at) + 1;
            if (stopRequested_) {
                stopRequested_ = false;
                Stop();
                co_return;
            }
        }
    } catch (const OperationCanceledException&) {
        co_return;  // stopped; Stop() already did the bookkeeping
    }
    // Leaves index_ at the line count after a normal end, so Play would find nothing more to run.
    // A replaced run must not stop its successor, hence the check.
    if (!alive.IsCancellationRequested() && run == run_) Stop();  // the end of the script
}

// Runs one command whose entry CommandAt has already filled. Every failure of the command itself
// ends here as a log entry, so the caller goes on to the next line; only cancellation by the given
// token passes through. The script is held by value to keep the command alive across the await.
Task<> ScriptPlayer::ExecuteLineAsync(LoadedPtr script, std::size_t index, CancellationToken token) {
    Command& command = *script->commands.at(index);
    // Fired before the condition is looked at, so listeners also hear of lines that are then
    // skipped. onCommandExecuted at the end fires only for a command that finished without an
    // error.
    onCommandReached.Invoke(command);
    if (command.condition.HasValue()) {
        auto* variables = ScriptEngine::GetService<CustomVariableManager>();
        if (!variables) {
            LogCommandError(command,
                            "if:\"" + *command.condition + "\" cannot be evaluated: the engine has no variable store");
            co_return;
        }
        const auto result = Expression::EvaluateBool(*command.condition, variables->store());
        // A condition that cannot be evaluated skips the line like a false one, but with an error
        // in the log.
        if (!result) {
            LogCommandError(command, "if:\"" + *command.condition + "\": " + result.message());
            co_return;
        }
        if (!result.value()) co_return;
    }
    // Exception boundary: a command fails by throwing from its execution, and this is where the
    // story reports it as the command's error and goes on (docs/engine.md, "Reporting a failure").
    try {
        co_await command.ExecuteAsync(token);
    } catch (const OperationCanceledException&) {
        // Our own token means playback or the choice was stopped, and the caller has to unwind.
        if (token.IsCancellationRequested()) throw;
        // Cancelled by something of its own, not by us: the story must not hang on it.
        LogCommandError(command, "the command was cancelled");
        co_return;
    } catch (const std::exception& e) {
        LogCommandError(command, e.what());
        co_return;
    }
    onCommandExecuted.Invoke(command);
}

// Runs a piece of script text outside the main loop, without changing current_ or index_ while its
// lines execute. The text is parsed and checked like a script from the content but never enters
// the cache.
Task<> ScriptPlayer::PlayTransientAsync(std::string name, std::string scriptText) {
    const CancellationToken alive = lifetime_.Token();
    ScriptParseResult parsed = ScriptParser::Parse(name, std::move(scriptText));
    if (!parsed.ok()) {
        for (const auto& error : parsed.errors) Log::Error("Script " + error.ToString());
        co_return;
    }
    auto loaded = MakeLoaded(std::make_shared<const Script>(std::move(parsed.script)));
    if (!co_await PreloadAsync(*loaded)) co_return;
    // Jumps and stops asked for by its lines wait until every line has run, as a choice's
    // assignments, jump and extra lines all belong to one pick.
    TransientRun transient{loaded.get(), std::nullopt, false};
    // Registered by address so that TransientOf can match a command to it. The object lives in
    // this coroutine's frame, so each way out removes it unless the player, and the list with it,
    // is already gone.
    transients_.push_back(&transient);
    // This token is separate from the run's, so Stop does not cut off a choice's remaining lines;
    // destroying or resetting the service does.
    const CancellationToken token = transientCancel_->Token();
    for (std::size_t i = 0; i < loaded->script.lines().size(); ++i) {
        if (!CommandAt(*loaded, i)) continue;
        try {
            co_await ExecuteLineAsync(loaded, i, token);
        } catch (...) {
            if (!alive.IsCancellationRequested()) std::erase(transients_, &transient);
            throw;
        }
        if (alive.IsCancellationRequested()) co_return;
    }
    std::erase(transients_, &transient);
    // A jump wins over a stop. With several jumps the last one counts, since each overwrites the
    // one before.
    if (transient.jump) {
        Stop();
        current_ = std::move(transient.jump->first);
        index_ = static_cast<int>(transient.jump->second);
        DropUnusedScripts();
        StartRun();
    } else if (transient.stop) {
        Stop();
    }
}

// The waiting choices are forgotten before anything runs, so a save made from here on does not
// bring them back. The choice is taken by value because the pick's lines may outlast the backend's
// own copy.
Task<> ScriptPlayer::PlayChoiceAsync(ChoiceState choice) {
    const CancellationToken alive = lifetime_.Token();
    choicePoint_ = -1;
    choiceHandlers_.clear();
    const unsigned before = run_;
    co_await PlayTransientAsync(PlayedScriptName() + "#choice", choice.onSelectScript);
    if (alive.IsCancellationRequested()) co_return;
    // A jump in the pick's lines has already started a run and changed run_. Only when it is
    // unchanged does the story resume where it stood.
    if (choice.autoPlay && run_ == before) StartRun();
}

// Turns a target into a loaded script and a line index. While "Intro" is played, ".Wait" means
// label Wait in Intro, and a name without a label means the first line. Whatever is missing is
// thrown, so it becomes the jumping command's error.
Task<std::pair<ScriptPlayer::LoadedPtr, std::size_t>> ScriptPlayer::ResolveAsync(const NamedString& target) {
    const std::string name = target.name.empty() ? PlayedScriptName() : target.name;
    const std::string written = target.name + (target.value ? "." + *target.value : std::string());
    if (name.empty()) throw std::runtime_error("'" + written + "' names no script, and none is played");
    LoadedPtr loaded = co_await LoadAsync(name);
    if (!loaded) throw std::runtime_error("script '" + name + "' cannot be played");
    std::size_t index = 0;
    if (target.value) {
        const auto found = loaded->script.FindLabel(*target.value);
        if (!found) throw std::runtime_error("script '" + name + "' has no label '" + *target.value + "'");
        index = *found;
    }
    co_return std::pair{std::move(loaded), index};
}

// Finds the choice script that owns the issuer by comparing addresses, so the same statement in
// another script does not match.
ScriptPlayer::TransientRun* ScriptPlayer::TransientOf(const Command& issuer) const {
    for (TransientRun* transient : transients_)
        for (const auto& [index, command] : transient->script->commands)
            if (command.get() == &issuer) return transient;
    return nullptr;
}

// The one place where a found target takes effect, and when depends on the issuer. A loop command
// leaves it to RunAsync, a choice's line leaves it until all the choice's lines have run, and any
// other command switches playback at once. Moving on also means the choices noted so far are no
// longer a place to restore.
void ScriptPlayer::JumpTo(LoadedPtr script, std::size_t index, const Command& issuer) {
    choicePoint_ = -1;
    choiceHandlers_.clear();
    if (IsLoopCommand(issuer)) {
        pendingJump_ = std::pair{std::move(script), index};
        return;
    }
    if (TransientRun* transient = TransientOf(issuer)) {
        transient->jump = std::pair{std::move(script), index};
        return;
    }
    Stop();
    current_ = std::move(script);
    index_ = static_cast<int>(index);
    DropUnusedScripts();
    StartRun();
}

Task<> ScriptPlayer::GotoAsync(NamedString target, const Command& issuer) {
    const CancellationToken alive = lifetime_.Token();
    // Both values are taken before the await, because loopCommand_ and run_ may have changed when
    // the target is loaded. A jump from outside the loop is not dropped for a changed run, since
    // it does not belong to one.
    const bool fromLoop = IsLoopCommand(issuer);
    const unsigned run = run_;
    auto [script, index] = co_await ResolveAsync(target);
    if (alive.IsCancellationRequested() || (fromLoop && run != run_)) co_return;  // stopped while the target loaded
    JumpTo(std::move(script), index, issuer);
}

Task<> ScriptPlayer::GosubAsync(NamedString target, const Command& issuer) {
    const CancellationToken alive = lifetime_.Token();
    // Refused before anything is loaded or pushed, so the stack stays as it was.
    if (gosubStack_.size() >= kMaxGosubDepth)
        throw std::runtime_error("@Gosub nested more than " + std::to_string(kMaxGosubDepth) +
                                 " deep (a @Gosub that never comes back with @Return?)");
    const bool fromLoop = IsLoopCommand(issuer);
    const unsigned run = run_;
    // From the played script the story comes back after the Gosub; from a choice, where it stood.
    const PlaybackSpot back{PlayedScriptName(), fromLoop ? index_ + 1 : index_, 0};
    auto [script, index] = co_await ResolveAsync(target);
    if (alive.IsCancellationRequested() || (fromLoop && run != run_)) co_return;
    // Pushed only once the target is known to exist, so a failed Gosub leaves no return spot. It
    // comes before the jump because DropUnusedScripts consults the stack and would otherwise let
    // go of the calling script.
    if (back.Valid()) gosubStack_.push_back(back);
    JumpTo(std::move(script), index, issuer);
}

Task<> ScriptPlayer::ReturnAsync(const Command& issuer) {
    const CancellationToken alive = lifetime_.Token();
    if (gosubStack_.empty()) throw std::runtime_error("@Return without a @Gosub to return to");
    const bool fromLoop = IsLoopCommand(issuer);
    const unsigned run = run_;
    // Copied and not yet popped: when the script cannot be loaded the spot stays on the stack, and
    // while it is there the script is not dropped as unused.
    const PlaybackSpot back = gosubStack_.back();
    LoadedPtr script = co_await LoadAsync(back.scriptName);
    if (!script) throw std::runtime_error("cannot return to script '" + back.scriptName + "'");
    if (alive.IsCancellationRequested() || (fromLoop && run != run_)) co_return;
    gosubStack_.pop_back();
    // A spot from a saved game may lie outside the script as it is now. With 10 lines, 14 becomes
    // 10, which is the end, and a negative index becomes 0.
    const auto index =
        static_cast<std::size_t>(std::clamp(back.lineIndex, 0, static_cast<int>(script->script.lines().size())));
    JumpTo(std::move(script), index, issuer);
}

// Within the loop or a choice's script the stop is only noted, so the line or the choice can
// finish first; from anywhere else it takes effect at once.
void ScriptPlayer::StopFrom(const Command& issuer) {
    if (IsLoopCommand(issuer))
        stopRequested_ = true;
    else if (TransientRun* transient = TransientOf(issuer))
        transient->stop = true;
    else
        Stop();
}

void ScriptPlayer::NoteChoiceAdded(const Command& issuer, const std::string& handlerId) {
    if (!IsLoopCommand(issuer)) return;
    // Keeps the first choice of a group: with choices at 7, 8 and 9 the point stays 7, and
    // replaying from there adds all three again. Choices added from outside the main loop are not
    // noted, as no line of the played script could repeat them.
    if (choicePoint_ < 0) choicePoint_ = index_;
    choiceHandlers_.insert(handlerId);
}

Task<> ScriptPlayer::PrintAsync(PrintedMessage message, bool waitForInput, CancellationToken token) {
    const CancellationToken alive = lifetime_.Token();
    {
        // The scope ends before the wait below begins, so Continue can tell the two phases apart
        // by their counters.
        const CountScope revealing(alive, revealingCount_);
        auto printing = printBackend_->PrintAsync(message, token);
        // Asked for between starting the print and awaiting it, since the await would otherwise
        // last for the whole reveal.
        if (skip_) printBackend_->RevealAll();
        co_await printing;
    }
    if (alive.IsCancellationRequested() || !waitForInput || skip_) co_return;
    // The longer delay wins: a backend's 0.5 with a minimum of 1 waits 1 second. It matters only
    // while auto-play is on.
    const float delay = std::max(printBackend_->AutoPlayDelay(message), minAutoPlayDelay_);
    const CountScope waiting(alive, waitingCount_);
    // Input from an earlier wait must not end this one.
    continueRequested_ = false;
    co_await WaitForContinueAsync(delay, token);
}

Task<> ScriptPlayer::WaitForContinueAsync(float delay, CancellationToken token) {
    const CancellationToken alive = lifetime_.Token();
    const double start = world_.time().time();
    // Both functions hold the lifetime token by value and ask it first, because they may be called
    // after the player is gone. The tiny tolerance keeps a rounding error in the subtraction from
    // holding the line a frame too long.
    const auto done = [alive, this, start, delay] {
        if (alive.IsCancellationRequested()) return true;
        return continueRequested_ || skip_ || (autoPlay_ && world_.time().time() - start + 1e-9 >= delay);
    };
    // Only the player's input, a mode switched by the game or auto-play's delay ends the wait, so a
    // front end may sleep until one of them.
    const auto secondsUntilTime = [alive, this, start, delay]() -> double {
        if (alive.IsCancellationRequested()) return 0.0;
        if (!autoPlay_) return std::numeric_limits<double>::infinity();
        // Game time is converted to real time: with a delay of 2, 1 second passed and a scale of
        // 0.5, 2 real seconds remain. At scale 0 game time stands still, so only input or a change
        // of mode can end the wait.
        const double scale = world_.time().timeScale();
        if (scale <= 0) return std::numeric_limits<double>::infinity();
        return (start + delay - world_.time().time()) / scale;
    };
    co_await WaitUntilWoken(done, secondsUntilTime, token);
    if (!alive.IsCancellationRequested()) continueRequested_ = false;
}

// --- stage --------------------------------------------------------------------------------------

void ScriptPlayer::SetBackground(std::string picture) {
    stage_.background = std::move(picture);
    onStageChanged.Invoke();
}

void ScriptPlayer::ShowCharacter(const std::string& id, std::string picture, std::optional<float> position) {
    StageCharacter* character = stage_.Find(id);
    if (!character) {
        // A new character starts at 0.5 unless a position is given; one already on the stage, even
        // hidden, keeps its place. The pointer is taken again after the insertion because the
        // element is new.
        stage_.characters.push_back({id, {}, 0.5f, true});
        character = &stage_.characters.back();
    }
    character->picture = std::move(picture);
    if (position) character->position = *position;
    character->visible = true;
    onStageChanged.Invoke();
}

void ScriptPlayer::HideCharacter(const std::string& id) {
    if (StageCharacter* character = stage_.Find(id); character && character->visible) {
        // The entry stays in the list, so showing the character again without a position puts it
        // back where it stood. Hiding an unknown or hidden one fires no event.
        character->visible = false;
        onStageChanged.Invoke();
    }
}

// --- saved games --------------------------------------------------------------------------------

void ScriptPlayer::SaveGameState(StateMap& game) {
    // Written even when nothing is played: the script name is then empty, and loading restores
    // just the stage. The line is ResumeIndex, so a save during a timed wait continues after it.
    StateMap::Json record = {{"scriptName", PlayedScriptName()},
                             {"lineIndex", ResumeIndex()},
                             {"playing", playing_},
                             {"gosubStack", StateMap::Json::array()},
                             {"choicePoint", choicePoint_},
                             {"choiceHandlers", StateMap::Json::array()},
                             {"stage", stage_.ToJson()}};
    for (const auto& spot : gosubStack_) record["gosubStack"].push_back(SpotJson(spot));
    for (const auto& handler : choiceHandlers_) record["choiceHandlers"].push_back(handler);
    game.SetRaw(StateMap::DefaultKey<ScriptPlayer>(), std::move(record));
}

// Replaces the present state with the saved one. The old playback is cleared first, so every early
// way out leaves an empty story, or only the saved stage, rather than a mixture of two games.
// Listeners hear of the stage before the script is loaded.
Task<> ScriptPlayer::LoadGameStateAsync(const StateMap& game) {
    const CancellationToken alive = lifetime_.Token();
    Stop();
    ClearPlayback();
    const std::string key = StateMap::DefaultKey<ScriptPlayer>();
    const StateMap::Json* raw = game.GetRaw(key);
    if (!raw) {
        onStageChanged.Invoke();
        co_return;
    }
    // Shared way out for a damaged record. The stage event is fired here too, so a display drops
    // the previous game's pictures.
    const auto fail = [&](const std::string& why) {
        Log::Warning("State record '" + key + "' could not be read (" + why + "); the story starts from nothing");
        ClearPlayback();
        onStageChanged.Invoke();
    };
    auto saved = ReadSavedRecord(*raw);
    if (!saved) co_return fail(saved.message());
    stage_ = std::move(saved->stage);
    const std::string scriptName = saved->scriptName;
    const int lineIndex = saved->lineIndex;
    const bool wasPlaying = saved->playing;
    const int choicePoint = saved->choicePoint;
    std::vector<PlaybackSpot> gosubs = std::move(saved->gosubStack);
    const std::set<std::string> handlers = std::move(saved->choiceHandlers);
    onStageChanged.Invoke();
    if (scriptName.empty()) co_return;

    LoadedPtr script = co_await LoadAsync(scriptName);
    if (alive.IsCancellationRequested()) co_return;
    if (!script) {
        Log::Error("The saved game plays script '" + scriptName + "', which cannot be loaded");
        co_return;
    }
    current_ = std::move(script);
    const int lines = static_cast<int>(current_->script.lines().size());
    // A story resumed at or past the end of a script that has since become shorter would show
    // nothing and wait for nothing: a blank screen. Its start is the nearest place that exists.
    if (lineIndex > lines || (wasPlaying && lineIndex == lines && lineIndex > 0)) {
        Log::Warning("The saved game's place, line " + std::to_string(lineIndex + 1) + " of script '" + scriptName +
                     "', is past the end of the script (" + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
                     " now); it plays from the script's start");
        // With 10 lines now, a saved index of 12 comes here in any case, while 10 does so only if
        // the story was playing; a stopped story at 10 had reached its end and stays there. The
        // saved return spots are not taken over, as the story begins anew.
        index_ = 0;
        if (const auto& tell = SavedSpotGone()) tell(PlaybackSpot{scriptName, lineIndex, 0}, lines);
        StartRun();
        co_return;
    }
    index_ = std::clamp(lineIndex, 0, lines);
    gosubStack_ = std::move(gosubs);
    if (!wasPlaying && choicePoint >= 0 && choicePoint < static_cast<int>(current_->script.lines().size())) {
        // Saved while the choices waited: play their lines again so the same choices come back.
        if (choiceBackend_)
            for (const auto& handler : handlers) choiceBackend_->ClearChoices(handler);
        // Going back to the first choice's line also runs whatever follows it, up to the stop
        // where the game was saved.
        index_ = choicePoint;
        StartRun();
    } else if (wasPlaying) {
        StartRun();
    }
}

}  // namespace engine
