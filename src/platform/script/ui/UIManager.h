#pragma once
// The UI service: owns the root UI object ("UI", with a canvas and, when the world has none, an event
// system), its modal layer ("ModalUI", drawn and hit above the normal panels) and the interaction
// blocker, creates the panels named in game.json, and finds managed panels for script commands by
// class, by base class or marker interface, or by object name.
//
// When things happen:
//   InitializeServiceAsync  finds or creates the root, creates the "ModalUI" layer and the blocker,
//                           builds each template of game.json ui.panels under the root (through the
//                           template source), registers every ManagedPanel under the root, then
//                           awaits each panel's InitializeAsync (all started at once, in
//                           registration order). A panel whose initialisation fails is logged and
//                           stays registered.
//   AddUI after that        registers the panel and starts its InitializeAsync without waiting.
//   DestroyService          unregisters every panel, puts panels of others that are shown modally
//                           back where they came from, and destroys (at the end of the frame) what
//                           the service created: the root when it made it, otherwise its own layers
//                           and the objects it instantiated.
//
// Lookups: GetUI<T>() for a panel's exact class is one hash lookup in a map filled at registration.
// For a base class or an interface the first lookup walks the panels once (registration order,
// dynamic_cast) and caches the answer, "none" included, until the set of panels changes.
//
// game.json section "ui" (every key optional):
//   "defaultFadeTime": 0.3             seconds of a panel's default show/hide (0 or more)
//   "panels": ["Panels/Title", ...]    templates (scene files under content/scenes/) built at start
//   "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5   the root canvas's scaling

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/TemplateSource.h"

namespace engine {

class World;
class GameObject;

class UIManager : public EngineService {
public:
    static constexpr const char* kRootName = "UI";
    static constexpr const char* kModalName = "ModalUI";
    static constexpr const char* kBlockerName = "InteractionBlocker";

    struct Settings {
        float defaultFadeTime = ManagedPanel::kDefaultFadeTime;
        std::vector<std::string> panels;
        float referenceWidth = 0;  // 0 × 0: one canvas unit per pixel
        float referenceHeight = 0;
        float matchWidthOrHeight = 0;
    };

    // Holds the UI blocked while it lives (see BlockInteraction). Harmless after the service is gone.
    class [[nodiscard]] InteractionBlock {
    public:
        InteractionBlock() = default;
        ~InteractionBlock() { Release(); }
        InteractionBlock(InteractionBlock&& other) noexcept : owner_(std::move(other.owner_)) {}
        InteractionBlock& operator=(InteractionBlock&& other) noexcept;
        InteractionBlock(const InteractionBlock&) = delete;
        InteractionBlock& operator=(const InteractionBlock&) = delete;
        void Release();

    private:
        friend class UIManager;
        explicit InteractionBlock(std::weak_ptr<UIManager*> owner) : owner_(std::move(owner)) {}
        std::weak_ptr<UIManager*> owner_;
    };

    // What InstantiatePrefab was asked, as the hook sees it.
    struct PrefabRequest {
        std::string templateName;
        std::string name;
        GameObject* parent = nullptr;  // where it will go (the root UI object when none was given)
        bool templateExists = false;
    };

    // Templates come from content/scenes/ unless a source is given.
    UIManager(World& world, const EngineConfiguration& config, std::unique_ptr<TemplateSource> templates = nullptr);
    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    [[nodiscard]] Task<> InitializeServiceAsync(CancellationToken token) override;
    void DestroyService() override;

    [[nodiscard]] const Settings& settings() const { return settings_; }
    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    // Null before initialisation and after destruction.
    [[nodiscard]] GameObject* Root() const { return root_.get(); }
    [[nodiscard]] GameObject* ModalRoot() const { return modalRoot_.get(); }

    // --- panels --------------------------------------------------------------------------------
    // False (and nothing changes) for a panel already registered or registered with another service.
    bool AddUI(ManagedPanel& panel);
    // False when it was not registered here.
    bool RemoveUI(ManagedPanel& panel);
    // Registered panels, in registration order.
    [[nodiscard]] std::vector<ManagedPanel*> Panels() const;

    // The first registered panel that is a T (exact class first), or null. T may be any panel class,
    // a base class or a marker interface.
    template <typename T>
    [[nodiscard]] T* GetUI() const;
    // Every registered panel that is a T, in registration order.
    template <typename T>
    [[nodiscard]] std::vector<T*> GetUIs() const;
    // The first registered panel whose object has this name, or null.
    [[nodiscard]] ManagedPanel* GetUI(std::string_view objectName) const;

    // --- interaction blocker -------------------------------------------------------------------
    // Counted: the UI takes pointer input again after as many unblocks as blocks. While blocked, a
    // full-screen, invisible, tappable image above everything (the modal layer included) takes every
    // tap, so nothing under it is pressed or clicked.
    void BlockInteraction();
    void UnblockInteraction();
    [[nodiscard]] InteractionBlock ScopedBlock();
    [[nodiscard]] bool InteractionBlocked() const { return blockCount_ > 0; }

    // --- templates -----------------------------------------------------------------------------
    // The one place panels and other templates are instantiated. Builds `templateName` under
    // `parent` (the root UI object when null), names the template's top object `name` (when not
    // empty), registers every managed panel in what was built and returns the top object. A missing
    // template, or one that fails to build, is logged as an error and gives null. The hook
    // OnInstantiatePrefab runs first, every time.
    GameObject* InstantiatePrefab(std::string_view templateName, std::string_view name = {},
                                  GameObject* parent = nullptr);
    [[nodiscard]] TemplateSource& templates() { return *templates_; }
    void SetTemplates(std::unique_ptr<TemplateSource> templates);

protected:
    // Extension point for a game that wants to add its own diagnostics to instantiation; runs before
    // anything is built, for found and missing templates alike. The engine's version does nothing.
    virtual void OnInstantiatePrefab(const PrefabRequest& request) { (void)request; }

private:
    friend class ManagedPanel;

    struct CacheEntry {
        Ref<ManagedPanel> owner;  // empty for a cached "none"
        void* typed = nullptr;    // the owner as the looked-up type
    };

    static Settings ReadSettings(const EngineConfiguration& config);
    void EnsureRoot();
    GameObject& MakeLayer(const char* name, int sortingOrder);
    void RefreshBlocker();
    void RegisterUnder(GameObject& object);
    void StartInitialization(ManagedPanel& panel);
    [[nodiscard]] Task<> InitializePanel(Ref<ManagedPanel> panel, CancellationToken token);
    // Called by a panel being freed: no lookups, no casts, the panel is half-destroyed.
    void ForgetPanel(const ManagedPanel* panel);
    void InvalidateCaches() const { cache_.clear(); }
    // Modal placement, asked by the panel when its visibility changes.
    void PlaceForVisibility(ManagedPanel& panel, bool visible);
    static void ReturnHome(ManagedPanel& panel, GameObject* fallback);

    World& world_;
    Settings settings_;
    std::unique_ptr<TemplateSource> templates_;
    std::shared_ptr<UIManager*> self_;  // what InteractionBlock guards watch

    Ref<GameObject> root_;
    Ref<GameObject> modalRoot_;
    Ref<GameObject> blocker_;
    bool createdRoot_ = false;
    // Parts we added to a root we found, taken away again on destruction.
    std::vector<Ref<Component>> addedToFoundRoot_;
    std::vector<Ref<GameObject>> created_;
    bool initialized_ = false;
    bool destroyed_ = false;
    int blockCount_ = 0;

    std::vector<Ref<ManagedPanel>> panels_;
    std::unordered_map<std::type_index, Ref<ManagedPanel>> byExactType_;
    mutable std::unordered_map<std::type_index, CacheEntry> cache_;
};

template <typename T>
T* UIManager::GetUI() const {
    const std::type_index key(typeid(T));
    if constexpr (std::is_base_of_v<ManagedPanel, T>) {
        if (const auto it = byExactType_.find(key); it != byExactType_.end())
            if (ManagedPanel* panel = it->second.get()) return static_cast<T*>(panel);
    }
    if (const auto it = cache_.find(key); it != cache_.end()) {
        if (!it->second.owner.IsDangling()) return static_cast<T*>(it->second.typed);
        cache_.erase(it);
    }
    CacheEntry entry;
    for (const auto& ref : panels_) {
        if (ManagedPanel* panel = ref.get()) {
            if (T* typed = dynamic_cast<T*>(panel)) {
                entry.owner = panel;
                entry.typed = static_cast<void*>(typed);
                break;
            }
        }
    }
    cache_.insert_or_assign(key, entry);
    return static_cast<T*>(entry.typed);
}

template <typename T>
std::vector<T*> UIManager::GetUIs() const {
    std::vector<T*> out;
    for (const auto& ref : panels_)
        if (ManagedPanel* panel = ref.get())
            if (T* typed = dynamic_cast<T*>(panel)) out.push_back(typed);
    return out;
}

}  // namespace engine
