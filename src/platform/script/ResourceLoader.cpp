/*
 * Turns relative resource names into files below a content folder, refuses names that lead out of
 * it, and shares loaded bytes between their holders. Resolve checks the form of a name, then asks
 * ResolveListed, which answers from folder listings kept in memory while a ListingScope lives.
 * Where those cannot decide, FindFile and Inside ask the disk. The listings are process-wide,
 * guarded by one mutex, and dropped when the last scope ends, so a file added or removed during a
 * scope can go unnoticed. LoadBytes builds on Resolve and keeps weak references, so the callers
 * own the bytes.
 */
#include "platform/script/ResourceLoader.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Compares whole path parts, not characters: /data/res2 is not within /data/res, while /data/res
// is within itself. Links and ".." are not resolved here, so both paths must be resolved
// beforehand.
bool Within(const fs::path& root, const fs::path& real) {
    const auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

}  // namespace

namespace {

// What the listing scopes keep: each folder's entries by name with their kind (DT_REG, DT_DIR,
// DT_LNK …), and each loader's resolved folders.
struct Listing {
    bool known = false;  // listed, or known not to exist; false when only the disk can tell
    std::unordered_map<std::string, unsigned char> kinds;
};

// What the constructor worked out, kept so that a loader made again for the same folders needs no
// disk access. Whether root lies in contentRoot is cheap to compute from the two, so it is not
// stored.
struct ResolvedFolders {
    fs::path root;
    bool rootIsReal = false;
    fs::path contentRoot;
};

// The mutex guards every field. ListingOf and LookUp do not lock it themselves; their caller must
// hold it.
struct ListingState {
    std::mutex mutex;
    int scopes = 0;
    std::uint64_t stretch = 0;  // counts the times scopes began after none lived
    std::unordered_map<std::string, Listing> folders;
    std::unordered_map<std::string, ResolvedFolders> loaders;  // by content path and folder
};

ListingState& Listings() {
    static ListingState state;
    return state;
}

// The reference stays valid while other folders are added, because an unordered_map does not move
// its elements; it ends when the last scope clears the map.
const Listing& ListingOf(ListingState& state, const std::string& folder) {
    // The entry is made before the folder is opened, so a failure is remembered too and the folder
    // is not tried again.
    const auto [it, added] = state.folders.try_emplace(folder);
    if (!added) return it->second;
    Listing& listing = it->second;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        // A folder that is not there holds nothing; any other failure is the disk's to answer.
        listing.known = errno == ENOENT;
        return listing;
    }
    listing.known = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        listing.kinds.emplace(name, entry->d_type);
    }
    ::closedir(dir);
    return listing;
}

}  // namespace

ResourceLoader::ListingScope::ListingScope() {
    ListingState& state = Listings();
    const std::lock_guard lock(state.mutex);
    // Scopes may nest or overlap: two that overlap share stretch 1, and the next one begun after
    // both have ended gets 2.
    if (state.scopes++ == 0) ++state.stretch;
}

// Zero means no scope lives; a real stretch starts at 1. Two equal non-zero results mean the
// listings were not dropped in between.
std::uint64_t ResourceLoader::ListingScope::Current() {
    ListingState& state = Listings();
    const std::lock_guard lock(state.mutex);
    return state.scopes > 0 ? state.stretch : 0;
}

ResourceLoader::ListingScope::~ListingScope() {
    ListingState& state = Listings();
    const std::lock_guard lock(state.mutex);
    if (--state.scopes > 0) return;
    state.folders.clear();
    state.loaders.clear();
}

ResourceLoader::ResourceLoader(std::string contentPath, std::string folder, std::vector<std::string> extensions)
    : extensions_(std::move(extensions)) {
    // One empty extension makes the lookup loops run once and try the name exactly as given.
    if (extensions_.empty()) extensions_.emplace_back();
    ListingState& state = Listings();
    // The NUL between the two keeps "a" with "bc" apart from "ab" with "c".
    std::string key = contentPath + '\0' + folder;
    {
        // Held only for the lookup, not during the disk work below. Two threads may therefore
        // resolve the same folders; the later emplace keeps the first entry.
        const std::lock_guard lock(state.mutex);
        if (state.scopes > 0)
            if (const auto it = state.loaders.find(key); it != state.loaders.end()) {
                root_ = it->second.root;
                rootIsReal_ = it->second.rootIsReal;
                contentRoot_ = it->second.contentRoot;
                rootInContent_ = Within(contentRoot_, root_);
                return;
            }
    }
    std::error_code ec;
    const fs::path root = fs::path(contentPath) / folder;
    // Resolves links in the part that exists, so the folder itself may be absent. If this fails,
    // the path is only normalised as text and rootIsReal_ stays false, which rules out the
    // shortcuts in Inside and ResolveListed.
    root_ = fs::weakly_canonical(root, ec);
    if (ec) root_ = fs::absolute(root).lexically_normal();
    // The folder exists as its own real path: a file below it reached through no link is inside.
    rootIsReal_ = !ec && fs::is_directory(root_, ec) && !ec;
    contentRoot_ = fs::weakly_canonical(fs::path(contentPath), ec);
    if (ec) contentRoot_ = fs::absolute(fs::path(contentPath)).lexically_normal();
    rootInContent_ = Within(contentRoot_, root_);
    const std::lock_guard lock(state.mutex);
    if (state.scopes > 0) state.loaders.emplace(std::move(key), ResolvedFolders{root_, rootIsReal_, contentRoot_});
}

// Returns the problem, or an empty string for an acceptable form. It looks at the text alone, so
// links are left to Inside.
std::string ResourceLoader::CheckPathForm(std::string_view resourcePath) {
    if (resourcePath.empty()) return "the resource path is empty";
    // System calls end a path at the first NUL, so the file opened would differ from the name
    // checked.
    if (resourcePath.find('\0') != std::string_view::npos) return "the resource path contains a NUL character";
    if (resourcePath.front() == '/' || resourcePath.front() == '\\' ||
        (resourcePath.size() > 1 && resourcePath[1] == ':'))
        return "the resource path '" + std::string(resourcePath) +
               "' is absolute; resource paths are relative to the content folder";
    if (resourcePath.find('\\') != std::string_view::npos)
        return "the resource path '" + std::string(resourcePath) + "' uses '\\'; separate folders with '/'";
    std::string_view rest = resourcePath;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // Only a whole part counts: "a/../b" is refused, "a..b/c" is not. Empty and "." parts pass
        // here and make LookUp answer Unsure.
        if (part == "..") return "the resource path '" + std::string(resourcePath) + "' leaves the content folder";
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return "";
}

bool ResourceLoader::Inside(const fs::path& file) const {
    std::error_code ec;
    // The common case without resolving every folder of the absolute path: the file lies below the
    // real root, and none of the steps from there down to it is a link.
    if (rootIsReal_ && rootInContent_) {
        const fs::path below = file.lexically_relative(root_);
        bool plain = !below.empty();
        fs::path step = root_;
        for (const auto& part : below) {
            if (part.empty() || part == "." || part == "..") {
                plain = false;
                break;
            }
            step /= part;
            // Looks at the step itself rather than at what a link points to; a status that follows
            // links would hide them.
            const auto status = fs::symlink_status(step, ec);
            if (ec || fs::is_symlink(status)) {
                plain = false;
                break;
            }
        }
        if (plain) return true;
    }
    // A link on the way is not a refusal: it may lead to another place inside, so the resolved
    // path decides.
    const fs::path real = fs::weakly_canonical(file, ec);
    if (ec) return false;
    // Both: the folder itself may be a link that leads out of the content folder.
    return Within(root_, real) && Within(contentRoot_, real);
}

// The order of the extensions is their priority. The file test follows links, so a hit may lie
// elsewhere until Inside has checked it.
std::optional<fs::path> ResourceLoader::FindFile(const fs::path& base, std::string_view relative) const {
    std::error_code ec;
    for (const auto& extension : extensions_) {
        fs::path candidate = base / (std::string(relative) + extension);
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// Walks one folder per part: "UI/title.png" needs UI as a folder in the base listing, then
// title.png as a regular file in the listing of base/UI. Missing is a definite answer; Unsure
// sends the caller to the disk.
ResourceLoader::Lookup ResourceLoader::LookUp(const std::string& base, std::string_view relative) {
    ListingState& state = Listings();
    std::string folder = base;
    for (;;) {
        const auto slash = relative.find('/');
        const std::string_view part = relative.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return Lookup::Unsure;
        const Listing& listing = ListingOf(state, folder);
        if (!listing.known) return Lookup::Unsure;
        const auto it = listing.kinds.find(std::string(part));
        if (it == listing.kinds.end()) return Lookup::Missing;
        const unsigned char kind = it->second;
        // A link needs its target examined, and some file systems do not report an entry's kind.
        if (kind == DT_LNK || kind == DT_UNKNOWN) return Lookup::Unsure;
        if (slash == std::string_view::npos) return kind == DT_REG ? Lookup::Plain : Lookup::Missing;
        if (kind != DT_DIR) return Lookup::Missing;
        folder += '/';
        folder += part;
        relative.remove_prefix(slash + 1);
    }
}

// No value means undecided; otherwise the result holds the file or the definite "not found".
std::optional<Expected<fs::path>> ResourceLoader::ResolveListed(std::string_view resourcePath) const {
    // The same answers as FindFile and Inside give, for the case Inside answers without resolving.
    if (!rootIsReal_ || !rootInContent_) return std::nullopt;
    ListingState& state = Listings();
    const std::lock_guard lock(state.mutex);
    // Without a living scope nothing would clear the listings, so none are made.
    if (state.scopes == 0) return std::nullopt;
    const std::string root = root_.string();
    std::string name;
    if (!locale_.empty()) {
        if (locale_.find('/') != std::string::npos) return std::nullopt;
        for (const auto& extension : extensions_) {
            name.assign("Localization/").append(locale_).append("/").append(resourcePath).append(extension);
            switch (LookUp(root, name)) {
                case Lookup::Plain: return root_ / "Localization" / locale_ / (std::string(resourcePath) + extension);
                // Stops at once rather than trying the next candidate, which could otherwise win
                // over a file of higher priority.
                case Lookup::Unsure: return std::nullopt;
                case Lookup::Missing: break;
            }
        }
    }
    for (const auto& extension : extensions_) {
        name.assign(resourcePath).append(extension);
        switch (LookUp(root, name)) {
            case Lookup::Plain: return root_ / name;
            case Lookup::Unsure: return std::nullopt;
            case Lookup::Missing: break;
        }
    }
    return Expected<fs::path>(Fail("resource '" + std::string(resourcePath) + "' not found under " + root_.string()));
}

Expected<fs::path> ResourceLoader::Resolve(std::string_view resourcePath) const {
    if (const std::string problem = CheckPathForm(resourcePath); !problem.empty()) return Fail(problem);
    if (auto listed = ResolveListed(resourcePath)) return std::move(*listed);
    std::optional<fs::path> found;
    // The localised folder is tried with every extension before the default one is tried with any.
    if (!locale_.empty()) found = FindFile(root_ / "Localization" / locale_, resourcePath);
    if (!found) found = FindFile(root_, resourcePath);
    if (!found) return Fail("resource '" + std::string(resourcePath) + "' not found under " + root_.string());
    if (!Inside(*found))
        return Fail("the resource path '" + std::string(resourcePath) + "' leads outside the content folder");
    return *found;
}

// Gives names without extension, as Resolve accepts them. An error during the walk ends it, and
// the names found so far are returned.
std::vector<std::string> ResourceLoader::Locate(std::string_view prefix) const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root_, ec) || !rootInContent_) return out;
    const fs::path localization = root_ / "Localization";
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path() == localization) {
            // Localised copies are reached through the default name, so their folder is not
            // walked.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        // The walk builds each path from root_ and does not follow links to folders, so the name
        // below the root is lexical (fs::relative would resolve both paths for every file).
        const std::string relative = it->path().lexically_relative(root_).generic_string();
        for (const auto& extension : extensions_) {
            // An empty extension would match every file, so it is passed over; a loader with no
            // other extension lists nothing.
            if (extension.empty() || !relative.ends_with(extension)) continue;
            std::string name = relative.substr(0, relative.size() - extension.size());
            if (name.starts_with(prefix)) out.push_back(std::move(name));
            break;
        }
    }
    std::sort(out.begin(), out.end());
    // Two files such as a.png and a.jpg give the same name "a"; unique removes only neighbours,
    // hence the sort first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::shared_ptr<const std::vector<std::uint8_t>> ResourceLoader::LoadBytes(std::string_view resourcePath) {
    const auto file = Resolve(resourcePath);
    if (!file) {
        Log::Error("Failed to load resource: " + file.message());
        return nullptr;
    }
    // Keyed by the resolved file, so a localised copy and the default do not share an entry.
    const std::string key = file->string();
    // A new key gets an empty entry here, whose lock gives null, just like one whose bytes have
    // been released.
    if (auto held = cache_[key].lock()) return held;
    auto bytes = FileIO::ReadBytes(*file);
    if (!bytes) {
        Log::Error("Failed to load resource '" + std::string(resourcePath) + "': cannot read " + key);
        return nullptr;
    }
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    cache_[key] = shared;
    return shared;
}

std::size_t ResourceLoader::cachedCount() const {
    // Entries whose bytes nobody holds are removed first, so the count covers only live ones.
    std::erase_if(cache_, [](const auto& entry) { return entry.second.expired(); });
    return cache_.size();
}

}  // namespace engine
