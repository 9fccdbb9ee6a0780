#pragma once

#include "shellnotify.h"

#include <optional>

// Sets the notification-area stand-in's answer to "is there a notification area?" for
// one scope.
struct NotificationArea {
    explicit NotificationArea(std::optional<bool> available) { Runtime::setSystemTrayAvailabilityOverride(available); }
    ~NotificationArea() { Runtime::setSystemTrayAvailabilityOverride(std::nullopt); }
    NotificationArea(const NotificationArea &) = delete;
    NotificationArea &operator=(const NotificationArea &) = delete;
};
