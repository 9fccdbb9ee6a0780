#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;
class QSystemTrayIcon;

#include "notifyicondata.h"

// The notification-area function the tray module calls, in the form the Windows shell
// gives it: Shell_NotifyIconA(message, record), with the 88-byte 8-bit NOTIFYICONDATA
// record (notifyicondata.h). Here it drives a real tray icon through Qt:
//
// - NIM_ADD adds an icon for (hWnd, uID) with the marked fields; NIM_MODIFY changes
//   what uFlags marks (NIF_MESSAGE, NIF_ICON, NIF_TIP); NIM_DELETE removes it.
// - The icon shows in a notification area of either kind (shellnotifyarea.h). Where
//   none stands at the add, the icon waits and shows as soon as one appears, as a
//   program on Windows adds its icon again on "TaskbarCreated"; a change or a remove
//   meanwhile applies to the waiting icon.
// - The icon's mouse presses come back as the shell sends them: the callback message
//   (WM_MOUSEMOVE) to the picture box hWnd names, with the mouse message's number
//   (WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONDOWN) as its x in
//   pixels, that is X = number x twips per pixel.
//
// Returns nonzero on success, an icon that waits for a notification area included; 0
// when there is no widget application to show an icon, the record is not 88 bytes, the
// icon to add was added already or the icon to change is unknown.
namespace Runtime {

std::int32_t Shell_NotifyIconA(std::uint32_t dwMessage, const std::uint8_t *lpData);

// Sends one of the icon's mouse messages (WM_LBUTTONDOWN, ...) to the picture box hWnd
// names, as the shell does: the callback message must be WM_MOUSEMOVE, and the picture
// box's MouseMove gets X = mouseMessage x twips per pixel, Y = 0.
void sendTrayCallback(std::uint32_t hWnd, std::uint32_t callbackMessage, std::uint32_t mouseMessage);

// StatusNotifierItem hosts (where a StatusNotifierWatcher owns its name on the session
// bus) draw the icon and, mostly, its menu themselves: the icon is named "lettrune" (the
// installed theme's icon, with the program's pictures besides) and titled "Lettrune",
// and setTrayMenu exports the popup menu over DBusMenu, so the host opens it by the
// icon and its items' clicks run their handlers; captions and enabled states follow the
// menu's actions. setTrayMenu belongs to an added icon, also one still waiting, and
// holds for the kind of area it shows in. On an XEmbed tray the menu is not exported: a
// right press reaches the picture box, which opens the menu itself. A host that draws
// no menu asks with a ContextMenu call; it is answered at once, and the press then
// reaches the picture box as a right press, or on Wayland, where no popup can be put
// beside the host's icon, as a left press, which shows the window and its commands.
void setTrayMenu(std::uint32_t hWnd, QMenu *menu);

// Whether an icon is standing for the given picture box now (for tests and diagnostics).
bool trayIconShown(std::uint32_t hWnd);
// The tip of the added icon, standing or waiting; empty if none was added.
const char *trayIconTip(std::uint32_t hWnd);

// Puts up every waiting icon whose picture box still exists, if a notification area
// stands now, and forgets those whose picture box has gone. The watch for a new area
// calls it; tests call it after changing the availability override.
void notificationAreaAppeared();

// Test seams, each undone by passing an empty value:
// - the observer sees every call (message and the 88 bytes) before it is carried out;
// - the availability override answers "is there a notification area?" in place of
//   looking for one (shellnotifyarea.h), so the icon's bookkeeping and callbacks can be
//   tested where no tray panel runs;
// - trayIconObject gives the Qt icon standing for a picture box (nullptr if none).
using ShellNotifyObserver = std::function<void(std::uint32_t message, const std::uint8_t *record)>;
void setShellNotifyObserver(ShellNotifyObserver observer);
void setSystemTrayAvailabilityOverride(std::optional<bool> available);
QSystemTrayIcon *trayIconObject(std::uint32_t hWnd);

} // namespace Runtime
