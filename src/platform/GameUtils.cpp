/*
 * Supplies the application's id, version and notch height, with defaults from the environment, and
 * shows alerts through a replaceable presenter. alert() wraps the caller's callback so that it
 * runs at most once and with a valid button index, whichever presenter is installed. The built-in
 * presenter prints the alert to a stream and reads a button number, blocking until it has an
 * answer.
 */
#include "platform/GameUtils.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/Log.h"

namespace acre {
namespace {

std::string envOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

double notchFromEnv() {
    const std::string text = envOr("ACRE_NOTCH_HEIGHT", "0");
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // "44" passes; "44px" stops at the "p" and "1000" is out of range. The negated range test also
    // rejects NaN, for which every comparison is false.
    if (end == text.c_str() || *end != '\0' || !(value >= 0 && value < 1000)) {
        Log::warn("ACRE_NOTCH_HEIGHT \"{}\" is not a height in design units; using 0", text);
        return 0;
    }
    return value;
}

}  // namespace

GameUtils::GameUtils(std::string applicationId, std::string version, double notchHeight)
    : applicationId_(std::move(applicationId)),
      version_(std::move(version)),
      notchHeight_(notchHeight),
      presenter_(consolePresenter(std::cin, std::cout)) {}

std::unique_ptr<GameUtils> GameUtils::makeDefault() {
    return std::make_unique<GameUtils>(envOr("ACRE_APP_ID", "com.acre.farm"),
                                       envOr("ACRE_APP_VERSION", "0.1.0"), notchFromEnv());
}

void GameUtils::setAlertPresenter(AlertPresenter presenter) {
    // An empty presenter brings back the console one, so alert() has something to call.
    presenter_ = presenter ? std::move(presenter) : consolePresenter(std::cin, std::cout);
}

void GameUtils::alert(const std::string& message, const std::string& title,
                      std::vector<std::string> buttons, AlertCallback callback) {
    // At least one button must exist, since index 0 is the fallback answer.
    if (buttons.empty()) buttons.push_back("确定");
    const int count = static_cast<int>(buttons.size());
    // Shared, so that copies of the callback see the same flag. It is set before the caller's
    // callback runs, so an answer given from inside that callback is refused too.
    auto answered = std::make_shared<bool>(false);
    AlertCallback done = [answered, count, title, callback = std::move(callback)](int pressed) {
        if (*answered) {
            Log::error("alert \"{}\": answered twice; the second answer is ignored", title);
            return;
        }
        *answered = true;
        if (pressed < 0 || pressed >= count) {
            Log::error("alert \"{}\": button {} does not exist; taking the first", title, pressed);
            pressed = 0;
        }
        if (callback) callback(pressed);
    };
    presenter_(Alert{message, title, std::move(buttons)}, std::move(done));
}

// The streams are captured by reference and must outlive the returned presenter.
GameUtils::AlertPresenter GameUtils::consolePresenter(std::istream& in, std::ostream& out) {
    return [&in, &out](const Alert& alert, const AlertCallback& done) {
        const int count = static_cast<int>(alert.buttons.size());
        out << "== " << alert.title << " ==\n" << alert.message << '\n';
        for (int i = 0; i < count; ++i) out << "  " << (i + 1) << ") " << alert.buttons[i] << '\n';
        std::string line;
        while (true) {
            out << "choose 1-" << count << ": " << std::flush;
            // At end of input no answer can come any more, so the first button is taken instead of
            // asking forever.
            if (!std::getline(in, line)) {
                Log::info("alert \"{}\": no input, taking \"{}\"", alert.title, alert.buttons[0]);
                done(0);
                return;
            }
            char* end = nullptr;
            long choice = std::strtol(line.c_str(), &end, 10);
            // With two buttons, "2" answers index 1, while "", "0", "3" and "2x" ask again.
            if (end != line.c_str() && *end == '\0' && choice >= 1 && choice <= count) {
                done(static_cast<int>(choice - 1));
                return;
            }
        }
    };
}

}  // namespace acre
