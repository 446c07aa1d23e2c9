#pragma once
// The world owns every object, the clocks, the frame's input and the engine-side services, and runs
// one frame per Tick. Frame order:
//   1. advance the clocks; apply the input queued since the last frame
//   2. start phase: Start of components added before this frame
//   3. Update of every live component, in creation order
//   4. resume coroutines waiting for the next frame, expired delays and satisfied conditions
//   5. step the tweens
//   6. LateUpdate
//   7. present (the front end's hook)
//   8. resume end-of-frame waits
//   9. destroy what was marked for destruction; run a scene load requested during the frame;
//      write the preferences if they changed
//
// One world is current at a time (World::Current()); static game classes and awaitables reach the
// engine through it. Worlds form a stack: a new world becomes current, and when it ends the one
// before it is current again. Ending a world while a newer one lives aborts the process with a
// message saying so. Everything runs on the main thread.
//
// The state of one run that static names reach (the script engine, the game's static classes)
// lives in the world's context (WorldContext.h) and ends with the world.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/WorldContext.h"

namespace engine {

class Component;
class Input;
class Screen;
class Application;
class Preferences;
class Scheduler;
class TweenManager;

struct WorldOptions {
    // Folder for prefs.json, saves and screenshots. Empty: preferences stay in memory only.
    std::string dataPath;
    // Real-time source; empty: the system's monotonic clock.
    RealClock realClock;
    // Seed of every random source the game uses, so a run with the same seed repeats itself.
    std::uint64_t seed = 1;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The newest live world, or nullptr when none exists.
    [[nodiscard]] static World* Current();

    // --- objects -------------------------------------------------------------------------------
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks an object (with its subtree) or a component for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys at once. Never call it on the object whose component is running the call.
    void DestroyImmediate(GameObject& object);
    // Root objects, in order.
    [[nodiscard]] std::vector<GameObject*> roots() const;
    // "/A/B" or "A/B": names from a root down; finds inactive objects too.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    // Every component of type T on live (not pending destruction) objects, in tree order.
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : roots_)
            for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // --- scenes --------------------------------------------------------------------------------
    using SceneBuilder = std::function<void(World&)>;
    // Replaces every root object not marked to survive scene loads with what the builder makes.
    // Called during a frame, the load happens at the end of that frame. Awake of the new scene's
    // components runs after the builder returns.
    void LoadScene(std::string name, SceneBuilder builder);
    [[nodiscard]] const std::string& sceneName() const { return sceneName_; }
    // Marks the object's root to survive scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // While a guard lives, components added to active objects wait with Awake/OnEnable until the
    // guard ends; then they run in creation order. Scene builders use it to bind references first.
    class ActivationGuard {
    public:
        explicit ActivationGuard(World& world);
        ~ActivationGuard();
        ActivationGuard(const ActivationGuard&) = delete;
        ActivationGuard& operator=(const ActivationGuard&) = delete;

    private:
        World& world_;
    };

    // --- the frame -----------------------------------------------------------------------------
    void Tick(double frameSeconds);
    [[nodiscard]] bool InTick() const { return inTick_; }
    // When the next frame with timed work is: seconds of unscaled game time from now until the
    // soonest of the coroutine waits and tweens (FrameService::SecondsUntilDue). 0: the next frame
    // has work (a coroutine waiting for it or for a condition tested every frame, a live tween,
    // components to start or destroy, a scene to load); infinity: nothing is due by the clock, only
    // something from outside (input, a call) can change what the game does. A front end may sleep
    // that long and then run one longer frame. Components' Update is not counted: it runs in the
    // frames that happen.
    [[nodiscard]] double SecondsUntilNextEvent() const;
    void SetPresenter(std::function<void(World&)> presenter) { presenter_ = std::move(presenter); }

    // --- services ------------------------------------------------------------------------------
    Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    Input& input() { return *input_; }
    Screen& screen() { return *screen_; }
    Application& application() { return *application_; }
    Preferences& preferences() { return *preferences_; }
    // Defined by platform/async and platform/tween (see FrameService.h); made on first use.
    Scheduler& scheduler();
    TweenManager& tweens();
    [[nodiscard]] const std::string& dataPath() const { return options_.dataPath; }
    [[nodiscard]] std::uint64_t seed() const { return options_.seed; }
    // The game's random source, seeded with seed().
    Random& random() { return random_; }
    // The state of this run that static names reach; destroyed after the objects, with the world.
    WorldContext& context() { return context_; }

    [[nodiscard]] std::size_t liveComponentCount() const { return liveComponents_; }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& component);
    void RefreshSubtree(GameObject& object);
    void RefreshComponent(Component& component);
    void QueueStart(Component& component);
    void RunStartPhase();
    void RunUpdatePhase();
    void RunLateUpdatePhase();
    void MarkForDestruction(GameObject& object);
    void RunDestructionPhase();
    template <typename Fn>
    void Guarded(Component& component, const char* callback, Fn&& fn);
    void DestroyNow(GameObject& object);
    void TearDown(GameObject& object);
    void TearDownComponent(Component& component);
    void FreeComponentSlot(Component& component);
    void CompactUpdateList();
    void DoLoadScene();
    std::unique_ptr<GameObject> DetachOwned(GameObject& object);

    WorldOptions options_;
    Time time_;
    RealClock realClock_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<FrameService> scheduler_;
    std::unique_ptr<FrameService> tweens_;
    Random random_;
    WorldContext context_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> updateList_;  // creation order; null where a component was freed
    std::size_t freedSlots_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> deferredActivation_;
    int activationGuards_ = 0;
    std::size_t liveComponents_ = 0;

    std::string sceneName_;
    SceneBuilder pendingScene_;
    std::string pendingSceneName_;
    bool scenePending_ = false;
    bool inTick_ = false;
    bool tearingDown_ = false;
    std::function<void(World&)> presenter_;
    World* previous_ = nullptr;
};

}  // namespace engine
