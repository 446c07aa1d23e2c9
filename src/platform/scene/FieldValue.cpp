/*
 * Turns JSON values into C++ values, one type at a time, and reports a value of the wrong shape
 * through the FieldContext. The plain readers test the JSON type before asking nlohmann for the
 * value, since a mismatched get would throw instead of giving a message. The vector, color and
 * rectangle readers share ReadFloats, which reports nothing itself, so each caller words its own
 * message. Sprites and textures are handed to the context, and success is judged by whether its
 * failure count has moved.
 */
#include "platform/scene/FieldValue.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::json;

// Takes exactly count finite numbers that fit a float; any other length or element gives false.
// The buffer may be partly filled by then: [1, 2, 1e39] writes 1 and 2 before the third fails.
// Callers therefore read into a local array and copy on success.
bool ReadFloats(const Json& value, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (const auto& item : value)
        if (!item.is_number()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = value[i].get<double>();
        // The range is tested on the double, because converting one beyond float's range is
        // undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Six digits run i from 0 to 2 and leave alpha at 1; eight add i = 3 for alpha. "#FF8000"
    // gives 1, 128/255 (about 0.5), 0 and 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

bool FieldValue<bool>::Read(const Json& value, bool& out, FieldContext& context) {
    if (!value.is_boolean()) {
        context.Fail("expected true or false");
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool FieldValue<int>::Read(const Json& value, int& out, FieldContext& context) {
    // 3.0 is a whole number too: some tools write every number with a point.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            // nlohmann stores non-negative literals as unsigned 64-bit numbers. Read as signed,
            // 18446744073709551615 would wrap to -1 and pass the range test, so this branch
            // compares unsigned.
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                context.Fail("expected a whole number between " + std::to_string(std::numeric_limits<int>::min()) +
                             " and " + std::to_string(std::numeric_limits<int>::max()));
                return false;
            }
            out = static_cast<int>(u);
            return true;
        }
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            context.Fail("expected a whole number between " + std::to_string(std::numeric_limits<int>::min()) +
                         " and " + std::to_string(std::numeric_limits<int>::max()));
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The floor test passes 3.0 and refuses 2.5. The limits are tested before the cast,
        // because casting a double that does not fit an int is undefined.
        if (std::isfinite(d) && std::floor(d) == d && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    context.Fail("expected a whole number");
    return false;
}

bool FieldValue<float>::Read(const Json& value, float& out, FieldContext& context) {
    if (!value.is_number()) {
        context.Fail("expected a number");
        return false;
    }
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        context.Fail("the number is too large");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool FieldValue<double>::Read(const Json& value, double& out, FieldContext& context) {
    if (!value.is_number()) {
        context.Fail("expected a number");
        return false;
    }
    out = value.get<double>();
    return true;
}

bool FieldValue<std::string>::Read(const Json& value, std::string& out, FieldContext& context) {
    if (!value.is_string()) {
        context.Fail("expected a string");
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool FieldValue<Vec2>::Read(const Json& value, Vec2& out, FieldContext& context) {
    float v[2];
    if (!ReadFloats(value, 2, v)) {
        context.Fail("expected [x, y]");
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

bool FieldValue<Vec3>::Read(const Json& value, Vec3& out, FieldContext& context) {
    float v[3];
    if (!ReadFloats(value, 3, v)) {
        context.Fail("expected [x, y, z]");
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldValue<Color>::Read(const Json& value, Color& out, FieldContext& context) {
    float v[4];
    // A string fails ReadFloats at its array test with nothing reported, so trying the array form
    // first leaves no stray message when the hex form then succeeds. Array channels are not
    // clamped to 0…1.
    if (ReadFloats(value, 4, v)) {
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (value.is_string() && ReadHexColor(value.get_ref<const std::string&>(), out)) return true;
    context.Fail("expected [r,g,b,a] or \"#RRGGBBAA\"");
    return false;
}

bool FieldValue<Rect>::Read(const Json& value, Rect& out, FieldContext& context) {
    float v[4];
    if (!ReadFloats(value, 4, v)) {
        context.Fail("expected [x, y, width, height]");
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldValue<std::shared_ptr<Sprite>>::Read(const Json& value, std::shared_ptr<Sprite>& out, FieldContext& context) {
    // A null pointer can be a valid result, for a field that names no image, so the failure count
    // tells success from failure. It is compared with its earlier value because other fields may
    // already have failed.
    const std::size_t before = context.failures();
    auto sprite = context.LoadSprite(value);
    if (context.failures() != before) return false;
    out = std::move(sprite);
    return true;
}

bool FieldValue<std::shared_ptr<Texture2D>>::Read(const Json& value, std::shared_ptr<Texture2D>& out,
                                                  FieldContext& context) {
    const std::size_t before = context.failures();
    auto texture = context.LoadTexture(value);
    if (context.failures() != before) return false;
    out = std::move(texture);
    return true;
}

bool FieldValue<std::shared_ptr<Texture>>::Read(const Json& value, std::shared_ptr<Texture>& out,
                                                FieldContext& context) {
    // The Texture2D reader takes a shared_ptr to Texture2D by reference, which cannot bind to out,
    // so a local receives it and is converted on success.
    std::shared_ptr<Texture2D> texture;
    if (!FieldValue<std::shared_ptr<Texture2D>>::Read(value, texture, context)) return false;
    out = std::move(texture);
    return true;
}

}  // namespace engine
