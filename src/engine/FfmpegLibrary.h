// The FFmpeg functions the desktop's video player calls, through a table. The libraries are
// loaded when the first film is asked for, on the decoder's thread: linked, they and the two
// hundred libraries they need would cost every start some 40 ms before main() (measured), for
// a film most sessions never show.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace acre {

#define ACRE_FFMPEG_FUNCTIONS(X)              \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(avformat, avformat_close_input)         \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_frame_get_buffer)            \
    X(avutil, av_strerror)                    \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_channel_layout_uninit)       \
    X(avutil, av_log_set_level)               \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)                     \
    X(swscale, sws_freeContext)               \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_init)                   \
    X(swresample, swr_convert)                \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_free)

struct FfmpegLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is the name being declared
#define ACRE_FFMPEG_FIELD(lib, name) decltype(&::name) name = nullptr;
    ACRE_FFMPEG_FUNCTIONS(ACRE_FFMPEG_FIELD)
#undef ACRE_FFMPEG_FIELD

    // "Resource temporarily unavailable" and the like for an FFmpeg error code.
    std::string error(int code) const;
};

// The libraries once they are in; null (logged) when one cannot be loaded. Loaded on the
// first call, which may take tens of milliseconds; every later call returns at once.
const FfmpegLibrary* loadFfmpegLibrary();

}  // namespace acre
