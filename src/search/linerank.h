#pragma once

#include "arrangementlist.h"
#include "exactcount.h"

#include <optional>
#include <string_view>

// Where an arrangement stands in its word's list, and the list's size, exactly for a word
// of any length. Built on listarithmetic's choice order: the rank of a line is the sum,
// over its places, of the completions of the choices tried before the one it makes.

// The number of lines of the list of `list`'s word: n! / (c1! c2! ...). O(n) products.
ExactCount exactLineCount(const ArrangementList &list);

// The line (0-based) holding `arrangement`, or nullopt when it is not an arrangement of
// the word (another length, or other characters). O(n k) for n units of k kinds.
std::optional<ExactCount> lineOf(const ArrangementList &list, std::u16string_view arrangement);
