/*
 * Drives the title panel from three sides: visibility changes, the per-frame panel update and the
 * Android back event. A change to visible goes through PlayTitleScript, the base class's fade and
 * SetBackground, and its last step sets canCommand, the flag UpdatePanel tests before it reads
 * keys; Hide clears it at once. These steps spread over many frames, so each change takes a number
 * from visibilityGeneration_ and gives up once the counter has moved on.
 */
#include "title/TitleMenu.h"

#include "platform/async/FrameWait.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "progress/AchievementManager.h"
#include "progress/GameEndManager.h"
#include "saves/BackKey.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

using engine::KeyCode;
using engine::Log;
using engine::ScriptEngine;

namespace {

// Both ends are included and the numbers are not padded: Range("cg02", 1, 5) gives CG/cg02_1 to
// CG/cg02_5. A from above to gives an empty list.
std::vector<std::string> Range(const std::string& group, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back("CG/" + group + "_" + std::to_string(i));
    return out;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> out;
    for (const auto& list : lists) out.insert(out.end(), list.begin(), list.end());
    return out;
}

// The names the game engine gives these keys, for the log.
std::string_view KeyName(KeyCode key) {
    switch (key) {
        case KeyCode::UpArrow: return "UpArrow";
        case KeyCode::DownArrow: return "DownArrow";
        case KeyCode::LeftArrow: return "LeftArrow";
        case KeyCode::RightArrow: return "RightArrow";
        default: return engine::KeyCodeName(key);
    }
}

void UnlockAll(engine::UnlockableManager& unlockables, const std::vector<std::string>& ids) {
    for (const auto& id : ids) unlockables.UnlockItem(id);
}

}  // namespace

const std::vector<std::string>& TitleMenu::CommonPictures() {
    // Built on the first call and shared from then on, so callers may keep the reference. Join
    // keeps the order given; the list comes to 36 ids.
    static const std::vector<std::string> items = Join({{"CG/cg01_1", "CG/cg01_2", "CG/cg03_1"},
                                                        Range("cg02", 1, 5),
                                                        Range("cg04", 1, 9),
                                                        Range("cg05", 1, 2),
                                                        Range("cg06", 1, 2),
                                                        Range("cg07", 1, 4),
                                                        {"CG/cg08_1"},
                                                        Range("cg09", 1, 7),
                                                        Range("cg10", 1, 3)});
    return items;
}

const std::vector<std::string>& TitleMenu::FirstEndingPictures() {
    static const std::vector<std::string> items = Range("cg11", 1, 6);
    return items;
}

const std::vector<std::string>& TitleMenu::SecondEndingPictures() {
    static const std::vector<std::string> items = Range("cg12", 1, 4);
    return items;
}

const std::vector<std::string>& TitleMenu::Movies() {
    static const std::vector<std::string> items{"Movie/ED", "Movie/FakeED", "Movie/VocalConcert_CN",
                                                "Movie/VocalConcert_JA"};
    return items;
}

void TitleMenu::Awake() {
    ManagedPanel::Awake();
    // Until SetBackground chooses, what the scene gave; not a white screen where it gave nothing.
    for (engine::Image* image : {bg.get(), eye.get()})
        if (image && !image->sprite) image->SetEnabled(false);
    player = ScriptEngine::GetService<engine::ScriptPlayer>();
    if (const auto* scripts = ScriptEngine::GetService<engine::ScriptManager>())
        titleScriptName = scripts->titleScriptName();
    customVariableManager = ScriptEngine::GetService<engine::CustomVariableManager>();
    Log::Debug("Orvo注册Android返回键委托");
    // The listener captures this, so it must be gone before the panel is; OnDestroy needs the
    // handle kept here to remove it.
    backJoined_ = VellAndroidHelper::OnBackPressed.AddListener([this] { OnBack(); });
    joined_ = true;
}

void TitleMenu::OnDestroy() {
    if (joined_) VellAndroidHelper::OnBackPressed.RemoveListener(backJoined_);
    joined_ = false;
}

void TitleMenu::Show() {
    ManagedPanel::Show();
    Log::Info("TitleMenu Show");
    GalleryCatchUp();
}

void TitleMenu::Hide() {
    ManagedPanel::Hide();
    // ChangeTitleVisibility only ever sets this flag to true, so it is here that listening stops,
    // without waiting for the fade-out.
    canCommand = false;
    Log::Info("TitleMenu Hide");
}

void TitleMenu::GalleryCatchUp() {
    engine::Preferences& preferences = world().preferences();
    if (preferences.HasKey(kGalleryUpdateKey)) return;
    // Marked first: a failure while unlocking is not retried on the next show.
    preferences.SetString(kGalleryUpdateKey, "True");
    // A player who has passed no ending still gets the mark, so endings passed later do not bring
    // the catch-up back.
    if (GameEndManager::CheckPassAnyEnd()) {
        if (auto* unlockables = ScriptEngine::GetService<engine::UnlockableManager>()) {
            if (GameEndManager::CheckPassEnd(GameEnd::G_END1)) {
                UnlockAll(*unlockables, CommonPictures());
                UnlockAll(*unlockables, FirstEndingPictures());
                UnlockAll(*unlockables, Movies());
            }
            // Not an else: a player who passed the first and second endings gets both picture
            // lists, and the shared lists are then unlocked twice, so UnlockItem has to accept
            // repeated ids.
            if (GameEndManager::CheckPassEnd(GameEnd::G_END2)) {
                UnlockAll(*unlockables, CommonPictures());
                UnlockAll(*unlockables, SecondEndingPictures());
                UnlockAll(*unlockables, Movies());
            }
            if (GameEndManager::CheckPassEnd(GameEnd::G_END3)) {
                UnlockAll(*unlockables, CommonPictures());
                UnlockAll(*unlockables, Movies());
            }
        }
        if (auto* state = ScriptEngine::GetService<engine::StateManager>()) state->SaveGlobalStateAsync().Forget();
    }
    Log::Info("VeyraGalleryUpdate!!!");
}

engine::Task<> TitleMenu::ChangeTitleVisibility(bool visible, std::optional<float> duration,
                                                engine::CancellationToken token) {
    // The panel can be destroyed while the coroutine waits. After a wait, members are reached
    // through self, and only once overtaken() has found it alive.
    const engine::Ref<TitleMenu> self(this);
    // Example: a show takes 1 and waits on the title script, a hide then takes 2; when the show
    // resumes it compares 1 with 2 and stops.
    const unsigned generation = ++visibilityGeneration_;
    const auto overtaken = [self, generation] { return !self || self->visibilityGeneration_ != generation; };

    if (visible && !titleScriptName.empty()) {
        auto* ui = uiManager();
        // Held to the end of this scope, so the block is dropped before the fade starts, and also
        // when PlayTitleScript throws on cancellation. Without a UI manager an empty block stands
        // in.
        auto block = ui ? ui->ScopedBlock() : engine::UIManager::InteractionBlock();
        co_await PlayTitleScript(token);
    }
    if (overtaken()) co_return;
    // The qualified name calls the base version directly; a virtual call would come back to this
    // coroutine without end.
    co_await self->ManagedPanel::ChangeVisibilityAsync(visible, duration, token);
    if (!visible || overtaken() || !self->Visible()) co_return;
    if (auto* animator = self->GetComponent<engine::Animator>()) animator->Play(kBackToTitleState);
    self->SetBackground();
    self->canCommand = true;
}

engine::Task<> TitleMenu::PlayTitleScript(engine::CancellationToken token) {
    while (ScriptEngine::Initializing()) co_await engine::EndOfFrame();
    // The engine may have been reloaded since the panel took its player.
    auto* scriptPlayer = ScriptEngine::GetService<engine::ScriptPlayer>();
    if (!scriptPlayer) co_return;
    player = scriptPlayer;
    co_await scriptPlayer->PreloadAndPlayAsync(titleScriptName);
    // Throws, because a plain return would let the caller go on to the fade.
    token.ThrowIfCancellationRequested();
    // The service is looked up anew each frame. Once a reload has replaced the player, the
    // comparison fails before Playing() is called through the old pointer.
    while (ScriptEngine::GetService<engine::ScriptPlayer>() == scriptPlayer && scriptPlayer->Playing())
        co_await engine::EndOfFrame();
    token.ThrowIfCancellationRequested();
}

void TitleMenu::SetBackground() {
    std::string current;
    if (auto* variables = ScriptEngine::GetService<engine::CustomVariableManager>())
        current = variables->GetVariableValue(std::string(GameEndManager::kCurrentEndVariable));
    Log::Info("当前结局：" + current);
    // The pair for no ending reached, and for a value that matches none of the names below.
    std::shared_ptr<engine::Sprite> background = bg0;
    std::shared_ptr<engine::Sprite> eyes = eye0;
    bool eyesShown = true;
    if (current == "G_END1") {
        background = bg1;
        eyes = eye1;
    } else if (current == "G_END2") {
        background = bg2;
        eyes = eye2;
        // The second ending alone hides the eye image, whatever picture eye2 holds.
        eyesShown = false;
    } else if (current == "G_END3") {
        background = bg3;
        eyes = eye3;
    }
    // A picture that could not be read (logged when the panel was built) leaves its image out; an
    // image without a picture would cover the screen in plain white.
    if (engine::Image* image = bg.get()) {
        image->sprite = background;
        image->SetEnabled(background != nullptr);
    }
    if (engine::Image* image = eye.get()) {
        image->sprite = eyes;
        image->gameObject().SetActive(eyesShown && eyes != nullptr);
    }
}

void TitleMenu::UpdatePanel() {
    ManagedPanel::UpdatePanel();
    if (canCommand) HandleInputSequence();
}

void TitleMenu::HandleInputSequence() {
    const double now = world().time().time();
    // Runs before the keys are read, so a late key starts a new sequence: last key at 10.0 s, next
    // at 11.2 s, the old keys go and the new one is first. A gap of exactly inputDelay still
    // counts as in time.
    if (now - lastInputTime > inputDelay && !inputSequence.empty()) {
        inputSequence.clear();
        Log::Info("超过间隔时间，清空输入序列！！！");
    }
    const engine::Input& input = world().input();
    for (const KeyCode key :
         {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::B, KeyCode::A})
        if (input.GetKeyDown(key)) RegisterInput(key);
}

void TitleMenu::RegisterInput(KeyCode key) {
    inputSequence.push_back(key);
    lastInputTime = static_cast<float>(world().time().time());
    std::string names;
    for (std::size_t i = 0; i < inputSequence.size(); ++i) {
        if (i) names += ", ";
        names += KeyName(inputSequence[i]);
    }
    Log::Info("当前输入序列: " + names);
    // Keeps the last ten keys as a sliding window. After one Up too many the list holds eleven,
    // the oldest goes, and the ten left can still match.
    if (inputSequence.size() > konamiSequence.size()) inputSequence.erase(inputSequence.begin());
    if (IsKonamiCodeCorrect()) {
        OnKonamiCodeEntered();
        inputSequence.clear();
    }
}

bool TitleMenu::IsKonamiCodeCorrect() const {
    // The size test comes first: std::equal reads only as far as the input, so a correct
    // beginning, or no keys, would pass.
    return inputSequence.size() == konamiSequence.size() &&
           std::equal(inputSequence.begin(), inputSequence.end(), konamiSequence.begin());
}

void TitleMenu::OnKonamiCodeEntered() {
    Log::Info("Konami Code输入正确！执行自定义命令！");
    if (GameEndManager::GetCurrentEnd() != GameEnd::G_END3)
        AchievementManager::UnlockAchievement(Achievement::G_Achievement_1);
}

void TitleMenu::OnBack() {
    // A panel that hangs under no parent ignores the press, without even a log line.
    if (!gameObject().parent()) return;
    Log::Info("Android返回按键被按下");
    if (!BackKey::IsForMe(gameObject())) return;
    Log::Info("退出游戏");
    world().application().Quit(0);
}

}  // namespace veyra
