#pragma once
// Pictures of one resource folder ("Unlockables/CG" under the content's images/), listed by prefix
// and loaded on demand for holders. A texture stays loaded while at least one holder holds it and
// is unloaded when the last one lets go, so a gallery page that is turned away from gives its
// pictures back. A localized copy (images/Localization/<locale>/<prefix>/<path>) wins over the
// source picture; the locale is asked at every load, so a language switch reloads the right one.
//
// Paths are relative to the prefix ("cg01_1"), "/"-separated and without extension. Main thread
// only; loads read and decode at once, so the task forms complete inside the call.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Expected.h"
#include "platform/script/ResourceLoader.h"
#include "platform/ui/Texture2D.h"

namespace engine {

class TextureLoader {
public:
    using LocaleSource = std::function<std::string()>;

    // `pathPrefix` is the folder under images/ ("Backgrounds/MainBackground/CG"); `locale` names the
    // locale whose localized copies are preferred (none when empty or not given).
    TextureLoader(std::string contentPath, std::string pathPrefix, LocaleSource locale = {});
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    [[nodiscard]] const std::string& pathPrefix() const { return prefix_; }

    // Every picture under prefix/subPath, as paths relative to the prefix, sorted. A missing folder
    // gives none.
    [[nodiscard]] std::vector<std::string> Locate(std::string_view subPath = {}) const;

    [[nodiscard]] bool IsLoaded(const std::string& path) const;
    // The texture when loaded (for the current locale's copy), else null.
    [[nodiscard]] std::shared_ptr<Texture2D> GetLoaded(const std::string& path) const;

    // Loads (or takes the loaded) texture and records `holder` as one of its holders. A missing,
    // refused or undecodable picture fails with the reason; nothing is held then.
    [[nodiscard]] Expected<std::shared_ptr<Texture2D>> Load(const std::string& path, const void* holder);
    [[nodiscard]] Task<Expected<std::shared_ptr<Texture2D>>> LoadAsync(std::string path, const void* holder);

    // Gives back `holder`'s hold; with `unloadUnused` the texture goes once nobody holds it.
    void Release(const std::string& path, const void* holder, bool unloadUnused = true);

    [[nodiscard]] std::size_t HolderCount(const std::string& path) const;
    [[nodiscard]] std::size_t LoadedCount() const;

private:
    struct Entry {
        std::string file;  // the file the texture came from (localized or source)
        std::shared_ptr<Texture2D> texture;
        std::set<const void*> holders;
    };

    [[nodiscard]] std::string FullPath(const std::string& path) const;
    [[nodiscard]] std::string CurrentLocale() const { return locale_ ? locale_() : std::string(); }

    std::string prefix_;
    LocaleSource locale_;
    std::string contentPath_;
    mutable ResourceLoader images_;
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
