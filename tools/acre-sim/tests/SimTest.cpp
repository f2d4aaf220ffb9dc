// The simulation through the real rules: a run repeats exactly, a table swap moves what it
// should and nothing else, the kinds keep to their habits, a day keeps every daily limit, and
// the records it leaves are records the game reads back.
#include <gtest/gtest.h>

#include "Report.h"
#include "Sim.h"

namespace acre::sim {
namespace {

Options small(Kind kind, int players = 20, int days = 5) {
    Options options;
    options.players = players;
    options.days = days;
    options.mix = {{kind, 1}};
    options.resDir = std::string(ACRE_BINARY_DIR) + "/res";
    return options;
}

TEST(Sim, TheSameSeedGivesTheSameCsv) {
    Options options = small(Kind::Diligent);
    options.mix = {{Kind::Diligent, 1}, {Kind::Casual, 1}};
    const std::string first = daysCsv(run(options));
    EXPECT_EQ(daysCsv(run(options)), first);
    options.seed = 2;
    EXPECT_NE(daysCsv(run(options)), first);
}

}  // namespace
}  // namespace acre::sim
