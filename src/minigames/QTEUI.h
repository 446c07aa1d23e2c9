#pragma once
// The timed tap game. Targets, each carrying a short text, appear one after another at random places
// inside QTEContainer; each fades in for showTime, stays fully visible for remainingTime and fades
// out for missingTime. A tap while it is fully visible is Perfect (+1), a tap while it fades is Good
// (+0.5), a target that fades out untouched is a Miss. The oven picture spins faster and grows with
// every hit. When maxCount targets have come and gone the score goes into "QTEScore", a score of 80
// or more unlocks G_Achievement_27, and the panel hides.
//
// Targets are pooled: a released target is switched off and reused first in, first out; all of
// them are destroyed once, when the game ends. Per-frame work runs only while a game runs.
//
// Scene fields: ScoreContainer, QTEContainer, textNode (objects), ButtonTemplate (a template of a
// button with a canvas group and a child text label), ScoreComponent (a template carrying a
// QTEScoreComponent), TextScore (text), oven (image). Positions are anchored positions inside
// QTEContainer, whose spawn area is maxWidth × maxHeight.

#include <memory>
#include <string>
#include <vector>

#include "minigames/IQTEUI.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectPool.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace veyra {

class QTEUI : public engine::ManagedPanel, public IQTEUI {
public:
    // One tap target: its button object and what the game knows about it.
    struct QTEButton {
        engine::Ref<engine::GameObject> Button;
        float Duration = 0;  // seconds since the target was (re)used
        engine::Vec2 Position;
        bool Click = false;
        float Scale = 1;
    };

    enum class QteButtonStatus : std::int32_t { Showing = 0, Idling = 1, Missing = 2 };

    // Targets closer than this (vertically) to a live one are not placed.
    static constexpr float kMinVerticalGap = 150;
    static constexpr float kAchievementScore = 80;
    static constexpr float kMaxOvenScale = 2.5f;

    // --- set in the editor ---------------------------------------------------------------------
    engine::Ref<engine::GameObject> ScoreContainer;
    engine::Ref<engine::GameObject> QTEContainer;
    std::string ButtonTemplate;
    std::string ScoreComponent;
    engine::Ref<engine::Text> TextScore;
    engine::Ref<engine::GameObject> textNode;
    engine::Ref<engine::Image> oven;

    // --- the game ------------------------------------------------------------------------------
    float ovenRotate = 1;
    engine::Vec2 scale{1, 1};
    engine::Vec2 intervalTime{1, 1};
    float showTime = 0;
    float remainingTime = 0;
    float missingTime = 0;
    int maxCount = 0;
    int createCount = 0;
    std::vector<std::string> showText;
    bool start = false;
    // Not reset by a new game: a countdown left over from the last game delays the first target.
    float currentInterval = 0;
    std::vector<std::shared_ptr<QTEButton>> buttonList;
    float score = 0;
    float maxWidth = 3840;
    float maxHeight = 2160;

    QTEUI();

    [[nodiscard]] float OvenScale() const { return ovenScale_; }
    void SetOvenScale(float value);

    // Plays one game; completes when it has finished. Ignored (completes at once) while a game runs.
    // The arguments are taken as given: the script command checks them first.
    [[nodiscard]] engine::Task<> StartQTE(int maxCount, float showTime, float remainingTime, float missingTime,
                                          engine::Vec2 intervalTime, engine::Vec2 scale);

    // The phase of a target by its Duration.
    [[nodiscard]] QteButtonStatus CheckStatus(const QTEButton& button) const;
    // The target's opacity in its phase; a phase of no length counts as already over.
    [[nodiscard]] float AlphaOf(const QTEButton& button) const;
    // The tap handler of a target.
    void CheckScore(QTEButton& button);

    [[nodiscard]] std::size_t pooledCount() const { return buttonPool_.countInactive(); }

protected:
    void Awake() override;
    void UpdatePanel() override;
    void OnDestroy() override;

private:
    void CreateButton();
    [[nodiscard]] std::shared_ptr<QTEButton> GetButton();
    void ReleaseButton(const std::shared_ptr<QTEButton>& button);
    [[nodiscard]] bool CheckButtonPosition(engine::Vec2 position) const;
    void CheckDuration(float dt);
    void CheckAlpha();
    void OvenAutoRotate(float dt);
    [[nodiscard]] bool IsMax() const;
    void FinishQTE();
    void CleanNode();
    void ShowScore();
    void SpawnScore(int status, const QTEButton& button);
    [[nodiscard]] engine::GameObject* Instantiate(const std::string& templateName, engine::GameObject* parent);

    float ovenScale_ = 1;
    engine::ObjectPool<std::shared_ptr<QTEButton>> buttonPool_;
    bool warnedNoText_ = false;
};

}  // namespace veyra
