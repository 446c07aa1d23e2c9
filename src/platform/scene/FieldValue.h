#pragma once
// How scene files write values, one reader per C++ type. Each reader checks the JSON value, stores
// it in `out` and returns true, or records why it cannot (FieldContext::Fail) and returns false
// leaving `out` alone.
//
//   bool                 true / false
//   int                  a whole number that fits
//   float, double        any number (a float must fit)
//   std::string          a string
//   Vec2, Vec3           [x, y], [x, y, z]
//   Color                [r, g, b, a] (0…1) or "#RRGGBBAA" / "#RRGGBB"
//   Rect                 [x, y, width, height]
//   std::vector<T>       an array of T
//   sprites, textures    an image's resource path under images/ (null for none)
//   enumerations         a name from the table the registration gives (ReadEnum)
// References (Ref<GameObject>, Ref<T>) are not read here: they wait for the whole file, see
// FieldContext::Reference.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/FieldContext.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "platform/ui/Texture2D.h"

namespace engine {

template <typename T>
struct FieldValue;  // only the types listed above can be read

// Type is a type name, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VEYRA_SCENE_FIELD_VALUE(Type)                                                    \
    template <>                                                                          \
    struct FieldValue<Type> {                                                            \
        static bool Read(const nlohmann::json& value, Type& out, FieldContext& context); \
    }
// NOLINTEND(bugprone-macro-parentheses)
VEYRA_SCENE_FIELD_VALUE(bool);
VEYRA_SCENE_FIELD_VALUE(int);
VEYRA_SCENE_FIELD_VALUE(float);
VEYRA_SCENE_FIELD_VALUE(double);
VEYRA_SCENE_FIELD_VALUE(std::string);
VEYRA_SCENE_FIELD_VALUE(Vec2);
VEYRA_SCENE_FIELD_VALUE(Vec3);
VEYRA_SCENE_FIELD_VALUE(Color);
VEYRA_SCENE_FIELD_VALUE(Rect);
VEYRA_SCENE_FIELD_VALUE(std::shared_ptr<Sprite>);
VEYRA_SCENE_FIELD_VALUE(std::shared_ptr<Texture2D>);
VEYRA_SCENE_FIELD_VALUE(std::shared_ptr<Texture>);
#undef VEYRA_SCENE_FIELD_VALUE

template <typename T>
struct FieldValue<std::vector<T>> {
    static bool Read(const nlohmann::json& value, std::vector<T>& out, FieldContext& context) {
        if (!value.is_array()) {
            context.Fail("expected an array");
            return false;
        }
        std::vector<T> items(value.size());
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            FieldContext::Scope scope(context, i);
            ok = FieldValue<T>::Read(value[i], items[i], context) && ok;
        }
        if (ok) out = std::move(items);
        return ok;
    }
};

template <typename T>
bool ReadField(const nlohmann::json& value, T& out, FieldContext& context) {
    return FieldValue<T>::Read(value, out, context);
}

// Names of an enumeration's values as writers spell them, in the order messages list them.
template <typename E>
using EnumNames = std::vector<std::pair<std::string, E>>;

// "expected one of Simple, Sliced, Tiled, Filled" when the name is not in the table.
template <typename E>
bool ReadEnum(const nlohmann::json& value, E& out, const EnumNames<E>& names, FieldContext& context) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (const auto& [name, e] : names)
            if (name == text) {
                out = e;
                return true;
            }
    }
    std::string list;
    for (const auto& [name, e] : names) list += (list.empty() ? "" : ", ") + name;
    context.Fail("expected one of " + list);
    return false;
}

}  // namespace engine
