#include "platform/script/resources/TextureLoader.h"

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

TextureLoader::TextureLoader(std::string contentPath, std::string pathPrefix, LocaleSource locale)
    : prefix_(Trimmed(pathPrefix)), locale_(std::move(locale)), images_(std::move(contentPath), "images", {".png"}) {}

std::string TextureLoader::FullPath(const std::string& path) const {
    if (prefix_.empty()) return path;
    return prefix_ + "/" + path;
}

std::vector<std::string> TextureLoader::Locate(std::string_view subPath) const {
    std::string folder = prefix_;
    if (const std::string sub = Trimmed(subPath); !sub.empty()) folder = folder.empty() ? sub : folder + "/" + sub;
    const std::string start = folder.empty() ? std::string() : folder + "/";
    std::vector<std::string> out = images_.Locate(start);
    for (std::string& path : out) path.erase(0, prefix_.empty() ? 0 : prefix_.size() + 1);
    return out;
}

bool TextureLoader::IsLoaded(const std::string& path) const { return GetLoaded(path) != nullptr; }

std::shared_ptr<Texture2D> TextureLoader::GetLoaded(const std::string& path) const {
    const auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.texture) return nullptr;
    images_.SetLocale(CurrentLocale());
    const auto file = images_.Resolve(FullPath(path));
    if (!file || file->string() != it->second.file) return nullptr;
    return it->second.texture;
}

Expected<std::shared_ptr<Texture2D>> TextureLoader::Load(const std::string& path, const void* holder) {
    images_.SetLocale(CurrentLocale());
    std::string error;
    const auto file = images_.Resolve(FullPath(path), &error);
    if (!file) return Fail("Texture '" + FullPath(path) + "': " + error);
    Entry& entry = entries_[path];
    if (!entry.texture || entry.file != file->string()) {
        const auto bytes = FileIO::ReadBytes(*file);
        std::shared_ptr<Texture2D> texture;
        if (bytes) texture = LoadPNG(*bytes, &error);
        else error = "cannot read " + file->string();
        if (!texture) {
            if (!entry.texture) entries_.erase(path);
            return Fail("Texture '" + FullPath(path) + "': " + error);
        }
        texture->name = FullPath(path);
        entry.texture = std::move(texture);
        entry.file = file->string();
    }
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
    if (unloadUnused && it->second.holders.empty()) entries_.erase(it);
}

std::size_t TextureLoader::HolderCount(const std::string& path) const {
    const auto it = entries_.find(path);
    return it == entries_.end() ? 0 : it->second.holders.size();
}

std::size_t TextureLoader::LoadedCount() const { return entries_.size(); }

}  // namespace engine
