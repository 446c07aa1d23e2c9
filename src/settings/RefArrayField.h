#pragma once
// A scene-file field for a fixed number of references ("toggles": ["A", "B", "C"]): the count is
// part of the control's contract, so a list of another length is a content error.

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Object.h"
#include "platform/scene/FieldContext.h"

namespace veyra {

template <typename C, typename T, std::size_t N>
auto RefArrayField(std::array<engine::Ref<T>, N> C::*member) {
    return [member](C& component, const nlohmann::json& value, engine::FieldContext& ctx) {
        if (!value.is_array() || value.size() != N) {
            ctx.Fail("expected an array of " + std::to_string(N) + " object paths");
            return;
        }
        engine::Ref<engine::Component> owner(&component);
        for (std::size_t i = 0; i < N; ++i) {
            engine::FieldContext::Scope scope(ctx, i);
            ctx.Reference<T>(value[i], std::function<void(T*)>([owner, member, i](T* target) {
                                 if (engine::Component* o = owner.get()) (static_cast<C&>(*o).*member)[i] = target;
                             }));
        }
    };
}

}  // namespace veyra
