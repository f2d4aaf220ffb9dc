// Stand-in for the host app's native utility extension: facts about the installed application
// and the device, and the system's modal alert. Values come from the environment
// (ACRE_APP_ID, ACRE_APP_VERSION, ACRE_NOTCH_HEIGHT) with built-in defaults. The alert is
// shown by an installable presenter: a console prompt until the engine installs its
// on-screen one.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace acre {

class GameUtils {
  public:
    struct Alert {
        std::string message;
        std::string title;
        std::vector<std::string> buttons;
    };
    using AlertCallback = std::function<void(int pressed)>;
    // Shows `alert` and later calls `done` with the 0-based index of the pressed button.
    using AlertPresenter = std::function<void(const Alert& alert, AlertCallback done)>;

    GameUtils(std::string applicationId, std::string version, double notchHeight);
    static std::unique_ptr<GameUtils> makeDefault();

    const std::string& getApplicationId() const { return applicationId_; }
    const std::string& getVersion() const { return version_; }
    static constexpr bool is64bit() { return sizeof(void*) == 8; }
    double getNotchHeight() const { return notchHeight_; }

    // Modal alert with the buttons in list order. `callback` runs exactly once, with an index
    // inside the list (a presenter's stray index is logged and read as the first button).
    // A list without buttons gets one "确定" button.
    void alert(const std::string& message, const std::string& title,
               std::vector<std::string> buttons, AlertCallback callback);
    void setAlertPresenter(AlertPresenter presenter);

    // Prints the alert to `out` and reads the button's number (1, 2, ...) from `in`; at the end
    // of the input the first button is taken, so headless runs never hang.
    static AlertPresenter consolePresenter(std::istream& in, std::ostream& out);

  private:
    std::string applicationId_;
    std::string version_;
    double notchHeight_;
    AlertPresenter presenter_;
};

}  // namespace acre
