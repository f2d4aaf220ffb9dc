/*
 * Checks the values GameUtils takes from the environment and the path of an alert from the caller
 * to a presenter and back. An alert goes to the installed presenter together with a callback,
 * which may be run within the call, as the console presenter does, or kept and run later.
 * GameUtils stands between the two, so the caller gets one valid button index even from a faulty
 * presenter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/GameUtils.h"
#include "platform/Log.h"

namespace acre {
namespace {

TEST(GameUtils, ValuesComeFromTheEnvironmentWithDefaults) {
    ::unsetenv("ACRE_APP_ID");
    ::unsetenv("ACRE_APP_VERSION");
    ::unsetenv("ACRE_NOTCH_HEIGHT");
    // The variables are cleared first, because values from the shell that runs the tests would
    // replace the defaults.
    auto plain = GameUtils::makeDefault();
    EXPECT_EQ(plain->getApplicationId(), "com.acre.farm");
    EXPECT_EQ(plain->getVersion(), "0.1.0");
    EXPECT_EQ(plain->getNotchHeight(), 0);
    EXPECT_EQ(GameUtils::is64bit(), sizeof(void*) == 8);

    ::setenv("ACRE_APP_ID", "com.example.other", 1);
    ::setenv("ACRE_APP_VERSION", "1.0.3", 1);
    ::setenv("ACRE_NOTCH_HEIGHT", "44.5", 1);
    auto set = GameUtils::makeDefault();
    EXPECT_EQ(set->getApplicationId(), "com.example.other");
    EXPECT_EQ(set->getVersion(), "1.0.3");
    // 44.5 has an exact binary form, so a plain equality check is enough.
    EXPECT_EQ(set->getNotchHeight(), 44.5);

    LogCapture log;
    ::setenv("ACRE_NOTCH_HEIGHT", "tall", 1);
    // Text that is no number counts as 0, and the log names the variable.
    EXPECT_EQ(GameUtils::makeDefault()->getNotchHeight(), 0);
    EXPECT_TRUE(log.contains("ACRE_NOTCH_HEIGHT"));
    ::unsetenv("ACRE_APP_ID");
    ::unsetenv("ACRE_APP_VERSION");
    ::unsetenv("ACRE_NOTCH_HEIGHT");
}

TEST(GameUtils, ConsoleAlertListsTheButtonsAndReadsAChoice) {
    struct Case {
        std::string input;
        int pressed;
    };
    // The console shows buttons from 1, the callback counts from 0: "2" gives 1. In the second row
    // x, 0 and 3 are passed over before "1" gives 0.
    const Case cases[] = {
        {"2\n", 1},
        {"x\n0\n3\n1\n", 0},  // junk and numbers outside the list are asked again
        {"", 0},              // no input at all: the first button
        {"9\n", 0},           // input ends before a valid choice
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        GameUtils utils("id", "1.0", 0);
        utils.setAlertPresenter(GameUtils::consolePresenter(in, out));
        // Starting at -1 keeps a callback that never ran from looking like button 0.
        int pressed = -1, calls = 0;
        utils.alert("有新版本", "升级", {"下载", "退出"}, [&](int i) {
            pressed = i;
            ++calls;
        });
        EXPECT_EQ(pressed, c.pressed) << c.input;
        EXPECT_EQ(calls, 1);
        EXPECT_NE(out.str().find("升级"), std::string::npos);
        EXPECT_NE(out.str().find("1) 下载"), std::string::npos);
        EXPECT_NE(out.str().find("2) 退出"), std::string::npos);
    }
}

TEST(GameUtils, InstalledPresenterAnswersLaterExactlyOnceAndInRange) {
    GameUtils utils("id", "1.0", 0);
    GameUtils::Alert shown;
    GameUtils::AlertCallback pending;
    utils.setAlertPresenter([&](const GameUtils::Alert& alert, GameUtils::AlertCallback done) {
        shown = alert;
        pending = std::move(done);
    });
    std::vector<int> answers;
    utils.alert("加载列表错误，请检查网络", "网络错误", {"重试"},
                [&](int i) { answers.push_back(i); });
    EXPECT_EQ(shown.buttons, std::vector<std::string>{"重试"});
    EXPECT_TRUE(answers.empty());  // nothing until the player presses
    LogCapture log;
    pending(5);  // a presenter bug: no such button
    pending(0);  // and a second answer
    // Two calls leave one answer. The 5 is turned into button 0 and uses up the answer, so the
    // call after it is the one refused.
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_TRUE(log.contains("does not exist"));
    EXPECT_TRUE(log.contains("answered twice"));

    // An empty button list would leave the player nothing to press, so one default button is put
    // in.
    utils.alert("m", "t", {}, [](int) {});
    EXPECT_EQ(shown.buttons, std::vector<std::string>{"确定"});
}

}  // namespace
}  // namespace acre
