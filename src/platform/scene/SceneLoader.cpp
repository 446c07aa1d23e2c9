/*
 * Builds the objects of a scene, from a file or from JSON in memory, and keeps them only if the
 * whole scene is without problems. A SceneBuild creates everything under an inactive holder and
 * collects diagnostics and pending references. References relative to a file are bound while the
 * objects are under the holder; absolute ones wait until the objects stand at their final place,
 * because they are looked up from the world. Instantiate does this at once, LoadScene leaves the
 * last steps to the world's scene change, and CheckScene builds in a scratch world and returns
 * just the diagnostics.
 */
#include "platform/scene/SceneLoader.h"

#include <exception>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDepth.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessExit.h"
#include "platform/core/World.h"
#include "platform/scene/ContentAssetResolver.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kHolderName = "SceneLoader (building)";
// Deeper than any panel a writer would nest; a template chain this long is a mistake.
constexpr std::size_t kMaxTemplateDepth = 32;

std::string SceneFileLabel(const std::string& name) { return "scenes/" + name + ".json"; }

// Looks the first part of the path up among the file's top-level objects and the rest below the
// one found: "Panel/Title/Icon" picks the root "Panel" and asks it for "Title/Icon". Of several
// live roots with the same name the first one decides, even if the rest of the path exists only
// under a later one. Roots that are gone or about to be destroyed are passed over.
GameObject* ResolveRelative(const PendingReference& ref) {
    const std::string_view path = ref.objectPath;
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (!ref.scope) return nullptr;
    for (const auto& [name, root] : ref.scope->roots)
        if (name == first)
            if (GameObject* object = root.get(); object && !object->IsDestroyPending()) return object->Find(rest);
    return nullptr;
}

// Binds the references of one kind (relative to the file, or absolute in the world).
void ResolveReferences(std::vector<PendingReference>& references, bool absolute, World* world,
                       std::vector<SceneDiagnostic>& diagnostics) {
    // A caller makes one pass for each kind, so references of the other kind are left for their
    // own pass. A failed reference is recorded and the loop goes on, so one pass reports them all.
    for (auto& ref : references) {
        if (ref.absolute() != absolute) continue;
        GameObject* target = absolute ? (world ? world->Find(ref.objectPath) : nullptr) : ResolveRelative(ref);
        if (!target) {
            diagnostics.push_back({ref.file, ref.jsonPath, "no object at '" + ref.objectPath + "'"});
            continue;
        }
        std::string problem;
        try {
            // bind returns an empty string on success and otherwise what is wrong, such as a
            // target that does not suit the field.
            problem = ref.bind(*target);
        } catch (const std::exception& e) {
            problem = std::string("binding the reference threw: ") + e.what();
        }
        if (!problem.empty()) diagnostics.push_back({ref.file, ref.jsonPath, std::move(problem)});
    }
}

// The holder is made inactive before anything is built under it, so that the new objects do not
// come to life while they are half set up.
GameObject& CreateHolder(World& world) {
    GameObject& holder = world.CreateObject(std::string(kHolderName));
    holder.SetActive(false);
    return holder;
}

// Roots still under the holder go with it. Those that have already been moved out, as when an
// absolute reference fails late in Instantiate, have to be destroyed one by one first.
void DestroyBuilt(World& world, const std::vector<Ref<GameObject>>& roots, const Ref<GameObject>& holder) {
    for (const auto& root : roots)
        if (GameObject* object = root.get(); object && object->parent() != holder.get())
            world.DestroyImmediate(*object);
    if (GameObject* h = holder.get()) world.DestroyImmediate(*h);
}

// Objects destroyed in the meantime are left out, so the result can be shorter than roots.
std::vector<GameObject*> Pointers(const std::vector<Ref<GameObject>>& roots) {
    std::vector<GameObject*> out;
    for (const auto& root : roots)
        if (GameObject* object = root.get()) out.push_back(object);
    return out;
}

}  // namespace

// --- building ----------------------------------------------------------------------------------

// One build: the objects of a source (and of the templates it uses) under a parent, the problems
// found and the references waiting to be bound.
class SceneBuild {
public:
    // Counts entries along one branch: the 200th level is built and the 201st refused. A template
    // instance uses two levels, one for its own entry and one for the template's object, as both
    // pass through BuildObject.
    static constexpr int kMaxObjectDepth = 200;

    // A build for play leaves a picture it cannot have out (see SceneLoader.h); a check fails on it.
    enum class Purpose { Play, Check };

    SceneBuild(SceneLoader& loader, World& world, Purpose purpose = Purpose::Play)
        : loader_(loader), world_(world), purpose_(purpose) {}

    // A single entry here makes the whole build fail in Instantiate and LoadScene. Pictures left
    // out go to missingAssets instead, which is why they do not stop a scene.
    std::vector<SceneDiagnostic> diagnostics;
    std::vector<PendingReference> references;
    // Just the top-level objects of the source itself. Objects inside a template are reached
    // through the instance that holds them.
    std::vector<Ref<GameObject>> roots;
    std::vector<SceneDiagnostic> missingAssets;

    // Each picture left out, one error line each (called once the build is over).
    void LogMissingAssets() const {
        for (const SceneDiagnostic& missing : missingAssets) Log::Error(missing.ToString() + "; drawn without it");
    }

    void BuildSource(const SceneSource& source, GameObject& parent) {
        if (!source.isNamed()) {
            BuildFile(source.json(), source.name(), parent, &roots);
            return;
        }
        const auto file = loader_.LoadFile(source.name());
        if (!file->error.empty()) {
            diagnostics.push_back({file->label, "", file->error});
            return;
        }
        // The source's own name goes on the stack too, so a scene that uses itself as a template
        // is caught at the first step and not after another round. JSON in memory has no file name
        // to include and is not pushed.
        templateStack_.push_back(source.name());
        BuildFile(file->json, file->label, parent, &roots);
        templateStack_.pop_back();
    }

private:
    int objectDepth_ = 0;

    void Fail(const std::string& file, std::string path, std::string message) {
        diagnostics.push_back({file, std::move(path), std::move(message)});
    }

    // Contexts of one build share its lists, so whatever a field reader records ends up in this
    // build. Under Check the last list is null, and a picture that cannot be had then counts as a
    // failure.
    FieldContext Context(const std::string& file, const std::string& path, GameObject& object,
                         const std::shared_ptr<ReferenceScope>& scope) {
        return FieldContext(
            {&diagnostics, &references, loader_.assets_, purpose_ == Purpose::Play ? &missingAssets : nullptr}, file,
            path, object, scope);
    }

    // {"objects": [...]}; the built top-level objects go to `out`.
    void BuildFile(const Json& scene, const std::string& file, GameObject& parent, std::vector<Ref<GameObject>>* out) {
        if (!scene.is_object()) {
            Fail(file, "", "expected a scene: {\"objects\": [ … ]}");
            return;
        }
        // Unknown keys are reported without stopping, so the problems in the objects themselves
        // still show up in the same run.
        for (const auto& [key, value] : scene.items())
            if (key != "objects")
                Fail(file, "/" + JsonPointerToken(key), "unknown key '" + key + "' (expected objects)");
        const auto objects = scene.find("objects");
        if (objects == scene.end()) {
            Fail(file, "", "a scene needs an \"objects\" list");
            return;
        }
        if (!objects->is_array()) {
            Fail(file, "/objects", "expected an array of objects");
            return;
        }
        // One scope for the file, shared by its references and kept alive by them. The roots are
        // added while building, but nothing is looked up until the build is over, so a reference
        // may name an object that stands later in the file.
        auto scope = std::make_shared<ReferenceScope>();
        for (std::size_t i = 0; i < objects->size(); ++i) {
            GameObject* object = BuildObject((*objects)[i], file, "/objects/" + std::to_string(i), parent, scope);
            // An object that could not be built is skipped and its siblings are still tried. The
            // index keeps counting, so the paths in messages match the file.
            if (!object) continue;
            scope->roots.emplace_back(object->name(), object);
            if (out) out->emplace_back(object);
        }
    }

    static bool ValidName(const Json& value, FieldContext& ctx, std::string& name) {
        if (!ReadField(value, name, ctx)) return false;
        // A slash separates the names in a reference path, so an object with one in its name could
        // not be reached by ResolveRelative.
        if (name.empty() || name.find('/') != std::string::npos) {
            ctx.Fail("an object name must be non-empty and cannot contain '/'");
            return false;
        }
        return true;
    }

    // Reports only and returns nothing: building goes on with the keys that are known, and the
    // recorded failure is what rejects the scene.
    static void UnknownKeys(const Json& entry, std::initializer_list<std::string_view> known, FieldContext& ctx,
                            std::string_view what) {
        for (const auto& [key, value] : entry.items()) {
            bool found = false;
            for (const auto k : known) found = found || k == key;
            if (found) continue;
            std::string list;
            for (const auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            FieldContext::Scope at(ctx, key);
            ctx.Fail("unknown key '" + key + "' on " + std::string(what) + " (expected " + list + ")");
        }
    }

    GameObject* BuildObject(const Json& entry, const std::string& file, const std::string& path, GameObject& parent,
                            const std::shared_ptr<ReferenceScope>& scope) {
        // Children are built by recursion; a file nested deeper than any scene needs is refused
        // before it can exhaust the stack (templates inside templates count too).
        if (objectDepth_ >= kMaxObjectDepth) {
            Fail(file, path, "objects are nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
            return nullptr;
        }
        // Takes the level back on each way out of this function, the early returns included; a
        // missed decrement would use up the limit for the objects that follow.
        struct DepthScope {
            int& depth;
            explicit DepthScope(int& d) : depth(d) { ++depth; }
            ~DepthScope() { --depth; }
            DepthScope(const DepthScope&) = delete;
            DepthScope& operator=(const DepthScope&) = delete;
        } nesting(objectDepth_);
        if (!entry.is_object()) {
            Fail(file, path, "expected an object: {\"name\": …}");
            return nullptr;
        }
        if (entry.contains("template")) return BuildTemplateInstance(entry, file, path, parent, scope);

        // The context needs an object to point at; problems before the object exists are the file's.
        FieldContext early = Context(file, path, parent, scope);
        // Entries with "template" have branched off above; the key is listed so that the message
        // offers it to the writer.
        UnknownKeys(entry, {"name", "active", "rect", "transform", "components", "children", "template"}, early,
                    "an object");
        const auto nameIt = entry.find("name");
        // Without a valid name no object is created, so its components and children are not
        // examined until the name is mended.
        if (nameIt == entry.end()) {
            early.Fail("an object needs a \"name\"");
            return nullptr;
        }
        std::string name;
        {
            FieldContext::Scope at(early, "name");
            if (!ValidName(*nameIt, early, name)) return nullptr;
        }
        GameObject& object = world_.CreateObject(std::move(name), &parent);
        // From here on there is a real object for the context to point at, so the one made for the
        // parent is no longer used.
        FieldContext ctx = Context(file, path, object, scope);
        ApplyPlacement(entry, object, ctx);

        if (const auto components = entry.find("components"); components != entry.end()) {
            FieldContext::Scope at(ctx, "components");
            if (!components->is_array()) {
                ctx.Fail("expected an array of components");
            } else {
                for (std::size_t i = 0; i < components->size(); ++i) {
                    FieldContext::Scope item(ctx, i);
                    BuildComponent((*components)[i], object, ctx);
                }
            }
        }
        if (const auto children = entry.find("children"); children != entry.end()) {
            if (!children->is_array()) {
                FieldContext::Scope at(ctx, "children");
                ctx.Fail("expected an array of objects");
            } else {
                // The result is ignored on purpose: a child that fails has recorded its problem,
                // and its siblings are still built. Children share the file's scope but are not
                // added to its roots, so references reach them through a top-level object.
                for (std::size_t i = 0; i < children->size(); ++i)
                    BuildObject((*children)[i], file, path + "/children/" + std::to_string(i), object, scope);
            }
        }
        return &object;
    }

    // "active", "rect" and "transform": set on an object, or overridden on a template instance.
    static void ApplyPlacement(const Json& entry, GameObject& object, FieldContext& ctx) {
        // Touches just the keys that are present, which is what makes overriding work: if a
        // template has sizeDelta [100, 40] and the instance gives only "rect":
        // {"anchoredPosition": [0, 20]}, the object moves and keeps its size. A value that fails
        // to read leaves the earlier one as it was.
        if (const auto active = entry.find("active"); active != entry.end()) {
            FieldContext::Scope at(ctx, "active");
            bool value = true;
            if (ReadField(*active, value, ctx)) object.SetActive(value);
        }
        if (const auto rect = entry.find("rect"); rect != entry.end()) {
            FieldContext::Scope at(ctx, "rect");
            if (!rect->is_object()) {
                ctx.Fail("expected {\"anchorMin\", \"anchorMax\", \"anchoredPosition\", \"sizeDelta\", \"pivot\"}");
            } else {
                RectTransform& r = object.rectTransform();
                const std::pair<const char*, Vec2*> fields[] = {{"anchorMin", &r.anchorMin},
                                                                {"anchorMax", &r.anchorMax},
                                                                {"anchoredPosition", &r.anchoredPosition},
                                                                {"sizeDelta", &r.sizeDelta},
                                                                {"pivot", &r.pivot}};
                UnknownKeys(*rect, {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"}, ctx, "a rect");
                // The table ties each JSON key to the member it fills. A new key has to be added
                // both here and to the list given to UnknownKeys, or it is set and reported as
                // unknown at once.
                for (const auto& [key, target] : fields)
                    if (const auto it = rect->find(key); it != rect->end()) {
                        FieldContext::Scope field(ctx, key);
                        ReadField(*it, *target, ctx);
                    }
            }
        }
        if (const auto transform = entry.find("transform"); transform != entry.end()) {
            FieldContext::Scope at(ctx, "transform");
            if (!transform->is_object()) {
                ctx.Fail("expected {\"position\", \"rotation\", \"scale\"}");
            } else {
                Transform& t = object.transform();
                const std::pair<const char*, Vec3*> fields[] = {
                    {"position", &t.localPosition}, {"rotation", &t.localEulerAngles}, {"scale", &t.localScale}};
                UnknownKeys(*transform, {"position", "rotation", "scale"}, ctx, "a transform");
                for (const auto& [key, target] : fields)
                    if (const auto it = transform->find(key); it != transform->end()) {
                        FieldContext::Scope field(ctx, key);
                        ReadField(*it, *target, ctx);
                    }
            }
        }
    }

    void BuildComponent(const Json& entry, GameObject& object, FieldContext& ctx) {
        if (!entry.is_object()) {
            ctx.Fail("expected a component: {\"type\": …}");
            return;
        }
        const auto typeIt = entry.find("type");
        if (typeIt == entry.end()) {
            ctx.Fail("a component needs a \"type\"");
            return;
        }
        const ComponentType* type = nullptr;
        {
            FieldContext::Scope at(ctx, "type");
            if (!typeIt->is_string()) {
                ctx.Fail("expected a component type name");
                return;
            }
            const auto& typeName = typeIt->get_ref<const std::string&>();
            type = loader_.registry_.Find(typeName);
            if (!type) {
                ctx.Fail("unknown component type '" + typeName + "'");
                return;
            }
            // Types registered as a base have no create function.
            if (!type->create) {
                ctx.Fail("'" + typeName +
                         "' only lends its fields to other component types and cannot be added itself");
                return;
            }
        }
        // Unknown keys are reported before the component exists, but it is created all the same,
        // so that the values of its known fields are checked in the same run.
        for (const auto& [key, value] : entry.items()) {
            if (key == "type" || key == "enabled" || type->FindField(key)) continue;
            FieldContext::Scope at(ctx, key);
            ctx.Fail(type->name + " has no field '" + key + "'");
        }
        Component* component = nullptr;
        // Exception boundary: creation and field binders are game code called back; what they throw
        // becomes the scene's diagnostic (docs/engine.md, "Reporting a failure").
        try {
            component = &type->create(object);
        } catch (const std::exception& e) {
            ctx.Fail("creating " + type->name + " threw: " + e.what());
            return;
        }
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            FieldContext::Scope at(ctx, "enabled");
            bool value = true;
            if (ReadField(*enabled, value, ctx)) component->SetEnabled(value);
        }
        // Goes by the type's list of fields and not by the entry's keys, so the order in which a
        // writer puts the keys does not matter. A field absent from the entry keeps the value the
        // component was created with.
        for (const FieldBinder& field : type->fields) {
            const auto it = entry.find(field.name);
            if (it == entry.end()) continue;
            FieldContext::Scope at(ctx, field.name);
            try {
                field.apply(*component, *it, ctx);
            } catch (const std::exception& e) {
                // The loop goes on with the next field after a throw, so one bad setter does not
                // hide problems in the others.
                ctx.Fail("setting " + type->name + "." + field.name + " threw: " + e.what());
            }
        }
    }

    GameObject* BuildTemplateInstance(const Json& entry, const std::string& file, const std::string& path,
                                      GameObject& parent, const std::shared_ptr<ReferenceScope>& scope) {
        FieldContext outer = Context(file, path, parent, scope);
        // An instance can rename, switch and place the template's object but not add to it:
        // "components" and "children" are reported as unknown here.
        UnknownKeys(entry, {"template", "name", "active", "rect", "transform"}, outer, "a template instance");
        // BuildObject has checked that the key is there; operator[] on a const JSON object
        // requires it.
        const Json& value = entry["template"];
        std::string name;
        {
            FieldContext::Scope at(outer, "template");
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                outer.Fail("expected a scene file name");
                return nullptr;
            }
            name = value.get<std::string>();
            // If A uses B and B uses A, the stack holds A and B when A comes up again, and the
            // message reads "template 'A' includes itself (A -> B -> A)".
            for (const auto& open : templateStack_)
                if (open == name) {
                    std::string chain;
                    for (const auto& t : templateStack_) chain += t + " -> ";
                    outer.Fail("template '" + name + "' includes itself (" + chain + name + ")");
                    return nullptr;
                }
            // A named scene takes the first place on the stack, so 31 templates can nest below it,
            // and 32 below JSON in memory.
            if (templateStack_.size() >= kMaxTemplateDepth) {
                outer.Fail("templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep");
                return nullptr;
            }
        }
        const auto loaded = loader_.LoadFile(name);
        // The blame differs: a name that leads to no readable file is the fault of the entry using
        // it, while a file that was read but does not parse is reported under the template's own
        // label.
        if (!loaded->found) {
            FieldContext::Scope at(outer, "template");
            outer.Fail(loaded->error);
            return nullptr;
        }
        if (!loaded->error.empty()) {
            Fail(loaded->label, "", loaded->error);
            return nullptr;
        }
        const Json& scene = loaded->json;
        const auto objects = scene.is_object() ? scene.find("objects") : scene.end();
        // An instance stands for one object that takes the overrides, so a template with none or
        // several is refused.
        if (!scene.is_object() || objects == scene.end() || !objects->is_array() || objects->size() != 1) {
            Fail(loaded->label, scene.is_object() && objects != scene.end() ? "/objects" : "",
                 "a template holds exactly one object: {\"objects\": [ {…} ]}");
            return nullptr;
        }
        for (const auto& [key, item] : scene.items())
            if (key != "objects")
                Fail(loaded->label, "/" + JsonPointerToken(key), "unknown key '" + key + "' (expected objects)");

        templateStack_.push_back(name);
        // A scope of its own keeps the template's relative references inside it, so two instances
        // of one template each bind to their own objects.
        auto templateScope = std::make_shared<ReferenceScope>();
        GameObject* object = BuildObject((*objects)[0], loaded->label, "/objects/0", parent, templateScope);
        templateStack_.pop_back();
        if (!object) return nullptr;
        // Recorded before the instance's name is applied below: references inside the template use
        // the name written there, even when the instance is renamed.
        templateScope->roots.emplace_back(object->name(), object);

        // Back to the file and path of the instance, so a bad override is reported where it was
        // written and not in the template.
        FieldContext ctx = Context(file, path, *object, scope);
        if (const auto nameIt = entry.find("name"); nameIt != entry.end()) {
            FieldContext::Scope at(ctx, "name");
            std::string rename;
            if (ValidName(*nameIt, ctx, rename)) object->SetName(std::move(rename));
        }
        // Comes after the template has been built, so that the instance's values win over the
        // template's.
        ApplyPlacement(entry, *object, ctx);
        return object;
    }

    SceneLoader& loader_;
    World& world_;
    Purpose purpose_;
    std::vector<std::string> templateStack_;
};

// --- the loader --------------------------------------------------------------------------------

SceneSource SceneSource::Named(std::string name) {
    SceneSource source;
    source.named_ = true;
    source.name_ = std::move(name);
    return source;
}

// The label is for messages; it is kept in name_ but used as it stands, not looked up as a scene
// file.
SceneSource SceneSource::FromJson(nlohmann::json scene, std::string label) {
    SceneSource source;
    source.name_ = std::move(label);
    source.json_ = std::move(scene);
    return source;
}

// The initializers read contentPath_ and not the parameter, which has been moved from. Members are
// initialized in the order the class declares them, so contentPath_ has to stay ahead of the
// members built from it, and ownedAssets_ ahead of assets_. A resolver passed in is not owned and
// must outlive the loader.
SceneLoader::SceneLoader(std::string contentPath, const ComponentRegistry& registry, AssetResolver* assets)
    : contentPath_(std::move(contentPath)),
      registry_(registry),
      ownedAssets_(assets ? nullptr : std::make_unique<ContentAssetResolver>(contentPath_)),
      assets_(assets ? assets : ownedAssets_.get()),
      scenes_(contentPath_, "scenes", {".json"}) {}

SceneLoader::~SceneLoader() {
    // The parsed files are most of what a process frees on its way out; at the very end, that is
    // the operating system's job.
    if (ProcessExit::MayLeaveMemory()) {
        ProcessExit::Leave(std::make_unique<decltype(files_)>(std::move(files_)));
        ProcessExit::Leave(std::make_unique<decltype(templates_)>(std::move(templates_)));
    }
}

// LoadFile looks here first, so an added template hides a scene file of the same name, and adding
// a name again replaces the earlier one. A build that already holds the old one keeps it through
// its shared_ptr.
void SceneLoader::AddTemplate(std::string name, nlohmann::json scene) {
    auto file = std::make_shared<LoadedFile>();
    file->label = "<template " + name + ">";
    file->json = std::move(scene);
    file->found = true;
    templates_[std::move(name)] = std::move(file);
}

// The result is not null: a failure is told by error, and found says whether the content could be
// had at all. The caller's shared_ptr keeps the JSON alive even if a nested load puts a newer
// version in the cache.
std::shared_ptr<const SceneLoader::LoadedFile> SceneLoader::LoadFile(const std::string& name) {
    if (const auto it = templates_.find(name); it != templates_.end()) return it->second;
    auto file = std::make_shared<LoadedFile>();
    file->label = SceneFileLabel(name);
    if (const std::string form = ResourceLoader::CheckPathForm(name); !form.empty()) {
        file->error = form;
        return file;
    }
    const auto found = scenes_.Resolve(name);
    if (!found) {
        const std::string& why = found.message();
        // Only the plain "not found" case gets the friendlier text; other reasons are passed on as
        // the resource loader words them.
        file->error = why.find("not found") != std::string::npos ? "no scene file '" + name + "' under scenes/" : why;
        return file;
    }
    // A template built once per backlog line or choice is read and parsed once: the parsed file is
    // kept while the file on disk keeps its time and size (a writer's edit is still seen).
    const std::filesystem::path path = *found;
    std::error_code ec;
    // Time and size are taken before the bytes are read. If the file changes in between, the new
    // content is stored under the old stamp, and the next call sees a difference and reads again.
    // When either query fails, the cache is neither used nor filled.
    const auto written = std::filesystem::last_write_time(path, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    const bool stamped = !ec;
    if (const auto it = files_.find(path.string());
        stamped && it != files_.end() && it->second.written == written && it->second.size == size)
        return it->second.file;
    const auto bytes = scenes_.LoadBytes(name);
    if (!bytes) {
        file->error = "cannot read scene file '" + name + "'";
        return file;
    }
    file->found = true;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // A well-formed file (every file a writer ships) is read by the quick reader; a broken or
    // unusual one goes through nlohmann, whose messages the writer sees.
    if (!JsonReader::TryParse(text, file->json)) {
        // Runs before the full parse, so that a file nested too deep gets this message.
        if (const std::string tooDeep = JsonDepthProblem(text); !tooDeep.empty()) {
            file->error = "invalid JSON: " + tooDeep;
            return file;
        }
        try {
            file->json = Json::parse(bytes->begin(), bytes->end());
        } catch (const std::exception& e) {
            file->error = "invalid JSON: " + JsonReader::ErrorText(e);
        }
    }
    // Files with an error are not kept, so a broken one is read and reported again on each call.
    if (stamped && file->error.empty()) files_[path.string()] = {file, written, size};
    return file;
}

SceneLoadResult SceneLoader::Instantiate(World& world, const SceneSource& source, GameObject* parent) {
    SceneLoadResult result;
    const std::string label = source.isNamed() ? SceneFileLabel(source.name()) : source.name();
    if (parent && (&parent->world() != &world || parent->IsDestroyPending())) {
        result.diagnostics.push_back({label, "", "the parent object is not a live object of this world"});
        Log::Error(result.error());
        return result;
    }
    // Held until the objects are in place and bound: their Awake and OnEnable run when it ends.
    World::ActivationGuard guard(world);
    Ref<GameObject> holder(&CreateHolder(world));
    SceneBuild build(*this, world);
    build.BuildSource(source, *holder);
    build.LogMissingAssets();
    // Relative references need just the file's own roots, so they are bound first. If anything has
    // failed by now, the objects are not moved and the absolute references are not tried.
    ResolveReferences(build.references, false, &world, build.diagnostics);
    if (build.diagnostics.empty()) {
        for (const auto& root : build.roots)
            if (GameObject* object = root.get()) object->SetParent(parent);
        // After SetParent, because an absolute path is followed from the top of the world: one
        // that names an object of this very scene finds it only at its final place.
        ResolveReferences(build.references, true, &world, build.diagnostics);
    }
    if (!build.diagnostics.empty()) {
        DestroyBuilt(world, build.roots, holder);
        result.diagnostics = std::move(build.diagnostics);
        Log::Error(result.error());
        return result;
    }
    // The roots have moved out by now, so this removes an empty holder.
    if (GameObject* h = holder.get()) world.DestroyImmediate(*h);
    result.roots = Pointers(build.roots);
    return result;
}

namespace {

// A scene built ahead of World::LoadScene, waiting (inactive, surviving the load) for the world to
// clear the old scene. When the world drops the request without running it, the objects go too.
struct PendingScene {
    World* world = nullptr;
    std::string label;
    Ref<GameObject> holder;
    std::vector<Ref<GameObject>> roots;
    std::vector<PendingReference> references;
    // Set as soon as Place starts. From then on Place itself deals with the holder, and the
    // destructor must leave it alone.
    bool placed = false;

    PendingScene() = default;
    PendingScene(const PendingScene&) = delete;
    PendingScene& operator=(const PendingScene&) = delete;

    ~PendingScene() {
        if (placed) return;
        if (GameObject* h = holder.get()) {
            // While the world is ticking the holder is left to Destroy instead of being removed on
            // the spot, as objects may be in use.
            if (h->world().InTick())
                h->world().Destroy(*h);
            else
                h->world().DestroyImmediate(*h);
        }
    }

    void Place(World& target) {
        placed = true;
        if (!holder) {
            Log::Error(label + ": the built objects were destroyed before the scene could be loaded");
            return;
        }
        for (const auto& root : roots)
            if (GameObject* object = root.get()) object->SetParent(nullptr);
        std::vector<SceneDiagnostic> diagnostics;
        // The old scene has been cleared by now, so absolute paths are looked up among the objects
        // that remain and the new ones.
        ResolveReferences(references, true, &target, diagnostics);
        if (!diagnostics.empty()) {
            DestroyBuilt(target, roots, holder);
            // LoadScene returned long ago, so a failure here can only be logged; its caller does
            // not see it.
            Log::Error(diagnostics.front().ToString());
            return;
        }
        if (GameObject* h = holder.get()) target.DestroyImmediate(*h);
    }
};

}  // namespace

// The new scene is built completely before the world is asked to change. If it has problems, the
// request is not made and the current scene stays. Absolute references are bound later, in Place,
// so a bad one does not show in this result.
SceneLoadResult SceneLoader::LoadScene(World& world, const std::string& name) {
    SceneLoadResult result;
    Ref<GameObject> holder(&CreateHolder(world));
    SceneBuild build(*this, world);
    build.BuildSource(SceneSource::Named(name), *holder);
    build.LogMissingAssets();
    ResolveReferences(build.references, false, &world, build.diagnostics);
    if (!build.diagnostics.empty()) {
        DestroyBuilt(world, build.roots, holder);
        result.diagnostics = std::move(build.diagnostics);
        Log::Error(result.error());
        return result;
    }
    // The holder has to outlast the clearing of the old scene, and the new objects under it with
    // it.
    world.DontDestroyOnLoad(*holder);
    auto pending = std::make_shared<PendingScene>();
    pending->label = SceneFileLabel(name);
    pending->holder = holder;
    pending->roots = build.roots;
    // The relative references are bound already; only the absolute ones go along to Place.
    for (auto& ref : build.references)
        if (ref.absolute()) pending->references.push_back(std::move(ref));
    result.roots = Pointers(build.roots);
    // The callback holds the last reference to pending once this function returns, so a world that
    // drops the request also runs ~PendingScene, which removes the objects.
    world.LoadScene(name, [pending](World& w) { pending->Place(w); });
    return result;
}

std::vector<SceneDiagnostic> SceneLoader::CheckScene(const SceneSource& source) {
    World scratch;
    GameObject& holder = CreateHolder(scratch);
    SceneBuild build(*this, scratch, SceneBuild::Purpose::Check);
    build.BuildSource(source, holder);
    // Absolute references are not tested: they may name objects of the running game, which the
    // scratch world does not have.
    ResolveReferences(build.references, false, &scratch, build.diagnostics);
    // The move is needed because a member of a local object is not moved from automatically on
    // return.
    return std::move(build.diagnostics);
}

std::vector<SceneDiagnostic> SceneLoader::CheckAllScenes() {
    std::vector<SceneDiagnostic> all;
    // Each scratch world lets its pictures go; the next scene uses many of the same.
    if (ownedAssets_) ownedAssets_->HoldLoaded(true);
    for (const auto& name : scenes_.Locate("")) {
        auto found = CheckScene(SceneSource::Named(name));
        all.insert(all.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    if (ownedAssets_) ownedAssets_->HoldLoaded(false);
    return all;
}

}  // namespace engine
