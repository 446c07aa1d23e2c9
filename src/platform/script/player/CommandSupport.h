#pragma once
// Small helpers the built-in commands share: finding the services they need (a missing one is a
// command error, not a crash) and checking a content resource before using it.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/TypeName.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"

// Helpers for commands, which fail by throwing: the script player reports what they throw as the
// command's error (an exception boundary, docs/engine.md "Reporting a failure"). A command turns an
// Expected from below into that error with `throw std::runtime_error(result.message())`.
namespace engine::commands {

template <typename T>
[[nodiscard]] T& RequireService() {
    T* service = ScriptEngine::GetService<T>();
    if (!service) throw std::runtime_error("the engine has no " + TypeNameOf<T>() + " service");
    return *service;
}

// Throws with the loader's reason when the resource cannot be found under <content>/<folder>.
inline void RequireResource(const std::string& folder, const std::vector<std::string>& extensions,
                            const std::string& path) {
    const ResourceLoader loader(ScriptEngine::Configuration().contentPath, folder, extensions);
    if (const auto file = loader.Resolve(path); !file) throw std::runtime_error(file.message());
}

inline const std::vector<std::string>& PictureExtensions() {
    static const std::vector<std::string> extensions{".png"};
    return extensions;
}

inline const std::vector<std::string>& ClipExtensions() {
    static const std::vector<std::string> extensions{".wav", ".ogg", ".mp3", ".json"};
    return extensions;
}

}  // namespace engine::commands
