// The kinds of players, each a small policy over what the screens show (Screen.h) and the
// actions the screens call (Hands, Sim.h).
//
// - diligent: checks in every two hours from 8:00 to 22:00; sows every free plot, speeds every
//   growing plot up until it is ripe, harvests, claims every quest, spins every ticket and
//   watches every video offered. The wheel offers a ticket video without a daily limit, so a
//   diligent player takes it once a visit.
// - casual: three visits a day (9:00, 13:00, 20:00); watches only the field's free videos
//   (free sowing, spraying an ill plot), never speeds up.
// - nonwatcher: the diligent player's visits and play without a single video (speed-ups with
//   the accelerators in the warehouse only); an ill plot stays ill.
// Every visit starts within half an hour after its hour, drawn per player.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace acre::sim {

class Screen;
class Hands;

enum class Kind { Diligent, Casual, NonWatcher };
const char* kindName(Kind kind);
std::optional<Kind> kindByName(const std::string& name);
const std::vector<Kind>& allKinds();

class Policy {
  public:
    Policy(Kind kind, uint64_t seed);
    // Seconds after local midnight of each visit of the day, in order.
    std::vector<double> visits();
    // One visit: whatever the kind does when it opens the game.
    void visit(const Screen& screen, Hands& hands);

  private:
    struct Habits {
        bool freeVideos;   // free sowing and spraying by video
        bool boostVideos;  // accelerator, rain cloud, box, wheel and quest videos
        bool speedsUp;
        std::vector<int> hours;
    };
    void claimQuests(const Screen& screen, Hands& hands);
    void buyPlots(const Screen& screen, Hands& hands);
    // Every plot once: ripe on sight, sprayed, harvested, sown.
    void tendField(const Screen& screen, Hands& hands);
    void tendPlot(const Screen& screen, Hands& hands, int64_t placeId);
    void sow(const Screen& screen, Hands& hands, int64_t placeId);
    void speedUpField(const Screen& screen, Hands& hands);
    void spinWheel(const Screen& screen, Hands& hands);

    Habits habits_;
    std::mt19937_64 random_;
};

}  // namespace acre::sim
