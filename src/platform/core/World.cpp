/*
 * Keeps a tree of objects that owns everything from roots_ down, and beside it a flat list of
 * component pointers that the frame phases walk by index. Creation, activation and scene loads
 * funnel into RefreshComponent, which compares a component's flags with its object's state and
 * calls Awake, OnEnable or OnDisable to match. Removal goes through TearDownComponent, which
 * empties the component's list slot instead of closing the gap, so a running loop stays valid.
 * Tick orders the phases and leaves compaction and requested scene loads to the end, when no phase
 * is walking the list.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeName.h"

namespace engine {

namespace {

// Top of the stack of worlds; each world keeps the one below it in previous_, so the stack needs
// no container.
World* s_current = nullptr;

std::string TypeName(const Component& c) { return DemangledName(typeid(c)); }

}  // namespace

// Members are initialised in the order the header declares them, so options_ takes over the
// argument before realClock_, application_, preferences_ and random_ read from it. Moving options_
// down in the class would break that.
World::World(WorldOptions options)
    : options_(std::move(options)),
      realClock_(options_.realClock ? options_.realClock : SystemRealClock()),
      input_(std::make_unique<Input>()),
      screen_(std::make_unique<Screen>()),
      application_(std::make_unique<Application>(options_.dataPath)),
      preferences_(std::make_unique<Preferences>(options_.dataPath)),
      random_(options_.seed),
      previous_(s_current) {
    s_current = this;
}

World::~World() {
    if (s_current != this) {
        // Worlds form a stack: ending one under a newer world would leave Current() pointing at a
        // world whose "previous" is gone. There is no sound way on from here.
        const std::string message =
            "World: a world was destroyed while a newer world is still alive; worlds end newest first";
        Log::Error(message);
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }
    // From here on Register only lists and counts a new component and does not wake it, so an
    // OnDestroy that creates objects does not start new game logic.
    tearingDown_ = true;
    // A destructor that throws ends the process; a failure while the world comes down (a
    // component's OnDestroy, the last preferences write) is said, and the rest still comes down.
    const auto step = [](const char* what, const auto& action) {
        try {
            action();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "World: %s failed while the world ended: %s\n", what, e.what());
        } catch (...) {
            std::fprintf(stderr, "World: %s failed while the world ended\n", what);
        }
    };
    step("destroying its objects", [this] {
        // The last root is looked up afresh on each pass, because teardown callbacks may add or
        // remove roots. A root created by an OnDestroy is picked up by a later pass.
        while (!roots_.empty()) {
            GameObject& root = *roots_.back();
            MarkForDestruction(root);
            DestroyNow(root);
        }
    });
    // Coroutines still waiting are torn down while the scheduler can still refuse new waits clearly.
    step("stopping its coroutines and tweens", [this] {
        if (scheduler_) scheduler_->Shutdown();
        if (tweens_) tweens_->Shutdown();
    });
    // The run's state goes last, once nothing that joined it or waits on it is left.
    step("ending its state", [this] { context_.Clear(); });
    // The services are shut down before the states are cleared but freed only after, so a state's
    // destructor that reaches for them still finds the objects.
    tweens_.reset();
    scheduler_.reset();
    step("saving its preferences", [this] { preferences_->FlushIfDirty(); });
    // Restored last, so every callback and destructor run by the steps above still finds this
    // world through Current().
    s_current = previous_;
}

World* World::Current() { return s_current; }

WorldContext& WorldContext::Current() {
    if (World* world = World::Current()) return world->context();
    // Never destroyed: states made here may outlive what their destructors would reach at exit.
    static WorldContext* detached = new WorldContext();
    return *detached;
}

// --- objects ---------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    // Taken before the pointer is moved into its owner's list; the object itself stays put when
    // that list grows, so the reference outlives the move.
    GameObject& ref = *object;
    ref.parent_ = parent;
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent)
        parent->children_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
    return ref;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // An empty path, or one made only of slashes, names nothing.
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Without the npos test, slash + 1 would wrap to 0 and rest would be the whole path again.
    // "A/B" gives root "A" and rest "B"; "A" gives an empty rest.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots may share a name: when the first match has nothing at rest, the search goes on to the
    // next one.
    for (const auto& root : roots_)
        if (!root->destroyPending_ && root->name_ == rootName)
            if (GameObject* found = root->Find(rest)) return found;
    return nullptr;
}

std::unique_ptr<GameObject> World::DetachOwned(GameObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) throw std::logic_error("World: object '" + object.name_ + "' is not in the tree");
    // Ownership leaves the list before the entry is erased, so the object's destructor runs later,
    // in DestroyNow, and not in the middle of changing the siblings.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void World::Destroy(GameObject& object) {
    // The pending flag also keeps the queue free of duplicates. A child whose parent was already
    // marked returns here too, as it goes with the parent's subtree.
    if (object.destroyPending_) return;
    MarkForDestruction(object);
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    // The component stays in its object's list until the destruction phase, but with this flag set
    // it gets no Awake, Start, Update or LateUpdate.
    component.destroyPending_ = true;
    destroyComponents_.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) {
    MarkForDestruction(object);
    DestroyNow(object);
}

// The whole subtree is flagged before any callback runs, so an OnDisable or OnDestroy that looks
// around can already tell which objects are leaving.
void World::MarkForDestruction(GameObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.components_) c->destroyPending_ = true;
    for (auto& child : object.children_) MarkForDestruction(*child);
}

void World::DestroyNow(GameObject& object) {
    // Callbacks come first, while the object still hangs in the tree: Guarded asks for its path
    // when a callback throws. Only then is it detached and freed.
    TearDown(object);
    std::unique_ptr<GameObject> owned = DetachOwned(object);
    owned.reset();
}

// Children leave before their parents, so a parent's OnDestroy still sees nothing half-alive below it.
void World::TearDown(GameObject& object) {
    for (GameObject* child : object.children()) TearDown(*child);
    // Indexed, with the size read on each pass, because a callback may add a component: that could
    // move the vector's storage, and the new component must be torn down as well.
    for (std::size_t i = 0; i < object.components_.size(); ++i) TearDownComponent(*object.components_[i]);
}

void World::TearDownComponent(Component& c) {
    if (c.updateIndex_ == SIZE_MAX) return;  // already torn down
    if (c.live_) {
        // Cleared before the callback, so a refresh triggered from inside OnDisable does not call
        // it a second time.
        c.live_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // A component that never ran Awake, for example on an object that was never active, gets no
    // OnDestroy either.
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    FreeComponentSlot(c);
}

void World::FreeComponentSlot(Component& c) {
    if (c.updateIndex_ < updateList_.size() && updateList_[c.updateIndex_] == &c) {
        // The slot is nulled, not erased: erasing would shift later components under a running
        // update loop and make their stored updateIndex_ wrong. SIZE_MAX then marks the component
        // as torn down.
        updateList_[c.updateIndex_] = nullptr;
        ++freedSlots_;
    }
    c.updateIndex_ = SIZE_MAX;
    --liveComponents_;
}

void World::CompactUpdateList() {
    if (freedSlots_ == 0) return;
    // Order is kept, and the indices must be rewritten to match: [A, null, B] becomes [A, B] and
    // B's index drops from 2 to 1. Never run this during an update phase, since those loops fix
    // their count at the start.
    std::erase(updateList_, nullptr);
    for (std::size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateIndex_ = i;
    freedSlots_ = 0;
}

// --- lifecycle -------------------------------------------------------------------------------

template <typename Fn>
void World::Guarded(Component& component, const char* callback, Fn&& fn) {
    // A faulty component must not take the frame down with it: report it like the engine would.
    // An exception boundary (docs/engine.md, "Reporting a failure").
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(TypeName(component) + "." + callback + " on '" + component.gameObject().Path() +
                   "' threw: " + e.what());
    } catch (...) {
        Log::Error(TypeName(component) + "." + callback + " on '" + component.gameObject().Path() +
                   "' threw an unknown exception");
    }
}

void World::Register(Component& c) {
    c.updateIndex_ = updateList_.size();
    updateList_.push_back(&c);
    ++liveComponents_;
    if (tearingDown_) return;
    RefreshComponent(c);
}

// Brings one component in line with its flags and may be called at any time: when nothing has
// changed it does nothing. Awake runs once, at the first moment the object is active; OnEnable and
// OnDisable then follow each change of live_.
void World::RefreshComponent(Component& c) {
    GameObject& object = *c.gameObject_;
    if (c.updateIndex_ == SIZE_MAX) return;
    if (!c.awoken_) {
        if (!object.activeInHierarchy_ || c.destroyPending_) return;
        // Guards hold back only components that have not awoken; the flag keeps one from being
        // queued twice.
        if (activationGuards_ > 0) {
            if (!c.activationDeferred_) {
                c.activationDeferred_ = true;
                deferredActivation_.emplace_back(&c);
            }
            return;
        }
        // Set before the call, so an Awake that throws or causes another refresh is not run again.
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (c.updateIndex_ == SIZE_MAX) return;  // destroyed itself at once
    }
    // Worked out after Awake, which may have disabled the component, deactivated its object or
    // marked it for destruction.
    const bool shouldLive = c.enabled_ && object.activeInHierarchy_ && !c.destroyPending_;
    if (shouldLive && !c.live_) {
        c.live_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        if (!c.started_) QueueStart(c);
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::RefreshSubtree(GameObject& object) {
    const bool active = object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    // Descendants depend only on this result and their own flags, so an unchanged result ends the
    // walk here.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    auto refreshComponents = [&] {
        for (std::size_t i = 0; i < object.components_.size(); ++i) RefreshComponent(*object.components_[i]);
    };
    // Switching on wakes an object's components before those of its children; switching off goes
    // the other way, children first.
    if (active) refreshComponents();
    for (GameObject* child : object.children()) RefreshSubtree(*child);
    if (!active) refreshComponents();
}

void World::QueueStart(Component& c) {
    // A component switched on, off and on again before the start phase is queued once.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

World::ActivationGuard::ActivationGuard(World& world) : world_(world) { ++world_.activationGuards_; }

World::ActivationGuard::~ActivationGuard() {
    // With nested guards only the outermost one releases the waiting components.
    if (--world_.activationGuards_ > 0) return;
    // Worked on as a local list, because an Awake run below may open a guard of its own and add to
    // deferredActivation_ during the loop.
    auto pending = std::move(world_.deferredActivation_);
    world_.deferredActivation_.clear();
    for (auto& ref : pending)
        if (Component* c = ref.get()) {
            c->activationDeferred_ = false;
            world_.RefreshComponent(*c);
        }
}

// --- scenes ----------------------------------------------------------------------------------

void World::LoadScene(std::string name, SceneBuilder builder) {
    // A second request made before the load happens replaces the first, so only the last builder
    // runs.
    pendingSceneName_ = std::move(name);
    pendingScene_ = std::move(builder);
    scenePending_ = true;
    if (!inTick_) DoLoadScene();
}

void World::DoLoadScene() {
    scenePending_ = false;
    // Taken out of the member before it runs, so a LoadScene call during this load can store its
    // own request without overwriting the function being executed.
    SceneBuilder builder = std::move(pendingScene_);
    pendingScene_ = nullptr;
    // Gathered first, because DestroyNow erases from roots_ and would break a loop over it.
    std::vector<GameObject*> leaving;
    for (const auto& root : roots_)
        if (!root->surviveSceneLoad_) leaving.push_back(root.get());
    for (GameObject* root : leaving) {
        MarkForDestruction(*root);
        DestroyNow(*root);
    }
    CompactUpdateList();
    // Set after the old objects are gone, so their OnDestroy still sees the name of the scene they
    // belonged to.
    sceneName_ = std::move(pendingSceneName_);
    ActivationGuard guard(*this);
    if (builder) builder(*this);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // DoLoadScene looks at the flag on roots only, so marking a nested object keeps its entire
    // tree.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->surviveSceneLoad_ = true;
}

// --- the frame -------------------------------------------------------------------------------

void World::Tick(double frameSeconds) {
    if (inTick_) throw std::logic_error("World::Tick called from inside a frame");
    inTick_ = true;
    time_.Advance(frameSeconds, realClock_());
    input_->BeginFrame();
    RunStartPhase();
    RunUpdatePhase();
    if (scheduler_) scheduler_->AfterUpdate();
    if (tweens_) tweens_->AfterUpdate();
    RunLateUpdatePhase();
    if (presenter_) presenter_(*this);
    if (scheduler_) scheduler_->AfterPresent();
    if (tweens_) tweens_->AfterPresent();
    // Comes after the presenter, so objects marked this frame are still there to be drawn.
    RunDestructionPhase();
    CompactUpdateList();
    inTick_ = false;
    if (scenePending_) DoLoadScene();
    preferences_->FlushIfDirty();
}

double World::SecondsUntilNextEvent() const {
    if (!startQueue_.empty() || !destroyObjects_.empty() || !destroyComponents_.empty() || scenePending_) return 0;
    double soonest = std::numeric_limits<double>::infinity();
    for (const FrameService* service : {scheduler_.get(), tweens_.get()})
        if (service) soonest = std::min(soonest, service->SecondsUntilDue());
    // Overdue work gives 0, never a negative wait. With waits of 2.5 and 0.4 the answer is 0.4;
    // with no services it stays infinity.
    return std::max(0.0, soonest);
}

void World::RunStartPhase() {
    // Components queued while this phase runs start on the next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared even when Start is skipped below, so a component that was disabled in the
        // meantime can be queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->live_ && !c->started_ && !c->destroyPending_) {
            c->started_ = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
}

void World::RunUpdatePhase() {
    // Components registered during the loop land beyond this count. Indexing is needed because
    // such an addition may move the list's storage, and a slot may turn null when something is
    // destroyed at once.
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->live_ && !c->destroyPending_) Guarded(*c, "Update", [&] { c->Update(); });
    }
}

void World::RunLateUpdatePhase() {
    // The new count takes in components added during Update, but started_ keeps them out until
    // their Start has run next frame.
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->live_ && !c->destroyPending_) Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void World::RunDestructionPhase() {
    // OnDestroy may destroy more; keep going until nothing is left, but never forever.
    for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(*o);
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            // Callbacks and the slot come first, while the component is still listed on its
            // object; once it is erased from that list, c must not be used again.
            TearDownComponent(*c);
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
    }
}

}  // namespace engine
