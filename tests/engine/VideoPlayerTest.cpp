// The desktop's video player on the committed film: its pictures at their times, its sound
// in the audio device's output, and its events.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "HeadlessScreen.h"
#include "engine/FfmpegVideoPlayer.h"
#include "engine/SdlAudioPlayer.h"
#include "platform/Log.h"
#include "support/ReferenceImage.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace acre {
namespace {

using Event = VideoPlayer::Event;

const std::string kFilm = std::string(ACRE_SOURCE_DIR) + "/res/video/reward.mp4";
constexpr double kFrame = 1.0 / 60;

struct Film {
    explicit Film(Renderer& renderer, SdlAudioPlayer* audio = nullptr, bool stepped = true)
        : player(renderer, audio) {
        player.setStepped(stepped);
    }
    bool play(const std::string& path = kFilm, bool backing = false) {
        VideoPlayer::Layout layout;
        layout.box = {0, 0, 640, 1136};
        layout.backing = backing;
        return player.play(path, layout, [this](Event e) { events.push_back(e); });
    }
    // Frames of the game until the film's clock reaches `seconds` (or `limit` frames ran).
    void runTo(double seconds, int limit = 2000) {
        for (int i = 0; i < limit && (events.empty() || player.time() < seconds - 1e-9); ++i)
            player.update(kFrame);
    }

    FfmpegVideoPlayer player;
    std::vector<Event> events;
};

// The reference is frame 50 (2.0 s) as FFmpeg's own program decodes it, rows 520 to 839:
//   ffmpeg -i res/video/reward.mp4 -vf "select=eq(n\,50),crop=640:320:0:520" -frames:v 1 F.png
// The second plot has ripened (1.6 s), the third not yet (2.2 s): a picture of another time
// does not match.
TEST(FfmpegVideoPlayer, DrawsThePictureOfItsTime) {
    test::HeadlessScreen screen(640, 1136);
    ASSERT_TRUE(screen.renderer);
    Film film(*screen.renderer);
    ASSERT_TRUE(film.play());
    film.runTo(2.0);
    ASSERT_EQ(film.events, std::vector<Event>{Event::Playing});
    screen.canvas->beginFrame();
    film.player.draw(*screen.canvas);
    const SDL_Rect band{0, 520, 640, 320};
    SurfacePtr frame = screen.renderer->readPixels(&band);
    test::expectMatchesReference(
        frame.get(), std::string(ACRE_SOURCE_DIR) + "/tests/engine/data/reward-frame50.png", 0.002);
}

TEST(FfmpegVideoPlayer, CompletesAfterItsLastPictureAndPlaysOnlyOnce) {
    test::HeadlessScreen screen;
    Film film(*screen.renderer);
    ASSERT_TRUE(film.play());
    film.runTo(4.9);
    EXPECT_EQ(film.events, std::vector<Event>{Event::Playing});
    EXPECT_TRUE(film.player.shown());
    film.runTo(5.1, 30);
    EXPECT_EQ(film.events, (std::vector<Event>{Event::Playing, Event::Completed}));
    EXPECT_EQ(film.player.lastEnd(), Event::Completed);
    film.player.pause();  // ended already: nothing more
    film.player.stop();
    film.player.update(kFrame);
    EXPECT_EQ(film.events.size(), 2u);
    EXPECT_TRUE(film.player.shown());  // its last picture, until removed
    film.player.remove();
    EXPECT_FALSE(film.player.shown());
}

TEST(FfmpegVideoPlayer, APauseOrTheSkipButtonEndsIt) {
    test::HeadlessScreen screen;
    Film film(*screen.renderer);
    ASSERT_TRUE(film.play());
    film.runTo(0.5);
    film.player.pause();
    film.player.pause();
    film.player.update(kFrame);
    EXPECT_EQ(film.events, (std::vector<Event>{Event::Playing, Event::Paused}));

    film.events.clear();
    ASSERT_TRUE(film.play());
    film.runTo(0.1);
    film.player.setSkipButton("image/Loading/skip.png", {514, 35, 91, 52});
    // Every tap is the film's; only a press and release on the skip button stops it.
    EXPECT_TRUE(film.player.handlePointer({PointerEvent::Type::Down, 100, 500}));
    EXPECT_TRUE(film.player.handlePointer({PointerEvent::Type::Up, 550, 60}));
    film.player.update(kFrame);
    EXPECT_EQ(film.events, std::vector<Event>{Event::Playing});
    film.player.handlePointer({PointerEvent::Type::Down, 550, 60});
    film.player.handlePointer({PointerEvent::Type::Up, 552, 62});
    EXPECT_EQ(film.events, (std::vector<Event>{Event::Playing, Event::Stopped}));
    EXPECT_EQ(film.player.lastEnd(), Event::Stopped);
    film.player.remove();
    EXPECT_FALSE(film.player.handlePointer({PointerEvent::Type::Down, 550, 60}));
}

TEST(FfmpegVideoPlayer, AFileThatIsNoFilmStopsWithAnError) {
    test::TempDir dir;
    std::ofstream(dir / "broken.mp4") << "not a film at all";
    test::HeadlessScreen screen;
    Film film(*screen.renderer);
    LogCapture log;
    ASSERT_TRUE(film.play((dir / "broken.mp4").string()));
    film.runTo(1, 120);
    EXPECT_EQ(film.events, std::vector<Event>{Event::Stopped});
    EXPECT_TRUE(log.contains("broken.mp4: cannot be opened"));
}

// SDL's disk driver writes what the device plays to a file, in real time: with nothing else
// playing, any sound in it is the film's.
TEST(FfmpegVideoPlayer, ItsSoundReachesTheAudioDevice) {
    test::TempDir dir;
    const std::string raw = (dir / "out.raw").string();
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv file("SDL_DISKAUDIOFILE", raw.c_str());
    struct Output {
        size_t samples = 0;
        int loud = 0;
        // Half a second of stereo at least, much of it loud.
        bool enough() const { return samples > 44100 && loud > 10000; }
    };
    auto output = [&raw] {
        Output out;
        std::ifstream in(raw, std::ios::binary);
        int16_t s = 0;
        for (; in.read(reinterpret_cast<char*>(&s), sizeof s); ++out.samples)
            out.loud += std::abs(int(s)) > 1000;
        return out;
    };
    test::HeadlessScreen screen;
    {
        SdlAudioPlayer audio;
        ASSERT_TRUE(audio.hasDevice());
        Film film(*screen.renderer, &audio, false);
        ASSERT_TRUE(film.play());
        // The device's thread writes at the pace it gets the processor: on a loaded machine
        // it falls behind the clock, so the film plays until its sound is out (or long after).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!output().enough() && std::chrono::steady_clock::now() < until) {
            film.player.update(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        EXPECT_EQ(film.events, std::vector<Event>{Event::Playing});
        film.player.remove();
    }
    const Output out = output();
    ASSERT_GT(out.samples, 44100u);
    EXPECT_GT(out.loud, 10000) << "of " << out.samples << " samples";
}

}  // namespace
}  // namespace acre
