/*
 * Lists the PNG files of one image folder and caches decoded textures by path, together with the
 * holders that keep each one. Load and GetLoaded first pass the current locale to the resolver and
 * then compare the resolved file with the cached one, so a language switch makes an entry stale
 * without any notification. Release drops a holder and can remove the entry.
 */
#include "platform/script/resources/TextureLoader.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/FileIO.h"
#include "platform/ui/Png.h"

namespace engine {

namespace {

std::string Trimmed(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

}  // namespace

// contentPath is copied into contentPath_ before it is moved into images_; this relies on
// contentPath_ being declared first in the class.
TextureLoader::TextureLoader(std::string contentPath, std::string pathPrefix, LocaleSource locale)
    : prefix_(Trimmed(pathPrefix)),
      locale_(std::move(locale)),
      contentPath_(contentPath),
      images_(std::move(contentPath), "images", {".png"}) {}

std::string TextureLoader::FullPath(const std::string& path) const {
    if (prefix_.empty()) return path;
    return prefix_ + "/" + path;
}

std::vector<std::string> TextureLoader::Locate(std::string_view subPath) const {
    // Only the loader's own folder is walked, and paths are cut as text: listing a gallery's folders
    // is done each time the gallery initialises, and canonicalising every file costs more than the rest.
    std::vector<std::string> out;
    const std::string sub = Trimmed(subPath);
    // A malformed path lists nothing. Prefix and subfolder both empty is let through, as that
    // means the whole images folder.
    if (!ResourceLoader::CheckPathForm(sub.empty() ? prefix_ : prefix_ + "/" + sub).empty() &&
        !(prefix_.empty() && sub.empty()))
        return out;
    namespace fs = std::filesystem;
    const fs::path base = fs::path(contentPath_) / "images" / prefix_;
    fs::path start = base;
    if (!sub.empty()) start /= sub;
    std::error_code ec;
    if (!fs::is_directory(start, ec)) return out;
    const std::string baseText = base.generic_string();
    for (auto it = fs::recursive_directory_iterator(start, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (prefix_.empty() && it.depth() == 0 && it->path().filename() == "Localization") {
            // Skipping the entry alone would still let the iterator descend into the folder, so
            // recursion is switched off too.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        std::string file = it->path().generic_string();
        if (!file.ends_with(".png") || file.size() <= baseText.size() + 1) continue;
        // Cuts the base, its slash and the four characters of ".png". With base "c/images/CG" (11)
        // and file "c/images/CG/a/b.png" (19), 3 characters from position 12 remain: "a/b".
        out.push_back(file.substr(baseText.size() + 1, file.size() - baseText.size() - 1 - 4));
    }
    // Directory iteration has no specified order, so sorting keeps the listing stable.
    std::sort(out.begin(), out.end());
    return out;
}

bool TextureLoader::IsLoaded(const std::string& path) const { return GetLoaded(path) != nullptr; }

std::shared_ptr<Texture2D> TextureLoader::GetLoaded(const std::string& path) const {
    const auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.texture) return nullptr;
    images_.SetLocale(CurrentLocale());
    const auto file = images_.Resolve(FullPath(path));
    // An entry loaded from another locale's file counts as not loaded, though it stays cached
    // until Load replaces it.
    if (!file.ok() || file->string() != it->second.file) return nullptr;
    return it->second.texture;
}

Expected<std::shared_ptr<Texture2D>> TextureLoader::Load(const std::string& path, const void* holder) {
    images_.SetLocale(CurrentLocale());
    const auto file = images_.Resolve(FullPath(path));
    if (!file.ok()) return Fail("Texture '" + FullPath(path) + "': " + file.message());
    Entry& entry = entries_[path];
    if (!entry.texture || entry.file != file->string()) {
        auto bytes = FileIO::ReadBytes(*file);
        auto decoded = bytes ? LoadContentPNG(std::move(bytes).value(), file->string())
                             : Expected<std::unique_ptr<Texture2D>>(Fail("cannot read " + file->string()));
        if (!decoded) {
            // Removes only the blank entry made by the lookup above. An entry that already had a
            // texture keeps it, its file and its holders.
            if (!entry.texture) entries_.erase(path);
            return Fail("Texture '" + FullPath(path) + "': " + decoded.message());
        }
        std::shared_ptr<Texture2D> texture = std::move(decoded).value();
        texture->name = FullPath(path);
        entry.texture = std::move(texture);
        entry.file = file->string();
    }
    // Holders form a set: loading twice with the same holder counts once, and one Release undoes
    // both.
    entry.holders.insert(holder);
    return entry.texture;
}

Task<Expected<std::shared_ptr<Texture2D>>> TextureLoader::LoadAsync(std::string path, const void* holder) {
    co_return Load(path, holder);
}

void TextureLoader::Release(const std::string& path, const void* holder, bool unloadUnused) {
    const auto it = entries_.find(path);
    if (it == entries_.end()) return;
    it->second.holders.erase(holder);
    // With unloadUnused false the entry stays cached with no holders, and LoadedCount still
    // includes it.
    if (unloadUnused && it->second.holders.empty()) entries_.erase(it);
}

std::size_t TextureLoader::HolderCount(const std::string& path) const {
    const auto it = entries_.find(path);
    return it == entries_.end() ? 0 : it->second.holders.size();
}

std::size_t TextureLoader::LoadedCount() const { return entries_.size(); }

}  // namespace engine
