// What a click, touch-end or item-click listener is told. Its pointers hold for the one
// dispatch only: a listener that needs an object later keeps a WeakRef.
#pragma once

#include "ui/Affine.h"

namespace acre {

class GObject;

struct EventContext {
    GObject* target = nullptr;  // the topmost object under the pointer when it was pressed
    GObject* sender = nullptr;  // the object whose listener is running (clicks bubble up)
    GObject* item = nullptr;    // for a list's item click: the item that was clicked
    PointF position;            // design units, on the stage
    int pointerId = 0;
    bool stopped = false;

    // Keeps the event from reaching the objects further up.
    void stopPropagation() { stopped = true; }
};

}  // namespace acre
