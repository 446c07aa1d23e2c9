/*
 * Tracks where in the JSON one component's fields are being read and sends what the binders report
 * to lists the caller owns. Scopes lengthen one shared path string and cut it back when they end,
 * so they must nest, and each report copies the path as it stands at that moment. Assets are
 * loaded at once, while references are only queued, to be bound later.
 */
#include "platform/scene/FieldContext.h"

#include "platform/scene/AssetResolver.h"

namespace engine {

std::string ShortTypeName(std::string demangled) {
    // Only the outermost name: template arguments keep their own qualification.
    const auto angle = demangled.find('<');
    // The search starts at the '<' and goes backwards: "engine::Ref<engine::Image>" becomes
    // "Ref<engine::Image>", not "Image>". Without a '<' it covers the whole name.
    const auto colons = demangled.rfind("::", angle);
    if (colons != std::string::npos) demangled.erase(0, colons + 2);
    return demangled;
}

std::string JsonPointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (const char c : key) {
        // One pass over the key, so the '~' of an escape just written is not escaped again:
        // "a/b~c" gives "a~1b~0c".
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

FieldContext::FieldContext(Sinks sinks, std::string file, std::string basePath, GameObject& object,
                           std::shared_ptr<const ReferenceScope> scope)
    : sinks_(sinks), file_(std::move(file)), path_(std::move(basePath)), object_(&object), scope_(std::move(scope)) {}

std::string FieldContext::path() const { return path_; }

void FieldContext::Fail(std::string message) {
    // Counted even without a diagnostics list, so failures() still shows that something went
    // wrong.
    ++failures_;
    if (sinks_.diagnostics) sinks_.diagnostics->push_back({file_, path(), std::move(message)});
}

// The mark is taken before the '/' is added. From "/objects/0" the key "a/b" leads to
// "/objects/0/a~1b", and the destructor cuts back to 10 characters.
FieldContext::Scope::Scope(FieldContext& context, std::string_view key)
    : context_(context), mark_(context.path_.size()) {
    std::string& path = context_.path_;
    path += '/';
    // Most keys need no escaping and go in as they are.
    if (key.find_first_of("~/") == std::string_view::npos)
        path.append(key);
    else
        path += JsonPointerToken(key);
}

FieldContext::Scope::Scope(FieldContext& context, std::size_t index) : context_(context), mark_(context.path_.size()) {
    context_.path_ += '/';
    context_.path_ += std::to_string(index);
}

FieldContext::Scope::~Scope() { context_.path_.resize(mark_); }

const std::string* FieldContext::AssetPath(const Json& value) {
    // Null means no image and is not a failure.
    if (value.is_null()) return nullptr;
    if (!value.is_string()) {
        Fail("expected an image path");
        return nullptr;
    }
    if (!sinks_.assets) {
        Fail("no asset resolver to load image '" + value.get<std::string>() + "'");
        return nullptr;
    }
    // Points into `value` itself, so it is good only while that JSON value lives unchanged.
    return &value.get_ref<const std::string&>();
}

void FieldContext::AssetMissing(std::string message) {
    // With a missingAssets list failures() does not rise; the caller sees only the null asset.
    if (sinks_.missingAssets)
        sinks_.missingAssets->push_back({file_, path(), std::move(message)});
    else
        Fail(std::move(message));
}

std::shared_ptr<Sprite> FieldContext::LoadSprite(const Json& value) {
    const std::string* path = AssetPath(value);
    if (!path) return nullptr;
    // AssetPath has already refused a context without a resolver, so the pointer is set here.
    auto sprite = sinks_.assets->LoadSprite(*path);
    if (!sprite) {
        AssetMissing(sprite.message());
        return nullptr;
    }
    return *sprite;
}

std::shared_ptr<Texture2D> FieldContext::LoadTexture(const Json& value) {
    const std::string* path = AssetPath(value);
    if (!path) return nullptr;
    auto texture = sinks_.assets->LoadTexture(*path);
    if (!texture) {
        AssetMissing(texture.message());
        return nullptr;
    }
    return *texture;
}

// False covers both no reference (null or "") and a malformed one; only the latter is reported.
bool FieldContext::ReadReferencePath(const Json& value, std::string& objectPath) {
    if (value.is_null()) return false;
    if (!value.is_string()) {
        Fail("expected an object path");
        return false;
    }
    objectPath = value.get<std::string>();
    if (objectPath.empty()) return false;
    // The leading '/' is left out of the check but stays in objectPath, where
    // PendingReference::absolute looks for it. "/", "A/" and "A//B" are refused.
    const std::string_view body = std::string_view(objectPath).substr(objectPath.front() == '/' ? 1 : 0);
    if (body.empty() || body.back() == '/' || body.find("//") != std::string_view::npos) {
        Fail("'" + objectPath + "' is not an object path (names separated by '/')");
        return false;
    }
    return true;
}

void FieldContext::AddReference(std::string objectPath, std::function<std::string(GameObject&)> bind) {
    if (!sinks_.references) return;
    // The path is copied now because the open scopes will have cut it back by the time the
    // reference is bound; sharing scope_ keeps the file's roots alive until then.
    sinks_.references->push_back({file_, path(), std::move(objectPath), scope_, std::move(bind)});
}

}  // namespace engine
