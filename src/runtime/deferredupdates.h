#pragma once

#include <vector>

// The controls whose widgets lag behind their stored settings. A setting written many
// times between two flushes costs one widget update; a flush costs one update per
// control that changed.
namespace Runtime {

class Control;

class DeferredUpdates {
public:
    static void add(Control *control);
    static void remove(Control *control);
    // Brings every lagging widget up to date. Runs in the event pump before it services
    // events and whenever the event loop is about to wait.
    static void flush();

private:
    static std::vector<Control *> &pending();
    static void hookEventLoop();
};

} // namespace Runtime
