/*
 * Keeps one process-wide set of stage measures. fromDesignSize derives a full set from a width, a
 * height and a notch height; setDisplayMetrics overwrites the stored set whole, and display
 * returns a reference to it, so a reference held by a caller shows later changes.
 */
#include "framework/Display.h"

#include "platform/Log.h"

namespace acre {
namespace {

DisplayMetrics& published() {
    static DisplayMetrics metrics = DisplayMetrics::fromDesignSize(DesignSize{}, 0);
    return metrics;
}

}  // namespace

DisplayMetrics DisplayMetrics::fromDesignSize(DesignSize design, double notchHeight) {
    DisplayMetrics m;
    m.width = design.width;
    m.height = design.height;
    // The width is already a double here, so an odd size keeps its half: 641 gives 320.5.
    m.cx = m.width / 2;
    m.cy = m.height / 2;
    m.left = 0;
    m.right = m.width;
    m.bottom = 0;
    m.top = m.height;
    // The c_ edges are measured from the stage centre: a width of 640 gives -320 and 320.
    m.c_left = -m.width / 2;
    m.c_right = m.width / 2;
    m.c_top = m.height / 2;
    m.c_bottom = -m.height / 2;
    m.size = {m.width, m.height};
    m.center = {m.cx, m.cy};
    m.left_top = {m.left, m.top};
    m.left_bottom = {m.left, m.bottom};
    m.left_center = {m.left, m.cy};
    m.right_top = {m.right, m.top};
    m.right_bottom = {m.right, m.bottom};
    m.right_center = {m.right, m.cy};
    m.top_center = {m.cx, m.top};
    m.top_bottom = {m.cx, m.bottom};
    m.NotchHeight = notchHeight;
    return m;
}

const DisplayMetrics& display() {
    return published();
}

void setDisplayMetrics(const DisplayMetrics& metrics) {
    published() = metrics;
}

}  // namespace acre
