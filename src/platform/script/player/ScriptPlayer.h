#pragma once
// The script player: loads a story script (through the script service), creates a command for each
// of its command lines, preloads them, and plays the lines one after another: printed text goes to
// the printer and waits for the player, commands run and are awaited. Jumps (Goto, Gosub, Return),
// Stop, skip mode and auto-play live here; the commands only ask for them.
//
// When things happen:
//   - PreloadAndPlayAsync stops what plays, loads and preloads the script and starts playing at the
//     label; it completes once playback has started (playing flag true, onPlay raised), not when
//     the script ends. A script that is missing or does not parse is logged and nothing plays.
//   - Playback runs inside the frame loop: lines that do not wait all run in the frame that reached
//     them. A line that loops back on itself without waiting gets one frame per 10,000 lines, so a
//     broken script cannot freeze the game.
//   - A command that fails (throws, or its `if:` does not evaluate) is logged as
//     "Script command failed at <Script>:<line> @<alias>: <reason>" and playback goes on with the next
//     line. A false `if:` skips the command silently.
//   - After a printed line the player waits for input (WaitingForInput): the "Continue" input
//     sampler starting, the "Page" sampler paging forward, or Continue(). Auto-play goes on by
//     itself after the message's delay (at least MinAutoPlayDelay seconds of game time); in skip
//     mode lines are shown at once and nothing waits. A continue while a line is still revealing
//     reveals it at once instead.
//   - Stop() ends playback at once (the line playing is cancelled); Play() resumes at the line that
//     was playing. @Stop resumes after itself. onStop is raised whenever playback ends, including at
//     the end of a script.
//   - A picked choice (the choice backend's selection notification) plays the choice's on-select
//     script as a short transient script; a jump in it continues the story there, otherwise the
//     story resumes by itself when the choice says so (autoPlay).
//   - Game saves: the playback spot goes to the state service (its playback provider) and the
//     player's own record (spot, playing flag, Gosub returns, stage, pending choices) goes into the
//     slot; a load puts all of it back and resumes playing where the save was made.
//
// game.json, section "scriptPlayer" (optional):
//   {"minAutoPlayDelay": 0.5}   seconds auto-play waits at least after a printed line (0 or more)

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Lifetime.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/StatefulService.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/player/PlaybackBackends.h"
#include "platform/script/player/StageState.h"
#include "platform/script/scripts/Script.h"
#include "platform/script/state/GameStateMap.h"
#include "platform/ui/Event.h"

namespace engine {

class World;
class InputSampler;

class ScriptPlayer : public EngineService, public StatefulService {
public:
    static constexpr float kDefaultMinAutoPlayDelay = 0.5f;
    // Lines run back to back within one frame before the player lets a frame pass.
    static constexpr int kLinesPerFrame = 10000;
    // Gosubs not yet returned from. A @Gosub that never returns (one that jumps back to itself)
    // would otherwise grow the stack, and every save with it, for as long as the game runs.
    static constexpr std::size_t kMaxGosubDepth = 1000;

    ScriptPlayer(World& world, const EngineConfiguration& config);
    ~ScriptPlayer() override;
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    [[nodiscard]] static std::unique_ptr<EngineService> Create(World& world, const EngineConfiguration& config);

    // Registers more commands (the game's own) in every player the current world makes from now
    // on, after the built-in ones: the engine builds a new player each time it initialises. A new
    // world starts with none.
    using CommandRegistrar = std::function<void(CommandRegistry&)>;
    static void AddCommandRegistrar(CommandRegistrar registrar);
    // The built-in commands and every registrar's, as a player would have them (for the linter).
    static void RegisterAllCommands(CommandRegistry& registry);

    // Told when a loaded game's place lies past the end of its script (the script became shorter
    // after the save); the story then plays that script from its start. For every player of the
    // current world, so the game can tell the player; an empty function removes it.
    using SavedSpotGoneHandler = std::function<void(const PlaybackSpot& saved, int scriptLines)>;
    static void SetSavedSpotGoneHandler(SavedSpotGoneHandler handler);

    [[nodiscard]] Task<> InitializeServiceAsync(CancellationToken token) override;
    // Stops and forgets the script, the Gosub returns, the stage and the modes: a new game.
    void ResetService() override;
    void DestroyService() override;

    void SaveGameState(StateMap& game) override;
    [[nodiscard]] Task<> LoadGameStateAsync(const StateMap& game) override;

    // Built-in commands are registered at construction; the game adds its own here.
    [[nodiscard]] CommandRegistry& Commands() { return commands_; }
    [[nodiscard]] const CommandRegistry& Commands() const { return commands_; }

    // --- playback ------------------------------------------------------------------------------
    [[nodiscard]] Task<> PreloadAndPlayAsync(std::string scriptName, std::string label = "");
    // Resumes at the current line; does nothing while playing or without a script.
    void Play();
    void Stop();
    // Plays a script given as text (a choice's on-select script): its lines run one after another
    // against the played script, which stays the played one; a jump in it moves the story on.
    // Completes when its lines have run.
    [[nodiscard]] Task<> PlayTransientAsync(std::string name, std::string scriptText);

    [[nodiscard]] bool Playing() const { return playing_; }
    // The script played (or last played and stopped), or null.
    [[nodiscard]] const Script* PlayedScript() const;
    [[nodiscard]] std::string PlayedScriptName() const;
    // Index in PlayedScript()->lines of the line playing, or where Play() resumes.
    [[nodiscard]] int PlayedIndex() const { return index_; }
    [[nodiscard]] PlaybackSpot Spot() const;
    // Return spots of the Gosubs not yet returned from, oldest first.
    [[nodiscard]] const std::vector<PlaybackSpot>& GosubStack() const { return gosubStack_; }

    // --- modes and input -----------------------------------------------------------------------
    [[nodiscard]] bool SkipActive() const { return skip_; }
    void SetSkipEnabled(bool enabled);
    [[nodiscard]] bool AutoPlayActive() const { return autoPlay_; }
    void SetAutoPlayEnabled(bool enabled) { autoPlay_ = enabled; }
    [[nodiscard]] bool WaitingForInput() const { return waitingCount_ > 0; }
    [[nodiscard]] float MinAutoPlayDelay() const { return minAutoPlayDelay_; }
    // The player's "continue": reveals a line still revealing, or ends the wait after a line.
    void Continue();

    // --- stage ---------------------------------------------------------------------------------
    [[nodiscard]] const StageState& Stage() const { return stage_; }
    void SetBackground(std::string picture);
    void ShowCharacter(const std::string& id, std::string picture, std::optional<float> position);
    void HideCharacter(const std::string& id);

    // --- backends (tests and tools may replace them; before InitializeServiceAsync or after) ---
    void SetPrintBackend(std::unique_ptr<PrintBackend> backend);
    void SetChoiceBackend(std::unique_ptr<ChoiceBackend> backend);
    [[nodiscard]] ChoiceBackend* Choices() const { return choiceBackend_.get(); }

    // --- what commands call --------------------------------------------------------------------
    // `issuer` is the command asking; the player tells a command of the played script (the jump
    // happens when it returns) from one of a transient script (playback restarts at the target).
    // Each throws std::runtime_error for a target that does not exist, which the caller's
    // command-error path reports.
    [[nodiscard]] Task<> GotoAsync(NamedString target, const Command& issuer);
    [[nodiscard]] Task<> GosubAsync(NamedString target, const Command& issuer);
    [[nodiscard]] Task<> ReturnAsync(const Command& issuer);
    void StopFrom(const Command& issuer);
    // Prints one line and waits as a printed line does (unless waitForInput is false).
    [[nodiscard]] Task<> PrintAsync(PrintedMessage message, bool waitForInput, CancellationToken token);
    // A @choice of the played script added a choice to that handler: remembered so a game saved
    // at the choice puts the choices back on load.
    void NoteChoiceAdded(const Command& issuer, const std::string& handlerId);

    Event<> onPlay;
    Event<> onStop;
    Event<const Command&> onCommandExecuted;
    // Each line the player comes to, before its condition is looked at (tools that map what a play
    // reached: a jump to another script or a false condition never reports executed).
    Event<const Command&> onCommandReached;
    Event<> onStageChanged;

private:
    struct LoadedScript {
        explicit LoadedScript(std::shared_ptr<const Script> parsed) : source(std::move(parsed)), script(*source) {}
        LoadedScript(const LoadedScript&) = delete;
        LoadedScript& operator=(const LoadedScript&) = delete;
        std::shared_ptr<const Script> source;  // the script service's copy, shared
        const Script& script;
        // By line index, once made. Only commands with resources to preload are made at load: most
        // lines of a long script are never played in a session, and each command is an object.
        std::map<std::size_t, std::unique_ptr<Command>> commands;
        // Lines whose command cannot be made (logged once, at load): skipped when played.
        std::vector<bool> broken;
        ~LoadedScript();
    };
    using LoadedPtr = std::shared_ptr<LoadedScript>;
    using Jump = std::pair<LoadedPtr, std::size_t>;
    // A transient script running now, and what its lines asked for.
    struct TransientRun {
        const LoadedScript* script;
        std::optional<Jump> jump;
        bool stop;
    };
    [[nodiscard]] TransientRun* TransientOf(const Command& issuer) const;

    [[nodiscard]] Task<LoadedPtr> LoadAsync(const std::string& scriptName);
    // The script with every command line checked: a line whose command cannot be made is logged and
    // left out, and the rest of the script still plays. Commands that preload are made now.
    [[nodiscard]] LoadedPtr MakeLoaded(std::shared_ptr<const Script> script);
    // The line's command, made on first use; null for lines without one.
    [[nodiscard]] Command* CommandAt(LoadedScript& script, std::size_t index) const;
    // Preloads every command's resources; false when the player went away meanwhile.
    [[nodiscard]] Task<bool> PreloadAsync(const LoadedScript& loaded);
    [[nodiscard]] std::unique_ptr<Command> MakeCommand(const ScriptLine& line, const std::string& scriptName,
                                                       std::vector<ScriptDiagnostic>& errors) const;
    [[nodiscard]] Task<> RunAsync(unsigned run, CancellationToken token);
    // Runs the command of one line of `script`, `if:` and command errors included.
    [[nodiscard]] Task<> ExecuteLineAsync(LoadedPtr script, std::size_t index, CancellationToken token);
    [[nodiscard]] Task<> WaitForContinueAsync(float delay, CancellationToken token);
    [[nodiscard]] Task<> PlayChoiceAsync(ChoiceState choice);
    // Where playback resumes for a save made now: a line that prints is shown again, any other
    // command that is running is not run twice.
    [[nodiscard]] int ResumeIndex() const;
    void DropUnusedScripts();
    void StartRun();
    void ReleaseAll();
    void ClearPlayback();
    [[nodiscard]] bool IsLoopCommand(const Command& issuer) const { return &issuer == loopCommand_; }
    // Resolves "Script.Label" against the played script: the loaded script and the line index.
    [[nodiscard]] Task<std::pair<LoadedPtr, std::size_t>> ResolveAsync(const NamedString& target);
    void JumpTo(LoadedPtr script, std::size_t index, const Command& issuer);
    void SubscribeInput();
    void UnsubscribeInput();
    void ReadConfiguration(const EngineConfiguration& config);

    World& world_;
    CommandRegistry commands_;
    float minAutoPlayDelay_ = kDefaultMinAutoPlayDelay;

    std::map<std::string, LoadedPtr, std::less<>> loaded_;
    LoadedPtr current_;
    int index_ = 0;
    std::vector<PlaybackSpot> gosubStack_;
    StageState stage_;

    bool playing_ = false;
    unsigned run_ = 0;  // bumped by every start and stop, so a run that was stopped knows it
    std::unique_ptr<CancellationTokenSource> runCancel_;
    // Transient scripts outlive Stop (their own jump stops and restarts playback); a reset ends them.
    std::unique_ptr<CancellationTokenSource> transientCancel_ = std::make_unique<CancellationTokenSource>();
    const Command* loopCommand_ = nullptr;  // the played script's command now executing
    std::optional<Jump> pendingJump_;
    std::vector<TransientRun*> transients_;
    bool stopRequested_ = false;
    std::uint64_t frameOfLastLine_ = 0;
    int linesThisFrame_ = 0;

    bool skip_ = false;
    bool autoPlay_ = false;
    // Counted, not flagged: a stopped line's wait unwinds a frame later, after a new line may already
    // be waiting.
    int waitingCount_ = 0;
    int revealingCount_ = 0;
    bool continueRequested_ = false;

    int choicePoint_ = -1;  // first @choice line of the choices on screen, while none was picked
    std::set<std::string> choiceHandlers_;

    std::unique_ptr<PrintBackend> printBackend_;
    bool printBackendGiven_ = false;  // set by someone other than the player itself
    std::unique_ptr<ChoiceBackend> choiceBackend_;
    ListenerHandle choiceListener_;
    std::vector<std::pair<InputSampler*, ListenerHandle>> inputListeners_;
    std::vector<std::pair<InputSampler*, ListenerHandle>> axisListeners_;
    // Coroutines keep a copy of its token and read it after each wait: cancelled once the service is gone.
    Lifetime lifetime_;
};

}  // namespace engine
