#pragma once
// libav (libavformat, libavcodec, swscale, swresample, libavutil), opened when the first movie plays.
// The libraries and the ninety-odd others they pull in cost the dynamic linker tens of
// milliseconds and tens of megabytes at every start, and most sessions (the title, a story
// without a movie) never decode one. The libraries are opened by the sonames of the headers this
// was built against; calls go through the table: Av().avcodec_open2(…).
// Main thread only (the movie decoder's).

#include <string>

#include "platform/core/Expected.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace veyra::desktop {

// The formatter would reflow this list on each pass.
// clang-format off
#define VEYRA_LIBAV_FUNCTIONS(X)                                                                                     \
    X(util, av_channel_layout_copy) X(util, av_channel_layout_default) X(util, av_channel_layout_uninit)             \
    X(util, av_frame_alloc) X(util, av_frame_free) X(util, av_frame_unref) X(util, av_get_bytes_per_sample)          \
    X(util, av_strerror)                                                                                             \
    X(codec, av_packet_alloc) X(codec, av_packet_clone) X(codec, av_packet_free) X(codec, av_packet_unref)           \
    X(codec, avcodec_alloc_context3) X(codec, avcodec_free_context) X(codec, avcodec_open2)                          \
    X(codec, avcodec_parameters_to_context) X(codec, avcodec_receive_frame) X(codec, avcodec_send_packet)            \
    X(format, av_find_best_stream) X(format, av_read_frame) X(format, avformat_close_input)                          \
    X(format, avformat_find_stream_info) X(format, avformat_open_input)                                              \
    X(scale, sws_getCachedContext) X(scale, sws_scale) X(scale, sws_freeContext)                                     \
    X(resample, swr_alloc_set_opts2) X(resample, swr_convert) X(resample, swr_free) X(resample, swr_get_out_samples) \
    X(resample, swr_init)
// clang-format on

struct LibAv {
    // name is a function's name, which cannot stand in parentheses.
#define VEYRA_LIBAV_MEMBER(library, name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
    VEYRA_LIBAV_FUNCTIONS(VEYRA_LIBAV_MEMBER)
#undef VEYRA_LIBAV_MEMBER

    // The table, opened on the first call; fails, saying which, when a library or a function is
    // missing. Later calls give the same answer.
    [[nodiscard]] static engine::Expected<const LibAv*> Get();
    // Whether the libraries are open (without opening them).
    [[nodiscard]] static bool Loaded();
};

// The opened table; only for code that runs after Get() succeeded.
[[nodiscard]] const LibAv& Av();

}  // namespace veyra::desktop
