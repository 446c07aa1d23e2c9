/*
 * Loads the five libav libraries at run time and fills the function table from them. The first Get
 * builds the single Opened object, whose constructor does all the work; later calls, Loaded and Av
 * only read it. A failure is therefore remembered too, and Get never retries.
 */
#include "frontend/desktop/LibAv.h"

#include <dlfcn.h>
#include <type_traits>

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/version.h>
#include <libswresample/version_major.h>
#include <libswscale/version_major.h>
}

namespace veyra::desktop {

namespace {

struct Opened {
    LibAv table;
    bool ok = false;
    // The first error only; later ones don't overwrite it. Empty after the lookups means success.
    std::string why;

    Opened() {
        const auto open = [&](const char* base, int major) -> void* {
            // The major version comes from the headers, so the struct layouts match: major 59
            // would give "libavutil.so.59".
            const std::string name = std::string(base) + ".so." + std::to_string(major);
            void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle && why.empty()) {
                const char* error = dlerror();
                why = error ? error : "cannot open " + name;
            }
            return handle;
        };
        // In dependency order, so each finds the ones it needs already loaded.
        void* util = open("libavutil", LIBAVUTIL_VERSION_MAJOR);
        void* resample = open("libswresample", LIBSWRESAMPLE_VERSION_MAJOR);
        void* scale = open("libswscale", LIBSWSCALE_VERSION_MAJOR);
        void* codec = open("libavcodec", LIBAVCODEC_VERSION_MAJOR);
        void* format = open("libavformat", LIBAVFORMAT_VERSION_MAJOR);
        // Returns with ok still false, the reason having been stored by open.
        if (!util || !resample || !scale || !codec || !format) return;
        const auto take = [&](auto& function, void* library, const char* name) {
            // The cast takes its type from the table member, which was declared from the header's
            // own prototype.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function && why.empty()) why = std::string("libav has no ") + name;
        };
// The list's first column names the local handles above, so renaming one means changing the list.
#define VEYRA_LIBAV_TAKE(library, name) take(table.name, library, #name);
        VEYRA_LIBAV_FUNCTIONS(VEYRA_LIBAV_TAKE)
#undef VEYRA_LIBAV_TAKE
        ok = why.empty();
    }
};

Opened* g_opened = nullptr;

}  // namespace

engine::Expected<const LibAv*> LibAv::Get() {
    if (!g_opened) g_opened = new Opened();  // kept for the process: the libraries stay loaded
    if (!g_opened->ok) return engine::Fail(g_opened->why);
    return &g_opened->table;
}

bool LibAv::Loaded() { return g_opened && g_opened->ok; }

const LibAv& Av() { return g_opened->table; }

}  // namespace veyra::desktop
