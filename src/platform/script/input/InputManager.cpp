/*
 * Turns keys, the pointer and the back key into one value per named sampler, once a frame. The
 * constructor builds the samplers from the configuration or from the defaults, and
 * InitializeServiceAsync starts the frame hook that calls Sample. Sample works out each sampler's
 * value as 1, -1 or 0 and hands it to Apply. The processing flag and each sampler's enabled flag
 * force that value to 0, while a back press waits in backPending_ until the next sampling.
 */
#include "platform/script/input/InputManager.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"

namespace engine {

InputManager::InputManager(World& world, const EngineConfiguration& config) : world_(world) {
    ReadConfiguration(config);
}

InputManager::~InputManager() { frameHook_.Stop(); }

std::vector<std::pair<std::string, InputBinding>> InputManager::DefaultBindings() {
    using K = KeyCode;
    // Each binding lists keys, negative keys, pointer, back. Page therefore gives 1 for the right
    // arrow and -1 for the left, and one Escape or back press drives all three cancel samplers at
    // once.
    return {
        {"Continue", {{K::Return, K::Space}, {}, true, false}},
        {"Skip", {{K::LeftControl}, {}, false, false}},
        {"Page", {{K::RightArrow}, {K::LeftArrow}, false, false}},
        {"Cancel", {{K::Escape}, {}, false, true}},
        {"CustomCancel", {{K::Escape}, {}, false, true}},
        {"MovieGalleryCancel", {{K::Escape}, {}, false, true}},
        {"Rollback", {{K::Backspace}, {}, false, false}},
    };
}

void InputManager::ReadConfiguration(const EngineConfiguration& config) {
    const std::string file = "game.json: ";
    if (const auto it = config.json.find("input"); it != config.json.end() && !it->is_object())
        Log::Error(file + "/input must be an object; the default input bindings apply");
    const auto& section = config.Section("input");
    if (const auto it = section.find("processInput"); it != section.end()) {
        if (it->is_boolean())
            processInput_ = it->get<bool>();
        else
            Log::Error(file + "/input/processInput must be true or false");
    }
    const auto bindings = section.find("bindings");
    if (bindings == section.end()) {
        for (auto& [name, binding] : DefaultBindings())
            samplers_.push_back(std::make_unique<InputSampler>(name, binding));
        return;
    }
    if (!bindings->is_object()) {
        Log::Error(file + "/input/bindings must be an object of sampler names; no input samplers exist");
        // With no samplers made, GetSampler returns nullptr for every name.
        return;
    }
    for (const auto& [name, entry] : bindings->items()) {
        const std::string where = file + "/input/bindings/" + name;
        if (!entry.is_object()) {
            Log::Error(where + " must be an object");
            continue;
        }
        InputBinding binding;
        bool ok = true;
        const std::pair<const char*, std::vector<KeyCode>*> lists[] = {{"keys", &binding.keys},
                                                                       {"negativeKeys", &binding.negativeKeys}};
        for (const auto& [member, out] : lists) {
            const auto keys = entry.find(member);
            if (keys == entry.end()) continue;
            if (!keys->is_array()) {
                Log::Error(where + "/" + member + " must be an array of key names");
                // Reading goes on after a mistake so that the entry's other mistakes are logged in
                // the same run; ok then keeps the sampler from being made.
                ok = false;
                continue;
            }
            for (std::size_t i = 0; i < keys->size(); ++i) {
                const auto& key = (*keys)[i];
                const auto code = key.is_string() ? KeyCodeFromName(key.get<std::string>()) : std::nullopt;
                if (!code) {
                    Log::Error(where + "/" + member + "/" + std::to_string(i) + " must be a key name; " + key.dump() +
                               " is not one");
                    ok = false;
                    continue;
                }
                out->push_back(*code);
            }
        }
        const std::pair<const char*, bool*> flags[] = {{"pointer", &binding.pointer}, {"back", &binding.back}};
        for (const auto& [member, out] : flags) {
            const auto flag = entry.find(member);
            if (flag == entry.end()) continue;
            if (flag->is_boolean())
                *out = flag->get<bool>();
            else {
                Log::Error(where + "/" + member + " must be true or false");
                ok = false;
            }
        }
        // A sampler whose binding was half read would act on the wrong keys; better none and the error.
        if (ok) samplers_.push_back(std::make_unique<InputSampler>(name, std::move(binding)));
    }
}

Task<> InputManager::InitializeServiceAsync(CancellationToken token) {
    (void)token;
    // The callback captures this, which is why both DestroyService and the destructor stop the
    // hook.
    frameHook_.Start(world_, "InputManager", [this] { Sample(world_); });
    co_return;
}

void InputManager::DestroyService() { frameHook_.Stop(); }

// The sampler stays owned by samplers_, which is filled only during construction.
InputSampler* InputManager::GetSampler(const std::string& name) const {
    for (const auto& sampler : samplers_)
        if (sampler->name() == name) return sampler.get();
    return nullptr;
}

void InputManager::SetProcessInput(bool process) {
    processInput_ = process;
    // Switching off takes effect here, without waiting for the next Sample. Switching on does
    // nothing until then, and a key still held at that point makes its sampler active.
    if (!process)
        for (const auto& sampler : samplers_) sampler->Apply(0, false);
}

void InputManager::Sample(World& world) {
    const Input& input = world.input();
    // The flag is taken once for all samplers, so the next sampling sees false and the value drops
    // back. It is used up even while processing is off, so an old back press is not replayed
    // later.
    const bool back = std::exchange(backPending_, false);
    // The same question the event system answers, asked for this frame's pointer position so that
    // it does not matter whether the event system has run its Update yet.
    bool pressOverUi = false;
    // The raycast runs only on the frame of the press, and its answer serves every sampler.
    if (input.GetPointerDown()) pressOverUi = !EventSystem::RaycastAll(world, input.pointerPosition()).empty();
    const bool pointerActive = input.GetPointer() || input.GetPointerDown();

    for (const auto& owned : samplers_) {
        InputSampler& sampler = *owned;
        // Last frame's started and ended flags must go before Apply runs for this frame.
        sampler.BeginFrame();
        const InputBinding& binding = sampler.binding();
        // The block is decided when the press begins and kept until the pointer is up, so dragging
        // off a button does not release it. It is tracked before the enabled check, so a sampler
        // switched on in mid-press still knows where that press began.
        if (binding.pointer) {
            if (input.GetPointerDown())
                sampler.pointerBlocked_ = pressOverUi;
            else if (!pointerActive)
                sampler.pointerBlocked_ = false;
        }
        if (!processInput_ || !sampler.enabled()) {
            // Passing false marks this as a switch-off, not as the player letting go.
            sampler.Apply(0, false);
            continue;
        }
        const auto pressed = [&input](const std::vector<KeyCode>& keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [&input](KeyCode k) { return input.GetKey(k) || input.GetKeyDown(k); });
        };
        float value = 0;
        // The positive side is tested first, so holding both right and left with the default Page
        // binding gives 1, not 0.
        if (pressed(binding.keys) || (binding.pointer && pointerActive && !sampler.pointerBlocked_) ||
            (binding.back && back))
            value = 1;
        else if (pressed(binding.negativeKeys))
            value = -1;
        // Passing true makes a drop to 0 here count as a release by the player.
        sampler.Apply(value, true);
    }
}

}  // namespace engine
