// Screen fit and the display metrics every screen positions itself with, plus the global
// layer tags, branch names and locale names. The launcher fits the design size to the window
// once; the bootstrap publishes the metrics from it.
#pragma once

#include <string_view>

#include "engine/DesignFit.h"

namespace acre {

// The layers of the root scene, drawn bottom to top in this order.
enum class UIVIEWTYPE : int {
    BGLAYER = 0,
    FACELAYER = 1,
    WINLAYER = 2,
    POPUPLAYER = 3,
    TOPLAYER = 4,
    GUIDELAYER = 5,
};
inline constexpr int kLayerCount = 6;

namespace UIBRANCH {
inline constexpr std::string_view res = "res";
inline constexpr std::string_view mosswick = "mosswick";
}  // namespace UIBRANCH

namespace LOCALETYPE {
inline constexpr std::string_view en_US = "en_US";
inline constexpr std::string_view zh_CN = "zh_CN";
inline constexpr std::string_view zh_TW = "zh_TW";
}  // namespace LOCALETYPE

struct DesignSize {
    int width = kDesignWidth;
    int height = kDesignHeight;
    bool operator==(const DesignSize&) const = default;
};

struct DisplayPoint {
    double x = 0;
    double y = 0;
    bool operator==(const DisplayPoint&) const = default;
};

struct DisplaySize {
    double width = 0;
    double height = 0;
    bool operator==(const DisplaySize&) const = default;
};

// Stage measures in design units, origin bottom left. The stage size is `width` x `height`.
struct DisplayMetrics {
    double width = kDesignWidth;
    double height = kDesignHeight;
    double cx = kDesignWidth / 2.0;
    double cy = kDesignHeight / 2.0;
    double left = 0, right = kDesignWidth, bottom = 0, top = kDesignHeight;
    double c_left = -kDesignWidth / 2.0, c_right = kDesignWidth / 2.0;
    double c_top = kDesignHeight / 2.0, c_bottom = -kDesignHeight / 2.0;
    DisplaySize size{kDesignWidth, kDesignHeight};
    DisplayPoint center, left_top, left_bottom, left_center, right_top, right_bottom, right_center,
        top_center, top_bottom;
    // Height of the screen notch; full-screen windows keep clear of it.
    double NotchHeight = 0;

    static DisplayMetrics fromDesignSize(DesignSize design, double notchHeight);
};

// The published metrics (the plain design size until the bootstrap sets them).
const DisplayMetrics& display();
void setDisplayMetrics(const DisplayMetrics& metrics);

}  // namespace acre
