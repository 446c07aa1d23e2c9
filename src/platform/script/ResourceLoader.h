#pragma once
// Loads one kind of resource from a folder of the content (images/, audio/, movies/, text/ …) by
// resource path: "CG/Forest" means <content>/<folder>/CG/Forest with one of the loader's extensions.
// A resource path is always relative to the content: an absolute path, a path that climbs out with
// "..", or one that reaches outside through a link is refused with a clear error.
//
// A loaded resource stays cached while someone holds it and is dropped when the last holder lets go.
// A localized copy ("<folder>/Localization/<locale>/<path>") wins over the source when it exists.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Expected.h"

namespace engine {

class ResourceLoader {
public:
    ResourceLoader(std::string contentPath, std::string folder, std::vector<std::string> extensions);

    // The file behind a resource path, or why there is none (missing, refused).
    [[nodiscard]] Expected<std::filesystem::path> Resolve(std::string_view resourcePath) const;
    [[nodiscard]] bool Exists(std::string_view resourcePath) const { return Resolve(resourcePath).ok(); }
    // Resource paths (without extension, "/"-separated, sorted) that start with `prefix`.
    [[nodiscard]] std::vector<std::string> Locate(std::string_view prefix) const;

    // The bytes, shared with every other holder; nullptr (and a logged error) when it cannot be loaded.
    [[nodiscard]] std::shared_ptr<const std::vector<std::uint8_t>> LoadBytes(std::string_view resourcePath);
    [[nodiscard]] std::size_t cachedCount() const;

    // Locale whose localized copies are preferred; empty for none.
    void SetLocale(std::string locale) { locale_ = std::move(locale); }
    [[nodiscard]] const std::string& locale() const { return locale_; }

    // Checks a resource path's form without touching the disk: "" when acceptable, else the reason.
    [[nodiscard]] static std::string CheckPathForm(std::string_view resourcePath);

    // For a run that leaves the content folder as it is (a lint, a headless run): while one of these
    // lives, every folder is read once and a resource is found in the listings (which tell a file, a
    // folder and a link apart) instead of a status call for every name tried and every folder on its
    // way, and every loader's folders are resolved once. A link anywhere on the way, or a folder that
    // cannot be listed, is looked at on disk as without it. Files added to or removed from the
    // content meanwhile are not seen until the last scope ends. Scopes nest.
    class ListingScope {
    public:
        ListingScope();
        ~ListingScope();
        ListingScope(const ListingScope&) = delete;
        ListingScope& operator=(const ListingScope&) = delete;

        // 0 while no scope lives; otherwise a number that differs for every stretch of time that
        // scopes lived without a gap, for whoever keeps other things read from the content.
        [[nodiscard]] static std::uint64_t Current();
    };

private:
    [[nodiscard]] std::optional<std::filesystem::path> FindFile(const std::filesystem::path& base,
                                                                std::string_view relative) const;
    [[nodiscard]] bool Inside(const std::filesystem::path& file) const;
    enum class Lookup { Plain, Missing, Unsure };
    // The name `relative` below the real folder `base` in the listings: a regular file reached
    // through plain folders, nothing there, or something only the disk can answer.
    [[nodiscard]] static Lookup LookUp(const std::string& base, std::string_view relative);
    // Resolve through the listings; nullopt when it must be done on disk.
    [[nodiscard]] std::optional<Expected<std::filesystem::path>> ResolveListed(std::string_view resourcePath) const;

    std::filesystem::path root_;  // canonical <content>/<folder>
    bool rootIsReal_ = false;     // root_ existed and was resolved when the loader was made
    // Canonical <content>. A folder that is a link leading elsewhere resolves outside it, and then
    // nothing in it is served.
    std::filesystem::path contentRoot_;
    bool rootInContent_ = false;  // root_ lies below contentRoot_ (worked out once: paths compare by parts)
    std::vector<std::string> extensions_;
    std::string locale_;
    mutable std::unordered_map<std::string, std::weak_ptr<const std::vector<std::uint8_t>>> cache_;
};

}  // namespace engine
