#pragma once
// The title screen's main button: continue from the one game slot "1" when there is one, repair it
// when it is damaged, otherwise start a new game; fade the title music out on the way, fade the
// control panel in once play has begun, and award the continue achievement after an ending.
//
// A click, in order: "play" and "PlayGame"; the music fade starts (over `_delayTime` ms, then the
// music that played when it began stops, and the BGM volume is put back; music the story starts
// meanwhile plays on); the title script's "LoadGame" label; `_delayTime` ms
// of real time; the title hides; then
//   no slot "1"          "无存档，开启新档", a new game;
//   slot "1"             "有存档，读取存档", loaded; a load that reads as damaged ("有存档,存档损坏")
//                        is repaired and loaded again, and the reloaded one tested again; when the
//                        repair fails (or the repaired save is still damaged), the local slot and
//                        the cloud copy are dropped (the cloud gets the package without the slot)
//                        and a new game starts; anything that throws: "读取存档失败", a new game.
// Then 2 s of real time; the control panel (when there is one) fades in over 2 s with both buttons
// shown; the continue achievement G_Achievement_2 after any ending other than the first, or after
// the first with "G_PassPrologue6" = "True"; "G_END3_Continue" = "True" after the third.

#include "title/TitleNewGameButton.h"

namespace engine {
class AudioManager;
}

namespace veyra {

class TitleCustomEnterGameButton : public TitleNewGameButton {
public:
    static constexpr const char* kSlotId = "1";
    static constexpr int kControlPanelDelayMs = 2000;
    static constexpr float kControlPanelFadeSeconds = 2.0f;

    engine::AudioManager* audioManager = nullptr;

    // The continue itself, once the title has gone: load, repair or a new game, as above.
    [[nodiscard]] static engine::Task<> LoadOrStart(std::vector<std::string> exclude, std::string startScriptName);

protected:
    void Awake() override;
    [[nodiscard]] engine::Task<> Run() override;
    [[nodiscard]] virtual engine::Task<> LoadGame();

private:
    void BGMFadeOut();
    static void FadeInControlPanel();
    static void AwardContinue();
};

}  // namespace veyra
