#include "platform/media/MovieFile.h"

#if __has_include(<libavformat/avformat.h>)
#define VEYRA_HAVE_LIBAV 1
#include <cmath>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <type_traits>

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/version_major.h>
#include <libavutil/avutil.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
}
#else
// The browser build has no libav: the browser decodes the movies, and their length and size come
// from the WebM header.
#define VEYRA_HAVE_LIBAV 0
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/media/WebmHeader.h"
#endif

namespace engine {

#if VEYRA_HAVE_LIBAV
namespace {

// libavformat and the hundred-odd libraries it needs cost the dynamic linker 50–60 ms at every
// start, while most runs (lint, a scripted story, the title) never probe a movie: the library is
// opened the first time a movie is, by the soname of the headers this was built against.
struct AvLibrary {
    decltype(&avformat_open_input) openInput = nullptr;
    decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&av_find_best_stream) findBestStream = nullptr;
    decltype(&avformat_close_input) closeInput = nullptr;
    decltype(&av_strerror) strerror = nullptr;
    decltype(&av_log_set_level) logSetLevel = nullptr;
    std::string error;  // why it could not be opened; empty when it was

    AvLibrary() {
        const std::string utilName = "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
        const std::string formatName = "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
        void* util = dlopen(utilName.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* format = util ? dlopen(formatName.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!format) {
            const char* why = dlerror();
            error = why ? why : "cannot open " + formatName;
            return;
        }
        const auto take = [&](auto& function, void* library, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function && error.empty()) error = formatName + " has no " + name;
        };
        take(openInput, format, "avformat_open_input");
        take(findStreamInfo, format, "avformat_find_stream_info");
        take(findBestStream, format, "av_find_best_stream");
        take(closeInput, format, "avformat_close_input");
        take(strerror, util, "av_strerror");
        take(logSetLevel, util, "av_log_set_level");
    }
};

const AvLibrary& Av() {
    static const AvLibrary library;
    return library;
}

struct InputCloser {
    void operator()(AVFormatContext* context) const { Av().closeInput(&context); }
};

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().strerror(code, text, sizeof text);
    return text;
}

}  // namespace

bool MovieFile::IsVideoExtension(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    return ext == ".webm" || ext == ".mkv" || ext == ".mp4" || ext == ".ogv";
}

Expected<MovieFileInfo> MovieFile::Probe(const std::filesystem::path& file) {
    const std::string where = file.string();
    const AvLibrary& av = Av();
    if (!av.error.empty()) return Fail(where + ": cannot be opened as a movie (" + av.error + ")");
    // The library's own chatter would go to stderr past our log; failures come back as codes.
    av.logSetLevel(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    if (const int rc = av.openInput(&raw, where.c_str(), nullptr, nullptr); rc < 0)
        return Fail(where + ": cannot be opened as a movie (" + AvError(rc) + ")");
    const std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (const int rc = av.findStreamInfo(input.get(), nullptr); rc < 0)
        return Fail(where + ": the streams cannot be read (" + AvError(rc) + ")");
    const int index = av.findBestStream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return Fail(where + ": has no video stream");
    const AVStream* stream = input->streams[index];

    MovieFileInfo info;
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    // WebM keeps the length in the container header rather than on the stream.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info.seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        info.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    if (!(info.seconds > 0) || !std::isfinite(info.seconds)) return Fail(where + ": the movie's length is unknown");
    if (info.width < 1 || info.height < 1) return Fail(where + ": the video has no frame size");
    return info;
}
#else
bool MovieFile::IsVideoExtension(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    return ext == ".webm" || ext == ".mkv" || ext == ".mp4" || ext == ".ogv";
}

Expected<MovieFileInfo> MovieFile::Probe(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(where + ": cannot be opened as a movie");
    // The header and the track list come before the first cluster, well inside the first 64 KiB.
    std::vector<std::uint8_t> head(64 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto header = ReadWebmHeader(head);
    if (!header) return Fail(where + ": not a WebM file with a length and a picture size");
    return MovieFileInfo{header->seconds, header->width, header->height};
}
#endif

}  // namespace engine
