#include "platform/media/MovieFile.h"

#include <cmath>
#include <memory>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/log.h>
}

namespace engine {

namespace {

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

bool MovieFile::IsVideoExtension(const std::filesystem::path& file) {
    const auto ext = file.extension().string();
    return ext == ".webm" || ext == ".mkv" || ext == ".mp4" || ext == ".ogv";
}

Expected<MovieFileInfo> MovieFile::Probe(const std::filesystem::path& file) {
    // The library's own chatter would go to stderr past our log; failures come back as codes.
    av_log_set_level(AV_LOG_QUIET);
    const std::string where = file.string();
    AVFormatContext* raw = nullptr;
    if (const int rc = avformat_open_input(&raw, where.c_str(), nullptr, nullptr); rc < 0)
        return Fail(where + ": cannot be opened as a movie (" + AvError(rc) + ")");
    const std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (const int rc = avformat_find_stream_info(input.get(), nullptr); rc < 0)
        return Fail(where + ": the streams cannot be read (" + AvError(rc) + ")");
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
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

}  // namespace engine
