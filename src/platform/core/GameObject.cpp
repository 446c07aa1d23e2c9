/*
 * Keeps the object tree in order: a parent's children_, or the world's roots_ for an object
 * without a parent, holds the owning pointer, and the place in that list is the sibling index.
 * Moves pass that pointer from one list to the other, and a change of activity or parent ends in
 * World::RefreshSubtree.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Defined here because destroying components_ needs the complete Component type, which the header
// only declares.
GameObject::~GameObject() = default;

bool GameObject::ComponentPending(const Component& c) { return c.destroyPending_; }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before Register, so the world is handed a component that already knows its
    // object.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    world_->Register(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshSubtree(*this);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) {
        SetAsLastSibling();
        return;
    }
    // Both checks come before the detach, so a refused move leaves the tree unchanged. A cycle
    // would own itself and hang from no root.
    if (newParent && (newParent == this || newParent->IsChildOf(*this)))
        throw std::invalid_argument("GameObject::SetParent: '" + name_ +
                                    "' cannot become a child of its own descendant");
    if (newParent && &newParent->world() != world_)
        throw std::invalid_argument("GameObject::SetParent: objects belong to different worlds");
    std::unique_ptr<GameObject> self = world_->DetachOwned(*this);
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_->roots_.push_back(std::move(self));
    world_->RefreshSubtree(*this);
}

std::size_t GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    const std::size_t from = GetSiblingIndex();
    // The index is the final place, counted after the removal: in A, B, C, moving A to 2 leaves B,
    // C and puts A behind them.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    SetSiblingIndex(siblings.size() - 1);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skipping empty parts makes "A//B/" the same as "A/B"; an empty path gives this object
        // itself.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        // The first match is final: if two children share the name, the second one's subtree is
        // not searched.
        for (const auto& child : current->children_)
            if (!child->destroyPending_ && child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    std::string path;
    for (const GameObject* o = this; o; o = o->parent_) path.insert(0, "/" + o->name_);
    return path;
}

}  // namespace engine
