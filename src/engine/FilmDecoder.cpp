/*
 * Decodes a film on its own thread into two bounded queues, one of pictures and one of sound
 * samples, which take() and mixSound() empty from other threads. One mutex guards the queues and
 * the end marks, and changed_ signals both new pictures and freed room. When a queue is full the
 * decoding thread waits, so a film is never held in memory whole. Times are seconds from the start
 * of the video stream.
 */
#include "engine/FilmDecoder.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/FfmpegLibrary.h"
#include "platform/Log.h"

namespace acre {
namespace {

// Runs `f` when the scope ends.
struct Finally {
    std::function<void()> f;
    ~Finally() { f(); }
};

}  // namespace

// The thread may run before the constructor returns, so the members run() uses must be initialised
// ahead of thread_, an order set by their declaration in the class.
FilmDecoder::FilmDecoder(std::string path, std::optional<SoundFormat> sound)
    : path_(std::move(path)), sound_(sound), thread_([this] { run(); }) {}

FilmDecoder::~FilmDecoder() {
    stop_ = true;
    changed_.notify_all();
    thread_.join();
}

// Only logs and raises the flag; run() marks the end once decode() has returned.
void FilmDecoder::fail(const std::string& why) {
    Log::error("video {}: {}", path_, why);
    failed_ = true;
}

void FilmDecoder::run() {
    const FfmpegLibrary* ff = loadFfmpegLibrary();
    if (!ff) {
        fail("no video decoder (the FFmpeg libraries cannot be loaded)");
    } else {
        decode(*ff);
    }
    {
        // Set after success and failure alike, and under the mutex, so that a take() about to wait
        // cannot miss it.
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

// Called with the lock held; false means stop_ was set and the caller drops its data. At 48000 Hz
// in stereo each second allowed is 96000 samples. Room is checked before adding, so the sound
// queue may pass its bound by one converted frame.
bool FilmDecoder::waitForRoom(std::unique_lock<std::mutex>& lock, bool sound) {
    const size_t soundRoom =
        sound_ ? size_t(kQueuedSoundSeconds * sound_->rate * sound_->channels) : 0;
    changed_.wait(lock, [&] {
        return stop_ || (sound ? samples_.size() < soundRoom : frames_.size() < kQueuedFrames);
    });
    return !stop_;
}

bool FilmDecoder::decode(const FfmpegLibrary& ff) {
    AVFormatContext* format = nullptr;
    // A failed open leaves no context behind, so this return needs no cleanup.
    if (int err = ff.avformat_open_input(&format, path_.c_str(), nullptr, nullptr); err < 0) {
        fail("cannot be opened: " + ff.error(err));
        return false;
    }
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = ff.av_packet_alloc();
    // Captures the pointers by reference, so each return below frees whatever has been created by
    // then; the rest are still null.
    Finally cleanup{[&] {
        ff.av_packet_free(&packet);
        ff.swr_free(&resampler);
        ff.sws_freeContext(scaler);
        ff.avcodec_free_context(&audio);
        ff.avcodec_free_context(&video);
        ff.avformat_close_input(&format);
    }};
    if (int err = ff.avformat_find_stream_info(format, nullptr); err < 0) {
        fail("not a film: " + ff.error(err));
        return false;
    }
    // Returns the stream's index, or a negative FFmpeg error code. A context allocated before a
    // failure is left to the cleanup.
    auto open = [&](AVMediaType type, AVCodecContext*& context) -> int {
        const AVCodec* codec = nullptr;
        const int index = ff.av_find_best_stream(format, type, -1, -1, &codec, 0);
        if (index < 0) return index;
        context = ff.avcodec_alloc_context3(codec);
        // One thread: the film is small, and the game's frame shares the machine with it.
        context->thread_count = 1;
        int err = ff.avcodec_parameters_to_context(context, format->streams[index]->codecpar);
        if (err >= 0) err = ff.avcodec_open2(context, codec, nullptr);
        return err < 0 ? err : index;
    };
    const int videoIndex = open(AVMEDIA_TYPE_VIDEO, video);
    if (videoIndex < 0) {
        fail("no picture to show: " + ff.error(videoIndex));
        return false;
    }
    const AVStream* videoStream = format->streams[videoIndex];
    const double timeBase = av_q2d(videoStream->time_base);
    // Subtracted from each timestamp, so a stream that starts at 1.4 s still shows its first
    // picture at 0.
    const double start =
        videoStream->start_time == AV_NOPTS_VALUE ? 0 : double(videoStream->start_time) * timeBase;
    const double rate = av_q2d(videoStream->avg_frame_rate);
    // An unknown rate of 0/0 gives NaN, which also fails the test and falls back to 25 pictures a
    // second.
    const double frameTime = rate > 0 ? 1 / rate : 1.0 / 25;

    // A negative index matches no packet, so a film without usable sound simply plays silent.
    int audioIndex = -1;
    if (sound_) {
        audioIndex = open(AVMEDIA_TYPE_AUDIO, audio);
        AVChannelLayout layout;
        ff.av_channel_layout_default(&layout, sound_->channels);
        if (audioIndex >= 0 &&
            (ff.swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, sound_->rate,
                                    &audio->ch_layout, audio->sample_fmt, audio->sample_rate, 0,
                                    nullptr) < 0 ||
             ff.swr_init(resampler) < 0)) {
            Log::warn("video {}: its sound cannot be converted; the film plays silent", path_);
            audioIndex = -1;
        }
        ff.av_channel_layout_uninit(&layout);
    }

    std::vector<int16_t> converted;
    // Hands on every frame the decoder has ready; false when it is to stop.
    auto drain = [&](AVCodecContext* context) -> bool {
        for (;;) {
            AVFrame* raw = ff.av_frame_alloc();
            // Shared ownership lets the picture outlive this loop, in the queue and then with
            // whoever takes it.
            std::shared_ptr<AVFrame> frame(raw,
                                           [free = ff.av_frame_free](AVFrame* f) { free(&f); });
            const int err = ff.avcodec_receive_frame(context, raw);
            // Not failures: the decoder wants another packet, or has been emptied for good.
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
            if (err < 0) {
                fail("a frame cannot be decoded: " + ff.error(err));
                return false;
            }
            if (context == audio) {
                // An upper bound that includes samples the resampler held back; `got` is the real
                // number per channel, so 1024 in stereo appends 2048 values.
                const int room = ff.swr_get_out_samples(resampler, raw->nb_samples);
                converted.resize(size_t(std::max(room, 0)) * size_t(sound_->channels));
                auto* out = reinterpret_cast<uint8_t*>(converted.data());
                const int got = ff.swr_convert(resampler, &out, room,
                                               const_cast<const uint8_t**>(raw->extended_data),
                                               raw->nb_samples);
                if (got <= 0) continue;
                std::unique_lock lock(mutex_);
                if (!waitForRoom(lock, true)) return false;
                // Nobody is notified, because take() waits for pictures only.
                samples_.insert(samples_.end(), converted.begin(),
                                converted.begin() + ptrdiff_t{got} * sound_->channels);
                continue;
            }
            // The player's texture takes planar 4:2:0 only, so other formats are converted and
            // that one passes through uncopied.
            if (raw->format != AV_PIX_FMT_YUV420P) {
                scaler = ff.sws_getCachedContext(
                    scaler, raw->width, raw->height, AVPixelFormat(raw->format), raw->width,
                    raw->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
                std::shared_ptr<AVFrame> yuv(ff.av_frame_alloc(),
                                             [free = ff.av_frame_free](AVFrame* f) { free(&f); });
                yuv->format = AV_PIX_FMT_YUV420P;
                yuv->width = raw->width;
                yuv->height = raw->height;
                // The converted picture replaces the raw one, and its time is read from it below.
                yuv->best_effort_timestamp = raw->best_effort_timestamp;
                if (!scaler || ff.av_frame_get_buffer(yuv.get(), 0) < 0) {
                    fail("its pictures cannot be converted");
                    return false;
                }
                ff.sws_scale(scaler, raw->data, raw->linesize, 0, raw->height, yuv->data,
                             yuv->linesize);
                frame = std::move(yuv);
            }
            const int64_t pts = frame->best_effort_timestamp;
            Frame next;
            // A picture without a timestamp follows directly on the one before. Reading end_
            // without the lock is fine here, as this thread alone writes it.
            next.time = pts == AV_NOPTS_VALUE ? end_ : double(pts) * timeBase - start;
            next.width = frame->width;
            next.height = frame->height;
            next.picture = std::move(frame);
            std::unique_lock lock(mutex_);
            if (!waitForRoom(lock, false)) return false;
            // The film lasts until its latest picture has had its full time: at 25 a second, a
            // last picture at 2.00 gives 2.04.
            end_ = std::max(end_, next.time + frameTime);
            frames_.push_back(std::move(next));
            // Released first, so that a woken take() can have the mutex at once.
            lock.unlock();
            changed_.notify_all();
        }
    };
    // Draining after each packet keeps room in the decoder for the next. A null packet marks the
    // end of input and brings out the frames still held back.
    auto send = [&](AVCodecContext* context, const AVPacket* p) -> bool {
        const int err = ff.avcodec_send_packet(context, p);
        // A damaged packet is skipped; the decoder picks up at the next good one.
        if (err < 0 && err != AVERROR_EOF)
            Log::warn("video {}: a packet is damaged: {}", path_, ff.error(err));
        return drain(context);
    };
    while (!stop_) {
        const int err = ff.av_read_frame(format, packet);
        if (err == AVERROR_EOF) break;
        if (err < 0) {
            fail("cannot be read: " + ff.error(err));
            return false;
        }
        bool going = true;
        if (packet->stream_index == videoIndex) going = send(video, packet);
        if (packet->stream_index == audioIndex) going = send(audio, packet);
        // The packet is reused for the next read, so its data is released even when decoding is
        // about to stop.
        ff.av_packet_unref(packet);
        if (!going) return false;
    }
    // What the decoders still hold.
    if (stop_ || !send(video, nullptr)) return false;
    return audioIndex < 0 || send(audio, nullptr);
}

// Returns the latest picture due and drops earlier ones: with pictures at 0, 0.04 and 0.08, time
// 0.05 gives the second and leaves the third queued. Nothing is returned when no new picture is
// due.
std::optional<FilmDecoder::Frame> FilmDecoder::take(double time, bool wait) {
    std::unique_lock lock(mutex_);
    std::optional<Frame> due;
    for (;;) {
        // The small tolerance absorbs rounding in a clock summed from frame times.
        while (!frames_.empty() && frames_.front().time <= time + 1e-6) {
            due = std::move(frames_.front());
            frames_.pop_front();
        }
        // Comes before the wait, so that a decoder held up by a full queue can go on.
        changed_.notify_all();
        // A picture still queued lies in the future, which proves that nothing else is due.
        if (!wait || !frames_.empty() || ended_) break;
        changed_.wait(lock);
    }
    return due;
}

// Waits out the last picture's own duration, but a failed film is over as soon as its queue is
// empty.
bool FilmDecoder::finished(double time) const {
    std::lock_guard lock(mutex_);
    return ended_ && frames_.empty() && (failed_ || time >= end_ - 1e-6);
}

// Adds to what is already in the buffer; when too few samples are queued, the rest of it stays as
// it was.
size_t FilmDecoder::mixSound(int16_t* out, size_t count) {
    size_t n = 0;
    {
        std::lock_guard lock(mutex_);
        n = std::min(count, samples_.size());
        for (size_t i = 0; i < n; ++i) {
            // Summed as int and clamped, so 30000 + 10000 becomes 32767 and does not wrap to a
            // negative value.
            const int sum = int(out[i]) + samples_[i];
            out[i] = int16_t(std::clamp(sum, int(std::numeric_limits<int16_t>::min()),
                                        int(std::numeric_limits<int16_t>::max())));
        }
        samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(n));
    }
    if (n) changed_.notify_all();
    return n;
}

}  // namespace acre
