/*
 * Runs a world's UI layer: it finds or creates the root object, builds the configured panels under
 * it, keeps a register of managed panels and takes its layers down at the end.
 * InitializeServiceAsync has to run before modal placement or blocking can have a visible effect,
 * since EnsureRoot makes the objects both rely on. Panels enter the register through AddUI,
 * whether called directly, by a scan of the root or after a template is built, and they leave
 * through RemoveUI, ForgetPanel or DestroyService. Manual and scoped blocks share one counter,
 * which decides whether the blocker is active.
 */
#include "platform/script/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/async/WhenAll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ui/SceneTemplates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace engine {

namespace {

// The modal layer and the blocker are nested canvases with their own sorting, so they stay above
// the panels whatever order the panels are created in.
constexpr int kModalSortingOrder = 100;
constexpr int kBlockerSortingOrder = 30000;

// Anchors at opposite corners with a zero size delta make the object follow its parent's size
// whatever the resolution.
void StretchOverParent(GameObject& object) {
    RectTransform& rt = object.rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
    rt.pivot = {0.5f, 0.5f};
}

}  // namespace

// --- InteractionBlock --------------------------------------------------------------------------

UIManager::InteractionBlock& UIManager::InteractionBlock::operator=(InteractionBlock&& other) noexcept {
    // The block held so far is released before the other one is taken over. Without the self
    // check, assigning a block to itself would release it.
    if (this != &other) {
        Release();
        owner_ = std::move(other.owner_);
    }
    return *this;
}

void UIManager::InteractionBlock::Release() {
    // The owner is a weak pointer to the manager's self_, so a block that outlives the manager
    // finds nothing to lock and does nothing. The reset makes a second Release harmless.
    if (const auto owner = owner_.lock()) (*owner)->UnblockInteraction();
    owner_.reset();
}

// --- construction and settings -----------------------------------------------------------------

UIManager::UIManager(World& world, const EngineConfiguration& config, std::unique_ptr<TemplateSource> templates)
    : world_(world),
      settings_(ReadSettings(config)),
      templates_(templates ? std::move(templates) : std::make_unique<SceneTemplates>(config.contentPath)),
      self_(std::make_shared<UIManager*>(this)) {}

UIManager::~UIManager() {
    // Normally DestroyService ran already; a manager dropped without it still must not leave panels
    // pointing at it.
    for (const auto& ref : panels_)
        if (ManagedPanel* panel = ref.get()) panel->manager_ = nullptr;
}

// Each setting is checked separately: a bad value is logged and leaves that setting's default,
// while the others are still read.
UIManager::Settings UIManager::ReadSettings(const EngineConfiguration& config) {
    Settings s;
    if (config.json.contains("ui") && !config.json["ui"].is_object()) {
        Log::Error("game.json: /ui must be an object; the UI service uses its defaults");
        return s;
    }
    const auto& section = config.Section("ui");
    if (const auto it = section.find("defaultFadeTime"); it != section.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0)
            s.defaultFadeTime = it->get<float>();
        else
            Log::Error("game.json: /ui/defaultFadeTime must be a number of seconds, 0 or more");
    }
    if (const auto it = section.find("panels"); it != section.end()) {
        if (!it->is_array()) {
            Log::Error("game.json: /ui/panels must be an array of scene names");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& entry = (*it)[i];
                // A bad entry is skipped and the rest keep their order, which is the order the
                // panels are created in.
                if (entry.is_string() && !entry.get<std::string>().empty())
                    s.panels.push_back(entry.get<std::string>());
                else
                    Log::Error("game.json: /ui/panels/" + std::to_string(i) + " must be a non-empty string");
            }
        }
    }
    if (const auto it = section.find("referenceResolution"); it != section.end()) {
        // Both sides must be above 0, so [1920, 1080] is accepted and [0, 1080] leaves both
        // defaults in place.
        const bool ok = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
                        (*it)[0].get<double>() > 0 && (*it)[1].get<double>() > 0;
        if (ok) {
            s.referenceWidth = (*it)[0].get<float>();
            s.referenceHeight = (*it)[1].get<float>();
        } else {
            Log::Error("game.json: /ui/referenceResolution must be [width, height] with both above 0");
        }
    }
    if (const auto it = section.find("matchWidthOrHeight"); it != section.end()) {
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 1)
            s.matchWidthOrHeight = it->get<float>();
        else
            Log::Error("game.json: /ui/matchWidthOrHeight must be a number from 0 to 1");
    }
    return s;
}

void UIManager::SetTemplates(std::unique_ptr<TemplateSource> templates) {
    // Null is refused because InstantiatePrefab uses templates_ without a check; the constructor
    // likewise falls back to SceneTemplates.
    if (!templates) {
        Log::Warning("UI: SetTemplates needs a template source; the current one stays");
        return;
    }
    templates_ = std::move(templates);
}

// --- lifecycle ---------------------------------------------------------------------------------

Task<> UIManager::InitializeServiceAsync(CancellationToken token) {
    destroyed_ = false;
    // The root is kept if it exists already, so a repeated call does not make a second set of
    // layers.
    if (!root_) EnsureRoot();
    for (const std::string& name : settings_.panels) {
        if (!InstantiatePrefab(name, {}, root_.get()))
            Log::Error("UI: the panel '" + name + "' of game.json /ui/panels was not created");
    }
    // Picks up panels that were already in a root found in the scene. Those registered by
    // InstantiatePrefab above have a manager and are skipped.
    RegisterUnder(*root_);
    // Order matters here: the blocker goes last so that it ends up after the modal layer.
    modalRoot_->SetAsLastSibling();
    blocker_->SetAsLastSibling();

    std::vector<Task<>> inits;
    for (const auto& ref : panels_) {
        ManagedPanel* panel = ref.get();
        if (!panel || panel->initializeStarted_) continue;
        // Marked before the task is made, so that StartInitialization cannot start the same panel
        // a second time.
        panel->initializeStarted_ = true;
        inits.push_back(InitializePanel(ref, token));
    }
    co_await WhenAll(std::move(inits));
    // Destroyed while the panels were getting ready: DestroyService already cleaned up.
    if (destroyed_) co_return;
    initialized_ = true;
}

void UIManager::DestroyService() {
    destroyed_ = true;
    initialized_ = false;
    // The panels are released before any object is destroyed, because a modal panel still inside
    // the layer would be destroyed with it. Clearing initializeStarted_ lets a panel that survives
    // be initialised again by a later service start.
    for (const auto& ref : panels_) {
        ManagedPanel* panel = ref.get();
        if (!panel) continue;
        // A panel shown modally must not go down with our layer when its own place stays.
        if (panel->modalHome_ && !panel->modalHome_->IsDestroyPending()) ReturnHome(*panel, nullptr);
        panel->manager_ = nullptr;
        panel->modalHome_.Reset();
        panel->initializeStarted_ = false;
    }
    panels_.clear();
    byExactType_.clear();
    InvalidateCaches();
    blockCount_ = 0;

    auto destroy = [this](const Ref<GameObject>& ref) {
        if (GameObject* object = ref.get(); object && !object->IsDestroyPending()) world_.Destroy(*object);
    };
    // Destroying a root made here takes its children along. A root found in the scene stays, so
    // the layers, and below them the recorded objects and components, are removed one by one.
    if (createdRoot_) {
        destroy(root_);
    } else {
        destroy(modalRoot_);
        destroy(blocker_);
    }
    for (const auto& ref : created_) destroy(ref);
    created_.clear();
    for (const auto& ref : addedToFoundRoot_)
        if (Component* component = ref.get(); component && !component->IsDestroyPending()) world_.Destroy(*component);
    addedToFoundRoot_.clear();
    root_.Reset();
    modalRoot_.Reset();
    blocker_.Reset();
    createdRoot_ = false;
}

void UIManager::EnsureRoot() {
    GameObject* root = nullptr;
    // The loop does not stop at a match, so with several live roots of this name the last one is
    // used.
    for (GameObject* candidate : world_.roots())
        if (candidate->name() == kRootName && !candidate->IsDestroyPending()) root = candidate;
    createdRoot_ = root == nullptr;
    if (!root) {
        root = &world_.CreateObject(kRootName);
        // A root made here must survive scene changes, as the panels and layers live under it.
        world_.DontDestroyOnLoad(*root);
    }
    root_ = root;
    // The configured resolution applies only to a canvas added here; a found root that has a
    // canvas keeps its own values. Components added to a found root are noted so that
    // DestroyService can remove them and leave the root.
    if (!root->GetComponent<Canvas>()) {
        Canvas& canvas = root->AddComponent<Canvas>();
        canvas.referenceResolution = {settings_.referenceWidth, settings_.referenceHeight};
        canvas.matchWidthOrHeight = settings_.matchWidthOrHeight;
        if (!createdRoot_) addedToFoundRoot_.emplace_back(&canvas);
    }
    // A second event system would only sit idle with a warning.
    if (world_.FindObjectsOfType<EventSystem>(true).empty()) {
        EventSystem& events = root->AddComponent<EventSystem>();
        if (!createdRoot_) addedToFoundRoot_.emplace_back(&events);
    }

    GameObject* modal = root->Find(kModalName);
    if (!modal || modal->IsDestroyPending()) {
        modal = &MakeLayer(kModalName, kModalSortingOrder);
        if (!createdRoot_) created_.emplace_back(modal);
    }
    modalRoot_ = modal;

    GameObject& blocker = MakeLayer(kBlockerName, kBlockerSortingOrder);
    Image& image = blocker.AddComponent<Image>();
    // Fully transparent but a raycast target: the image stays unseen and still catches the pointer
    // ahead of what lies below.
    image.color = Color::Clear();
    image.raycastTarget = true;
    blocker_ = &blocker;
    // Applies blocks taken before the blocker existed: BlockInteraction counts them even when
    // there is no object to activate yet.
    RefreshBlocker();
}

GameObject& UIManager::MakeLayer(const char* name, int sortingOrder) {
    GameObject& layer = world_.CreateObject(name, root_.get());
    StretchOverParent(layer);
    Canvas& canvas = layer.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = sortingOrder;
    return layer;
}

void UIManager::RefreshBlocker() {
    if (GameObject* blocker = blocker_.get()) blocker->SetActive(blockCount_ > 0);
}

// --- panels ------------------------------------------------------------------------------------

bool UIManager::AddUI(ManagedPanel& panel) {
    if (panel.manager_ == this) return false;
    if (panel.manager_) {
        Log::Warning("UI: the panel '" + panel.gameObject().Path() + "' is registered with another UI service");
        return false;
    }
    panel.manager_ = this;
    panels_.emplace_back(&panel);
    // The first panel of a class keeps the entry; try_emplace leaves it alone when another of the
    // same class is added. The key is the dynamic type, not ManagedPanel.
    byExactType_.try_emplace(std::type_index(typeid(panel)), &panel);
    InvalidateCaches();
    // A panel that starts out shown takes its modal place at once.
    if (panel.modal && panel.Visible()) PlaceForVisibility(panel, true);
    // Before start-up has finished the panel is only registered here.
    if (initialized_) StartInitialization(panel);
    return true;
}

bool UIManager::RemoveUI(ManagedPanel& panel) {
    if (panel.manager_ != this) return false;
    // The panel goes back while it is still registered, to the UI root if its former parent is
    // gone.
    if (panel.modalHome_) ReturnHome(panel, root_.get());
    ForgetPanel(&panel);
    panel.manager_ = nullptr;
    panel.initializeStarted_ = false;
    return true;
}

void UIManager::ForgetPanel(const ManagedPanel* panel) {
    // Dangling references are swept out along with the panel, so the register does not collect
    // dead entries.
    std::erase_if(panels_, [panel](const Ref<ManagedPanel>& ref) { return ref.get() == panel || ref.IsDangling(); });
    InvalidateCaches();
    // The vacated types are gathered first, so that the map is not added to while it is being
    // walked.
    std::vector<std::type_index> vacated;
    for (auto it = byExactType_.begin(); it != byExactType_.end();) {
        if (it->second.get() == panel || it->second.IsDangling()) {
            vacated.push_back(it->first);
            it = byExactType_.erase(it);
        } else {
            ++it;
        }
    }
    // The next panel of the same class takes the place. typeid of the others is safe: only the panel
    // being freed is half-destroyed, and it has left panels_ above.
    for (const std::type_index& type : vacated)
        for (const auto& ref : panels_)
            if (ManagedPanel* other = ref.get(); other && std::type_index(typeid(*other)) == type) {
                byExactType_.emplace(type, other);
                break;
            }
}

std::vector<ManagedPanel*> UIManager::Panels() const {
    std::vector<ManagedPanel*> out;
    for (const auto& ref : panels_)
        if (ManagedPanel* panel = ref.get()) out.push_back(panel);
    return out;
}

// Returns the first match in order of registration when several panels share a name.
ManagedPanel* UIManager::GetUI(std::string_view objectName) const {
    for (const auto& ref : panels_)
        if (ManagedPanel* panel = ref.get(); panel && panel->gameObject().name() == objectName) return panel;
    return nullptr;
}

void UIManager::RegisterUnder(GameObject& object) {
    // Panels that have a manager are passed over in silence, even another service's, where AddUI
    // would log a warning.
    for (ManagedPanel* panel : object.GetComponentsInChildren<ManagedPanel>(true))
        if (!panel->manager_) AddUI(*panel);
}

void UIManager::StartInitialization(ManagedPanel& panel) {
    if (panel.initializeStarted_) return;
    panel.initializeStarted_ = true;
    // Nobody awaits this task, so it runs detached from the caller and with an empty cancellation
    // token.
    InitializePanel(Ref<ManagedPanel>(&panel), {}).Forget();
}

// Takes the Ref by value, because panels_ can change while the coroutine is suspended. The path is
// read up front, as the panel may be gone by the time an error is logged.
Task<> UIManager::InitializePanel(Ref<ManagedPanel> panel, CancellationToken token) {
    const std::string path = panel->gameObject().Path();
    try {
        co_await panel->InitializeAsync(token);
    } catch (const OperationCanceledException&) {
        // Cancellation is passed on to whoever awaits, whereas other standard exceptions end here
        // in the log, so one failing panel does not stop the rest.
        throw;
    } catch (const std::exception& e) {
        Log::Error("UI: the panel '" + path + "' failed to initialise: " + e.what());
    }
}

// --- modal placement ---------------------------------------------------------------------------

void UIManager::PlaceForVisibility(ManagedPanel& panel, bool visible) {
    GameObject* modalRoot = modalRoot_.get();
    if (!panel.modal || !modalRoot || modalRoot->IsDestroyPending()) return;
    GameObject& object = panel.gameObject();
    if (visible) {
        // A panel already in the layer is only raised to the top. Its saved home must not be
        // overwritten, or the layer itself would be recorded as the place to return to.
        if (panel.modalHome_ || object.parent() == modalRoot) {
            object.SetAsLastSibling();
            return;
        }
        // Parent and index are saved before the move. A panel that was child 2 of its parent is
        // put back at index 2 by ReturnHome.
        panel.modalHome_ = object.parent();
        panel.modalHomeIndex_ = object.GetSiblingIndex();
        object.SetParent(modalRoot);
    } else if (panel.modalHome_ || object.parent() == modalRoot) {
        ReturnHome(panel, root_.get());
    }
}

void UIManager::ReturnHome(ManagedPanel& panel, GameObject* fallback) {
    GameObject& object = panel.gameObject();
    GameObject* home = panel.modalHome_.get();
    // Cleared on every path, since a set modalHome_ marks the panel as being away from its place.
    panel.modalHome_.Reset();
    if (!home || home->IsDestroyPending()) {
        if (home || !fallback)
            Log::Warning("UI: the place of the modal panel '" + object.Path() + "' is gone; it returns to the UI root");
        home = fallback;
    }
    // With no parent to go to, or when already under it, the panel stays where it is and its index
    // is left alone.
    if (!home || home == object.parent()) return;
    object.SetParent(home);
    object.SetSiblingIndex(panel.modalHomeIndex_);
}

// --- blocker -----------------------------------------------------------------------------------

void UIManager::BlockInteraction() {
    // Blocks nest: after two calls a single unblock leaves the count at 1 and the blocker active.
    ++blockCount_;
    RefreshBlocker();
}

void UIManager::UnblockInteraction() {
    // The count stops at 0, so a surplus call cannot cancel a block taken later.
    if (blockCount_ == 0) {
        Log::Warning("UI: UnblockInteraction without a matching BlockInteraction");
        return;
    }
    --blockCount_;
    RefreshBlocker();
}

UIManager::InteractionBlock UIManager::ScopedBlock() {
    BlockInteraction();
    // The block holds only a weak link to self_, so it does not keep the manager alive.
    return InteractionBlock(self_);
}

// --- templates ---------------------------------------------------------------------------------

GameObject* UIManager::InstantiatePrefab(std::string_view templateName, std::string_view name, GameObject* parent) {
    // Without a parent the UI root is used, which is itself null until EnsureRoot has run; that
    // case is caught below.
    if (!parent) parent = root_.get();
    PrefabRequest request{std::string(templateName), std::string(name), parent, templates_->Exists(templateName)};
    // Runs ahead of both checks, so requests that go on to fail are announced as well.
    OnInstantiatePrefab(request);
    if (!request.templateExists) {
        Log::Error("UI: cannot instantiate '" + request.name + "': the template '" + request.templateName +
                   "' does not exist");
        return nullptr;
    }
    if (!parent) {
        Log::Error("UI: cannot instantiate the template '" + request.templateName +
                   "' before the UI service has its root");
        return nullptr;
    }
    const std::vector<GameObject*> built = templates_->Instantiate(templateName, *parent);
    if (built.empty()) return nullptr;
    for (GameObject* object : built) {
        // Objects under a root made here are destroyed with it. Others, such as those built under
        // a foreign parent, are recorded for DestroyService to destroy.
        if (!createdRoot_ || !root_ || !object->IsChildOf(*root_)) created_.emplace_back(object);
        RegisterUnder(*object);
    }
    GameObject* top = built.front();
    // Only the first top-level object is renamed and returned; an empty name keeps the one from
    // the template.
    if (!name.empty()) top->SetName(std::string(name));
    if (parent == root_.get()) {
        // Whatever is built under the root stays under the modal layer and the blocker.
        if (GameObject* modal = modalRoot_.get()) modal->SetAsLastSibling();
        if (GameObject* blocker = blocker_.get()) blocker->SetAsLastSibling();
    }
    return top;
}

}  // namespace engine
