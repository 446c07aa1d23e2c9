/*
 * Runs a game of timed tap targets. StartQTE resets the state, raises start and waits; UpdatePanel
 * then creates, ages and fades targets each frame until all have been made and none is live, when
 * FinishQTE stores the score and lowers start, which ends the wait. Taps arrive through each
 * button's click listener in CheckScore. Target records move between buttonList, which holds the
 * live ones, and buttonPool_, which keeps released ones for reuse.
 */
#include "minigames/QTEUI.h"

#include <algorithm>

#include "minigames/NumberText.h"
#include "minigames/QTEScoreComponent.h"
#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/ManagedTextProvider.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "progress/AchievementManager.h"

namespace veyra {

namespace {

// A new record is empty; GetButton gives it its object. The destroy hook takes that object along
// with the record, so the pool must be told to forget records whose objects are destroyed
// elsewhere.
engine::ObjectPool<std::shared_ptr<QTEUI::QTEButton>>::Hooks PoolHooks() {
    engine::ObjectPool<std::shared_ptr<QTEUI::QTEButton>>::Hooks hooks;
    hooks.create = [] { return std::make_shared<QTEUI::QTEButton>(); };
    hooks.onDestroy = [](std::shared_ptr<QTEUI::QTEButton>& button) {
        if (engine::GameObject* object = button->Button.get()) object->world().Destroy(*object);
    };
    return hooks;
}

}  // namespace

QTEUI::QTEUI() : buttonPool_(PoolHooks()) {}

void QTEUI::SetOvenScale(float value) { ovenScale_ = std::min(value, kMaxOvenScale); }

void QTEUI::Awake() {
    ManagedPanel::Awake();
    scale = {1, 1};
    intervalTime = {1, 1};
    start = false;
    ShowScore();
}

void QTEUI::OnDestroy() {
    // The objects go with the panel; the records must not try to destroy them a second time.
    buttonPool_.Forget();
    buttonList.clear();
}

void QTEUI::ShowScore() {
    if (auto* text = TextScore.get()) text->text = NumberText(score) + "%";
}

engine::Task<> QTEUI::StartQTE(int maxCount_, float showTime_, float remainingTime_, float missingTime_,
                               engine::Vec2 intervalTime_, engine::Vec2 scale_) {
    // A call during a running game returns at once: it neither restarts that game nor waits for
    // it.
    if (start) co_return;
    buttonList.clear();
    buttonPool_.Forget();
    showText.clear();

    ovenRotate = 1;
    SetOvenScale(1);
    if (auto* image = oven.get()) {
        image->gameObject().transform().localEulerAngles = {0, 0, 0};
        image->gameObject().transform().localScale = {1, 1, 1};
    }
    if (engine::GameObject* node = textNode.get()) {
        // The words sit under a hidden node, where their managed texts never wake: fetch them in
        // the language chosen now.
        for (auto* provider : node->GetComponentsInChildren<engine::ManagedTextProvider>(true)) provider->Refresh();
        for (const auto* label : node->GetComponentsInChildren<engine::Text>(true)) showText.push_back(label->text);
    }
    warnedNoText_ = false;

    score = 0;
    ShowScore();
    createCount = 0;
    maxCount = maxCount_;
    showTime = showTime_;
    remainingTime = remainingTime_;
    missingTime = missingTime_;
    intervalTime = intervalTime_;
    scale = scale_;
    start = true;

    // The panel may be destroyed mid-game (the engine reloads); the wait must not outlive it.
    const engine::Ref<QTEUI> self(this);
    // By reference: a predicate holding its own copy is destroyed twice by this compiler's coroutines
    // when it is a temporary of the co_await.
    co_await engine::WaitUntil([&self] { return !self || !self->start; });
}

void QTEUI::UpdatePanel() {
    ManagedPanel::UpdatePanel();
    if (!start) return;
    const auto dt = static_cast<float>(world().time().deltaTime());
    // The frame that uses up the interval creates nothing; the next one does. With 0.05 left and
    // 0.02 s frames it goes 0.03, 0.01, -0.01, and the fourth frame makes the target.
    if (currentInterval > 0)
        currentInterval -= dt;
    else if (createCount < maxCount)
        CreateButton();
    // Ageing comes first, so the fade uses this frame's age and the end test sees the targets just
    // released.
    CheckDuration(dt);
    CheckAlpha();
    OvenAutoRotate(dt);
    if (IsMax()) FinishQTE();
}

void QTEUI::CreateButton() {
    auto& random = world().random();
    const float r = random.Range(scale.x, scale.y);
    // Keeps targets off the outer fifth on each side: a maxWidth of 1000 gives 200 to 800.
    const float x = random.Range(0.2f * maxWidth, 0.8f * maxWidth);
    const float y = random.Range(0.2f * maxHeight, 0.8f * maxHeight);
    // The countdown stays expired, so the next frame draws a new place.
    if (!CheckButtonPosition({x, y})) return;

    auto button = GetButton();
    engine::GameObject* object = button->Button.get();
    if (!object) return;
    // Named by its number in this game, so a player at a terminal or an input script can tell
    // the live targets apart.
    object->SetName("Target" + std::to_string(createCount + 1));
    object->rectTransform().anchoredPosition = {x, y};

    std::string label;
    if (showText.empty()) {
        if (!warnedNoText_) {
            engine::Log::Warning("QTE: no text labels below textNode; the targets carry no text");
            warnedNoText_ = true;
        }
    } else {
        // Both ends of the range can be drawn, hence the - 1.
        label = showText[static_cast<std::size_t>(random.RangeInclusive(0, static_cast<int>(showText.size()) - 1))];
    }
    if (auto* text = object->GetComponentInChildren<engine::Text>(true)) text->text = label;

    object->transform().localScale = {r, r, r};
    button->Position = {x, y};
    // Kept in the record so that the score pop-up can match the target's size.
    button->Scale = r;
    // Drawn only after a target was placed; a refused place costs no wait and does not count
    // towards maxCount.
    currentInterval = random.Range(intervalTime.x, intervalTime.y);
    buttonList.push_back(button);
    ++createCount;
    engine::Log::Debug("createCount" + std::to_string(createCount));
}

// Prefers the UI service this panel belongs to and falls back to the global one. Callers must
// handle null.
engine::GameObject* QTEUI::Instantiate(const std::string& templateName, engine::GameObject* parent) {
    engine::UIManager* ui = uiManager();
    if (!ui) ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!ui) {
        engine::Log::Error("QTE: there is no UI service to build '" + templateName + "' with");
        return nullptr;
    }
    return ui->InstantiatePrefab(templateName, {}, parent);
}

std::shared_ptr<QTEUI::QTEButton> QTEUI::GetButton() {
    // Read before Get, which takes a record out of the pool: afterwards a reused record could not
    // be told from a new one, and a reused one must not get a second object and listener.
    const bool reuse = buttonPool_.countInactive() > 0;
    std::shared_ptr<QTEButton> button = buttonPool_.Get();
    if (!reuse) {
        if (engine::GameObject* object = Instantiate(ButtonTemplate, QTEContainer.get())) {
            button->Button = engine::Ref<engine::GameObject>(object);
            if (auto* widget = object->GetComponent<engine::Button>()) {
                // The subscription stays with the object through every reuse.
                const engine::Ref<QTEUI> self(this);
                // Weak, so the listener does not keep the record alive; a click that comes after
                // the record was dropped scores nothing.
                const std::weak_ptr<QTEButton> record = button;
                widget->onClick.AddListener([self, record] {
                    if (auto target = record.lock(); target && self) self->CheckScore(*target);
                });
            }
        }
    }
    // A reused record still carries its last life. A leftover Click would make CheckScore ignore
    // the tap and ReleaseButton skip the Miss, and the old age would cut its time short.
    button->Duration = 0;
    button->Click = false;
    if (engine::GameObject* object = button->Button.get()) {
        if (auto* group = object->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
        object->SetActive(true);
    }
    return button;
}

// Ends a target's life for both tapped and expired ones; Click tells them apart, and an untapped
// one gets a Miss pop-up.
void QTEUI::ReleaseButton(const std::shared_ptr<QTEButton>& button) {
    if (!button->Click) SpawnScore(static_cast<int>(QTEStatus::Miss), *button);
    if (engine::GameObject* object = button->Button.get()) object->SetActive(false);
    const auto it = std::find(buttonList.begin(), buttonList.end(), button);
    if (it == buttonList.end()) return;  // already released (two taps in one frame)
    // Taken off the live list before it goes back to the pool, so no record is live and idle at
    // once.
    buttonList.erase(it);
    buttonPool_.Release(button);
}

// Only heights are compared, so targets far apart sideways still clash when they are level. While
// live targets leave no free height, creation waits until one is released.
bool QTEUI::CheckButtonPosition(engine::Vec2 position) const {
    return std::none_of(buttonList.begin(), buttonList.end(), [&](const auto& button) {
        return std::abs(button->Position.y - position.y) <= kMinVerticalGap;
    });
}

void QTEUI::CheckDuration(float dt) {
    const float life = showTime + remainingTime + missingTime;
    // Releasing removes from the live list, so walk a copy.
    const auto snapshot = buttonList;
    for (const auto& button : snapshot) {
        // Tested before the time is added, so a target that passes its life in this frame is
        // released in the next. With times 0.5, 1 and 0.5 the life is 2: an age of 1.99 grows to
        // 2.01 and ends one frame later.
        if (button->Duration >= life)
            ReleaseButton(button);
        else
            button->Duration += dt;
    }
}

QTEUI::QteButtonStatus QTEUI::CheckStatus(const QTEButton& button) const {
    const float d = button.Duration;
    // With the same times, an age of 0.5 is still Showing, 1.2 is Idling and 1.5 is already
    // Missing.
    if (d <= showTime) return QteButtonStatus::Showing;
    if (d < showTime + remainingTime) return QteButtonStatus::Idling;
    return QteButtonStatus::Missing;
}

float QTEUI::AlphaOf(const QTEButton& button) const {
    float alpha = 1;
    switch (CheckStatus(button)) {
        // With times 0.5, 1 and 0.5, an age of 0.25 gives 0.25 / 0.5 = 0.5, and 1.75 gives 1 -
        // 0.25 / 0.5 = 0.5. A phase of zero length is not divided by. The clamp below catches ages
        // past the end of the fade.
        case QteButtonStatus::Showing: alpha = showTime > 0 ? button.Duration / showTime : 1; break;
        case QteButtonStatus::Idling: alpha = 1; break;
        case QteButtonStatus::Missing:
            alpha = missingTime > 0 ? 1 - (button.Duration - remainingTime - showTime) / missingTime : 0;
            break;
    }
    return engine::Clamp01(alpha);
}

void QTEUI::CheckAlpha() {
    for (const auto& button : buttonList)
        if (engine::GameObject* object = button->Button.get())
            if (auto* group = object->GetComponent<engine::CanvasGroup>()) group->alpha = AlphaOf(*button);
}

void QTEUI::OvenAutoRotate(float dt) {
    // ovenRotate is in degrees per second. It starts at 1 and grows with each scored tap, so good
    // play spins the oven faster.
    if (auto* image = oven.get()) image->gameObject().transform().localEulerAngles.z -= ovenRotate * dt;
}

// Both conditions matter: the last target may still be live after it was counted. A maxCount of 0
// finishes on the first update.
bool QTEUI::IsMax() const { return createCount >= maxCount && buttonList.empty(); }

void QTEUI::CheckScore(QTEButton& button) {
    // A target already let go (a second tap in the same frame) scores nothing.
    const auto it =
        std::find_if(buttonList.begin(), buttonList.end(), [&](const auto& b) { return b.get() == &button; });
    if (it == buttonList.end() || button.Click) return;
    // A copy of the pointer, because ReleaseButton takes it by reference and erases the list slot;
    // a reference into the list would then point at another record or past the end.
    const std::shared_ptr<QTEButton> held = *it;

    const float d = button.Duration;
    const float s = showTime;
    const float m = remainingTime;
    const float f = missingTime;
    // Tapping while the target fades in or out is Good, in between Perfect. With times 0.5, 1 and
    // 0.5, an age of 0.4 or 1.8 is Good and 1.0 is Perfect.
    const bool good = d <= s || (s + m < d && d <= s + m + f);
    if (good) {
        SpawnScore(static_cast<int>(QTEStatus::Good), button);
        // The score is a plain sum, not divided by maxCount: 60 Perfect and 40 Good taps show as
        // 80%.
        score += 0.5f;
        ovenRotate += 1;
        SetOvenScale(ovenScale_ + 0.0075f);
    } else {
        SpawnScore(static_cast<int>(QTEStatus::Perfect), button);
        score += 1;
        ovenRotate += 2;
        SetOvenScale(ovenScale_ + 0.015f);
    }
    if (auto* image = oven.get()) image->gameObject().transform().localScale = {ovenScale_, ovenScale_, ovenScale_};
    // Must be set before ReleaseButton, which would otherwise add a Miss pop-up to the one already
    // shown.
    button.Click = true;
    ShowScore();
    ReleaseButton(held);
}

void QTEUI::SpawnScore(int status, const QTEButton& button) {
    engine::GameObject* object = Instantiate(ScoreComponent, ScoreContainer.get());
    if (!object) return;
    auto* popup = object->GetComponent<QTEScoreComponent>();
    if (!popup) {
        engine::Log::Error("QTE: the template '" + ScoreComponent + "' has no QTEScoreComponent");
        // Without its component nothing would ever remove the object, so it goes at once.
        object->world().Destroy(*object);
        return;
    }
    engine::Vec3 at;
    if (const engine::GameObject* target = button.Button.get())
        if (const auto rect = engine::ScreenRect(*target)) at = {rect->center().x, rect->center().y, 0};
    popup->Init(static_cast<QTEStatus>(status), at, button.Scale);
}

void QTEUI::FinishQTE() {
    start = false;
    if (auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>())
        variables->SetVariableValue("QTEScore", NumberText(score));
    if (score >= kAchievementScore) AchievementManager::UnlockAchievement(Achievement::G_Achievement_27);
    CleanNode();
    Hide();
}

void QTEUI::CleanNode() {
    // Finds the targets through the container, idle ones included, so any other object with a
    // Button below it is destroyed too.
    if (engine::GameObject* container = QTEContainer.get())
        for (auto* button : container->GetComponentsInChildren<engine::Button>(true))
            button->world().Destroy(button->gameObject());
    buttonList.clear();
    // Forgotten rather than emptied through the destroy hook, since the objects have just been
    // destroyed above.
    buttonPool_.Forget();
}

}  // namespace veyra
