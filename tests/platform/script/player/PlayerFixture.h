/*
 * Writes content files, starts the engine on them and drives the player frame by frame. The
 * constructor lays down the settings and a few assets, the test adds scripts, and Start
 * initializes the engine and swaps in the recording backends. Play then begins a script and
 * ContinueUntilStopped carries it to its next stop. Start must come before Play, Variable or any
 * use of the raw pointers, which do not outlive the engine.
 */
#pragma once
// The whole engine with the script player on a small content folder written by the test, with a
// recording printer and choice handler in place of the UI, so a test can play a script and see
// what was printed, what choices were offered and what the player logged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/async/FrameWait.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/setup/EngineServices.h"
#include "support/WorldFixture.h"

namespace engine::testing {

// Prints after `revealFrames` frames (sooner on RevealAll), and keeps every message it showed.
class RecordingPrinter final : public PrintBackend {
public:
    std::vector<PrintedMessage> printed;
    int revealFrames = 0;
    float autoDelay = 0;
    int revealAllCalls = 0;

    // The message is recorded after the reveal, so `printed` does not grow while a line is still
    // appearing. With revealFrames 30 and a RevealAll after two frames, the loop ends at its next
    // check and the message is recorded then.
    Task<> PrintAsync(PrintedMessage message, CancellationToken token) override {
        // Cleared for each message; otherwise one RevealAll would make all later lines appear at
        // once.
        revealedAll_ = false;
        for (int i = 0; i < revealFrames && !revealedAll_; ++i) co_await NextFrame(token);
        printed.push_back(std::move(message));
    }
    void RevealAll() override {
        ++revealAllCalls;
        revealedAll_ = true;
    }
    float AutoPlayDelay(const PrintedMessage&) const override { return autoDelay; }

    // A message by 'Kai' with the text 'One' reads 'Kai: One'; without an author the text stands
    // alone.
    [[nodiscard]] std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : printed) out.push_back(m.authorId.empty() ? m.text : m.authorId + ": " + m.text);
        return out;
    }

private:
    bool revealedAll_ = false;
};

class RecordingChoices final : public ChoiceBackend {
public:
    std::vector<std::pair<std::string, ChoiceState>> shown;  // handler, choice
    std::vector<std::string> cleared;

    std::string DefaultHandlerId() const override { return "ButtonList"; }
    // The result is an error text, and an empty one means the choice was taken. Only the id
    // 'Missing' is refused, which gives tests a handler that does not exist.
    std::string AddChoice(const std::string& handlerId, ChoiceState choice) override {
        if (handlerId == "Missing") return "there is no choice handler 'Missing'";
        shown.emplace_back(handlerId, std::move(choice));
        return "";
    }
    // The call is noted even if that handler had nothing on show; choices of other handlers stay.
    void ClearChoices(const std::string& handlerId) override {
        cleared.push_back(handlerId);
        std::erase_if(shown, [&](const auto& entry) { return entry.first == handlerId; });
    }
    ListenerHandle AddSelectionListener(SelectionListener listener) override {
        return selected_.AddListener(std::move(listener));
    }
    void RemoveSelectionListener(ListenerHandle handle) override { selected_.RemoveListener(handle); }

    // What a click on the n-th button does: the handler clears and tells its listeners.
    void Pick(std::size_t n) {
        // Copied first, because clearing the list destroys the entry. The list is emptied before
        // the listeners run, so choices they add are kept. An index past the end throws.
        const ChoiceState choice = shown.at(n).second;
        shown.clear();
        selected_.Invoke(choice);
    }

private:
    Event<const ChoiceState&> selected_;
};

class PlayerFixture : public WorldFixture {
protected:
    PlayerFixture() {
        content = dataPath() / "content";
        // Start values are written as expressions, so the empty text of `b` needs its own quotes.
        // The 0.5 is the shortest auto-play wait, which the auto-play test measures.
        Write("game.json", R"({
            "title": "Test", "scripts": {"startGameScript": "Start"},
            "variables": {"a": "0", "b": "\"\"", "flag": "False", "waited": "False"},
            "scriptPlayer": {"minAutoPlayDelay": 0.5}
        })");
        Write("images/Backgrounds/Forest.png", "not really a png; only its presence matters");
        Write("images/Characters/Kai.png", "-");
        Write("audio/Music/Rain.json", R"({"seconds": 30})");
    }
    // Runs before the base class is torn down, so the engine goes while its world still exists.
    // The factories are static and would otherwise carry over into the next test.
    ~PlayerFixture() override {
        ScriptEngine::Destroy();
        ScriptEngine::ClearExtraServiceFactories();
        ScriptEngine::SetServiceFactories({});
    }

    void Write(const std::string& relative, const std::string& text) const {
        const auto file = content / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteScript(const std::string& name, const std::string& text) const {
        Write("scripts/" + name + ".txt", text);
    }

    void Start() {
        ScriptEngine::SetServiceFactories(EngineServiceFactories());
        ScriptEngine::ClearExtraServiceFactories();
        auto task = ScriptEngine::InitializeAsync(world(), content.string());
        // Initialization is asynchronous and needs frames to finish; a start that takes over 5
        // seconds fails the test.
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 5));
        ASSERT_TRUE(ScriptEngine::Initialized());
        player = ScriptEngine::GetService<ScriptPlayer>();
        ASSERT_NE(player, nullptr);
        auto printerOwned = std::make_unique<RecordingPrinter>();
        // Taken before the move, since the player owns the backend afterwards.
        printer = printerOwned.get();
        player->SetPrintBackend(std::move(printerOwned));
        auto choicesOwned = std::make_unique<RecordingChoices>();
        choices = choicesOwned.get();
        player->SetChoiceBackend(std::move(choicesOwned));
    }

    // Waits until playback has begun or was refused, not until the script ends: the player may be
    // waiting at its first line on return.
    void Play(const std::string& script, const std::string& label = "") {
        auto task = player->PreloadAndPlayAsync(script, label);
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 5));
    }

    // Continues every printed line until playback stops (or `maxSeconds` pass).
    bool ContinueUntilStopped(double maxSeconds = 10) {
        return StepUntil(
            [&] {
                // Called only while the player waits, because a Continue during a reveal asks the
                // printer to reveal the rest instead of going on. An @Stop after choices ends the
                // loop too.
                if (player->WaitingForInput()) player->Continue();
                return !player->Playing();
            },
            maxSeconds);
    }

    // Values come back as text, so a number reads '3' and a boolean 'True'.
    std::string Variable(const std::string& name) {
        return ScriptEngine::GetService<CustomVariableManager>()->GetVariableValue(name);
    }

    std::filesystem::path content;
    ScriptPlayer* player = nullptr;
    RecordingPrinter* printer = nullptr;
    RecordingChoices* choices = nullptr;
};

}  // namespace engine::testing
