// Decodes one film on a thread of its own: its pictures into a short queue of planar YUV
// 4:2:0 frames, its sound (when asked for) into a buffer of 16-bit samples in the audio
// device's format. The game thread takes the frame due at a time without waiting (unless told
// to wait, for stepped runs whose frames are not real time) and the audio device's callback
// reads the sound. The queues are bounded, so the decoder never runs more than a few frames
// ahead. A file that cannot be read or decoded ends in failed(), with the reason logged.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;

namespace acre {

struct FfmpegLibrary;

class FilmDecoder {
  public:
    static constexpr size_t kQueuedFrames = 8;
    static constexpr double kQueuedSoundSeconds = 1.0;

    struct SoundFormat {
        int rate = 44100;
        int channels = 2;
    };
    // One picture: Y, U and V planes of a width x height yuv420p frame, shown from `time`.
    struct Frame {
        double time = 0;
        int width = 0, height = 0;
        std::shared_ptr<AVFrame> picture;
    };

    // Starts decoding `path`; sound only when a format is given.
    FilmDecoder(std::string path, std::optional<SoundFormat> sound);
    ~FilmDecoder();
    FilmDecoder(const FilmDecoder&) = delete;
    FilmDecoder& operator=(const FilmDecoder&) = delete;

    // The latest frame due by `time` that was not taken yet; frames before it are dropped.
    // Nothing when none is due (or, without `wait`, none is decoded yet).
    std::optional<Frame> take(double time, bool wait);
    // Every frame was taken and `time` is past the last one's end.
    bool finished(double time) const;
    bool failed() const { return failed_; }

    // Adds up to `count` samples (interleaved, channels counted) of sound to `out`; the audio
    // device's thread calls it. Returns how many it had.
    size_t mixSound(int16_t* out, size_t count);

  private:
    void run();
    bool decode(const FfmpegLibrary& ff);
    // Waits until the queue has room; false when the decoder is to stop.
    bool waitForRoom(std::unique_lock<std::mutex>& lock, bool sound);
    void fail(const std::string& why);

    const std::string path_;
    const std::optional<SoundFormat> sound_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> frames_;
    std::deque<int16_t> samples_;
    bool ended_ = false;  // the whole file is decoded
    double end_ = 0;      // the last frame's end
    std::thread thread_;
};

}  // namespace acre
