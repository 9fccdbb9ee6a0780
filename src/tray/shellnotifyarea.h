#pragma once

#include <functional>

// Whether a notification area stands on this desktop, and word when one appears later.
// Two kinds count:
//
// - a StatusNotifierItem host: a StatusNotifierWatcher owns org.kde.StatusNotifierWatcher
//   on the session bus (never a bus that is not there: nothing is autolaunched);
// - an XEmbed tray, on X11: a window owns the selection _NET_SYSTEM_TRAY_S<screen>.
//
// The notification-area function (shellnotify.cpp) asks before it shows an icon, and
// while an icon waits for an area it watches: the watcher's name appearing on the bus,
// or a tray manager's MANAGER message on the root window. Those are what the Windows
// shell's "TaskbarCreated" broadcast is there: the sign to put the icon up again.
namespace Runtime {

bool statusNotifierWatcherPresent(); // one call to the bus daemon
bool xembedTrayPresent();            // one X round trip; false off X11

// Calls `appeared` on the user-interface thread each time an area of either kind comes
// up, from now until the watch is stopped (an empty function stops it). Watching costs
// one bus match rule and a look at each X client message; nothing polls.
void watchForNotificationArea(std::function<void()> appeared);

} // namespace Runtime
