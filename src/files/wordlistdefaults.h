#pragma once

#include <string_view>

// Where a word list is looked for when none is named, and what to tell someone who has
// none: the one home of both, for the window's Words and lettrune-list alike.
inline constexpr std::string_view defaultWordListPath = "/usr/share/dict/words";
inline constexpr std::string_view wordListInstallHint = "install one, for instance the wamerican package";
