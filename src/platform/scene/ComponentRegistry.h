#pragma once
// Maps the component type names scene files use ("Image", "Button", later the game's "TitleMenu")
// to a factory and to the fields a designer may set, declared once next to the class:
//
//   registry.Register<Image>("Image")
//       .Inherit<Graphic>()                               // fields registered for a base
//       .Field("fillClockwise", &Image::fillClockwise)    // public member, by JSON value
//       .Field("type", &Image::type, kImageTypes)         // enumeration, by name
//       .Property("fillAmount", &Image::SetFillAmount)    // through a setter
//       .Asset("sprite", &Image::sprite)                  // resource path -> loaded asset
//       .Reference("graphic", &Toggle::graphic)           // object path -> Ref<GameObject> / Ref<T>
//       .Custom("states", [](Animator& a, const Json& v, FieldContext& ctx) { ... });
//
// Fields are applied in the order they were declared (bases first with Inherit), not in the order a
// file lists them, so a slider's bounds are in place before its value. Registration is an explicit
// call (RegisterPlatformComponents, the game's own RegisterGameComponents): nothing registers itself
// from a static initialiser, which a static library would silently drop.
//
// "type" and "enabled" are read by the loader for every component and cannot be field names.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/scene/FieldContext.h"
#include "platform/scene/FieldValue.h"

namespace engine {

struct FieldBinder {
    using Apply = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;
    std::string name;
    Apply apply;
};

// One registered type: its scene name, its factory (none for a base that only lends its fields) and
// its fields in application order.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component&(GameObject&)> create;
    std::vector<FieldBinder> fields;

    [[nodiscard]] const FieldBinder* FindField(std::string_view fieldName) const;
};

namespace scene_detail {
template <typename T>
struct RefTraits : std::false_type {};
template <typename T>
struct RefTraits<Ref<T>> : std::true_type {
    using Target = T;
};
template <typename T>
struct VectorOfRefs : std::false_type {};
template <typename T>
struct VectorOfRefs<std::vector<Ref<T>>> : std::true_type {
    using Target = T;
};
template <typename T>
struct IsAsset : std::false_type {};
template <>
struct IsAsset<std::shared_ptr<Sprite>> : std::true_type {};
template <>
struct IsAsset<std::shared_ptr<Texture2D>> : std::true_type {};
template <>
struct IsAsset<std::shared_ptr<Texture>> : std::true_type {};
}  // namespace scene_detail

class ComponentRegistry;

// The chainable declaration of one type's fields. T is the registered class; members and setters may
// belong to any base of T.
template <typename T>
class ComponentBinding {
public:
    using Json = nlohmann::json;

    ComponentBinding(ComponentRegistry& registry, ComponentType& type) : registry_(&registry), type_(&type) {}

    // A public member read by its JSON value (FieldValue), or a reference (Ref<GameObject>, Ref<C>,
    // or a vector of them) bound once the file is built.
    template <typename M, typename C>
    ComponentBinding& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the component or a base of it");
        if constexpr (scene_detail::RefTraits<M>::value) {
            using Target = typename scene_detail::RefTraits<M>::Target;
            return Add(std::move(name), [member](Component& c, const Json& v, FieldContext& ctx) {
                Ref<Component> owner(&c);
                ctx.Reference<Target>(v, std::function<void(Target*)>([owner, member](Target* target) {
                                          if (Component* o = owner.get()) static_cast<C&>(*o).*member = target;
                                      }));
            });
        } else if constexpr (scene_detail::VectorOfRefs<M>::value) {
            using Target = typename scene_detail::VectorOfRefs<M>::Target;
            return Add(std::move(name), [member](Component& c, const Json& v, FieldContext& ctx) {
                if (!v.is_array()) {
                    ctx.Fail("expected an array of object paths");
                    return;
                }
                (static_cast<C&>(c).*member).assign(v.size(), Ref<Target>());
                Ref<Component> owner(&c);
                for (std::size_t i = 0; i < v.size(); ++i) {
                    FieldContext::Scope scope(ctx, i);
                    ctx.Reference<Target>(v[i], std::function<void(Target*)>([owner, member, i](Target* target) {
                                              if (Component* o = owner.get()) (static_cast<C&>(*o).*member)[i] = target;
                                          }));
                }
            });
        } else {
            return Add(std::move(name), [member](Component& c, const Json& v, FieldContext& ctx) {
                M value{};
                if (ReadField(v, value, ctx)) static_cast<C&>(c).*member = std::move(value);
            });
        }
    }

    // An enumeration member, by name.
    template <typename E, typename C>
    requires std::is_enum_v<E> ComponentBinding& Field(std::string name, E C::*member, EnumNames<E> names) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the component or a base of it");
        return Add(std::move(name), [member, names = std::move(names)](Component& c, const Json& v, FieldContext& ctx) {
            E value{};
            if (ReadEnum(v, value, names, ctx)) static_cast<C&>(c).*member = value;
        });
    }

    // A value given to a setter (for state whose setter clamps or re-checks).
    template <typename C, typename V>
    ComponentBinding& Property(std::string name, void (C::*setter)(V)) {
        static_assert(std::is_base_of_v<C, T>, "the setter must belong to the component or a base of it");
        using Value = std::remove_cvref_t<V>;
        return Add(std::move(name), [setter](Component& c, const Json& v, FieldContext& ctx) {
            Value value{};
            if (ReadField(v, value, ctx)) (static_cast<C&>(c).*setter)(std::move(value));
        });
    }

    template <typename C, typename E>
    requires std::is_enum_v<E> ComponentBinding& Property(std::string name, void (C::*setter)(E), EnumNames<E> names) {
        static_assert(std::is_base_of_v<C, T>, "the setter must belong to the component or a base of it");
        return Add(std::move(name), [setter, names = std::move(names)](Component& c, const Json& v, FieldContext& ctx) {
            E value{};
            if (ReadEnum(v, value, names, ctx)) (static_cast<C&>(c).*setter)(value);
        });
    }

    // Field() for an asset member, said out loud at the registration.
    template <typename M, typename C>
    ComponentBinding& Asset(std::string name, M C::*member) {
        static_assert(scene_detail::IsAsset<M>::value, "Asset() takes a sprite or texture member");
        return Field(std::move(name), member);
    }

    // Field() for a reference member, said out loud at the registration.
    template <typename M, typename C>
    ComponentBinding& Reference(std::string name, M C::*member) {
        static_assert(scene_detail::RefTraits<M>::value || scene_detail::VectorOfRefs<M>::value,
                      "Reference() takes a Ref<> member or a vector of them");
        return Field(std::move(name), member);
    }

    // Anything else: fn(T& or a base&, const Json& value, FieldContext&) reads the value itself and
    // reports problems with ctx.Fail.
    template <typename F>
    ComponentBinding& Custom(std::string name, F fn) {
        return Add(std::move(name), [fn = std::move(fn)](Component& c, const Json& v, FieldContext& ctx) {
            fn(static_cast<T&>(c), v, ctx);
        });
    }

    // Copies the fields registered for a base class (with Register or RegisterBase) before this one's.
    template <typename Base>
    ComponentBinding& Inherit();

private:
    ComponentBinding& Add(std::string name, FieldBinder::Apply apply);

    ComponentRegistry* registry_;
    ComponentType* type_;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // The registry scene loaders use unless given another: the platform's components are in it from
    // the first call; the game adds its own at start-up.
    [[nodiscard]] static ComponentRegistry& Shared();

    // A component type scene files can add. Registering a name again replaces the earlier entry
    // (with a warning), so the game can take over a platform name with its own subclass.
    template <typename T>
    requires std::derived_from<T, Component> && std::default_initializable<T> ComponentBinding<T> Register(
        std::string typeName) {
        ComponentType& type = Add(std::move(typeName), typeid(T));
        type.create = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
        return ComponentBinding<T>(*this, type);
    }

    // A base class whose fields derived registrations Inherit; files cannot add it by this name.
    template <typename T>
    requires std::derived_from<T, Component> ComponentBinding<T> RegisterBase(std::string typeName) {
        return ComponentBinding<T>(*this, Add(std::move(typeName), typeid(T)));
    }

    [[nodiscard]] const ComponentType* Find(std::string_view typeName) const;
    [[nodiscard]] const ComponentType* FindByType(std::type_index type) const;
    // Registered names, sorted.
    [[nodiscard]] std::vector<std::string> TypeNames() const;

private:
    ComponentType& Add(std::string typeName, std::type_index type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <typename T>
ComponentBinding<T>& ComponentBinding<T>::Add(std::string name, FieldBinder::Apply apply) {
    if (name == "type" || name == "enabled") throw std::logic_error("scene field name '" + name + "' is reserved");
    std::erase_if(type_->fields, [&](const FieldBinder& f) { return f.name == name; });
    type_->fields.push_back({std::move(name), std::move(apply)});
    return *this;
}

template <typename T>
template <typename Base>
ComponentBinding<T>& ComponentBinding<T>::Inherit() {
    static_assert(std::is_base_of_v<Base, T>, "Inherit takes a base class of the component");
    const ComponentType* base = registry_->FindByType(typeid(Base));
    if (!base)
        throw std::logic_error("scene registration of '" + type_->name + "' inherits from " + ShortTypeNameOf<Base>() +
                               ", which is not registered yet");
    for (const FieldBinder& field : base->fields) {
        std::erase_if(type_->fields, [&](const FieldBinder& f) { return f.name == field.name; });
        type_->fields.push_back(field);
    }
    return *this;
}

}  // namespace engine
