#pragma once
// A world with a UI service built directly (no script engine): templates made in C++, panels that
// record what happens to them, and a marker interface, as game code would declare them.

#include <memory>
#include <string>
#include <vector>

#include "platform/async/FrameWait.h"
#include "platform/script/ui/CodeTemplates.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/CanvasGroup.h"
#include "support/WorldFixture.h"

namespace engine::testing {

// What a game's marker interface looks like.
class IMarkedUI : public virtual IManagedUI {};
class IUnusedUI : public virtual IManagedUI {};

// Appends "visible:<0|1>" from its visibility hook (after the base's handling) and "init" when
// initialised; the initialisation takes `initFrames` frames and fails when `failInit` is set.
class RecordingPanel : public ManagedPanel {
public:
    std::vector<std::string>* journal = nullptr;
    int initFrames = 0;
    bool failInit = false;
    bool initialized = false;

    Task<> InitializeAsync(CancellationToken token) override {
        for (int i = 0; i < initFrames; ++i) co_await NextFrame(token);
        if (failInit) throw std::runtime_error("no pictures");
        initialized = true;
        if (journal) journal->push_back(name() + ":init");
    }

protected:
    void HandleVisibilityChanged(bool visible) override {
        ManagedPanel::HandleVisibilityChanged(visible);
        if (journal) journal->push_back(name() + ":visible:" + (visible ? "1" : "0"));
    }
};

class MarkedPanel : public RecordingPanel, public IMarkedUI {};
class OtherPanel : public RecordingPanel {};

class UiServiceFixture : public WorldFixture {
protected:
    UiServiceFixture();
    ~UiServiceFixture() override;

    // Builds and initialises a UI service over `templates` with this game.json "ui" section.
    UIManager& StartService(const nlohmann::json& uiSection = nlohmann::json::object());
    // A panel of type T on a new object (inactive while it is set up, so Awake sees the fields).
    template <typename T>
    T& MakePanel(const std::string& name, GameObject* parent = nullptr, bool modal = false) {
        GameObject& object = world().CreateObject(name, parent);
        T* panel = nullptr;
        {
            const World::ActivationGuard guard(world());
            panel = &object.AddComponent<T>();
            panel->modal = modal;
            panel->journal = &journal;
        }
        return *panel;
    }

    CodeTemplates* templates = nullptr;  // owned by the service once it starts
    std::unique_ptr<CodeTemplates> pendingTemplates = std::make_unique<CodeTemplates>();
    std::unique_ptr<UIManager> ui;
    std::vector<std::string> journal;
};

}  // namespace engine::testing
