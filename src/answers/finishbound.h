#pragma once

#include "bestphrases.h"

#include <cstddef>
#include <vector>

// A lower bound on the cost of spending a remainder's letters exactly on word classes
// (each class as often as wanted, at its cost each time): the bound that lets the
// cheapest-first walk skip branches that cannot reach a band.
//
//   FinishBound bound(held, classes);
//   bound.of(counts);   // at most the cheapest way to spend `counts`, or unfinishable
//
// Pieces: a price per letter kind such that no class costs less than its letters' prices
// (raised together, kind by kind, until each kind sits in a class that its prices pay for
// exactly); then, for the dearest kinds whose counts span at most `tableStates` remainders,
// the exact cheapest cost of each such remainder with every class costing what its prices
// leave over (a table built once). The bound is the prices of the other kinds' letters plus
// the table's entry: exact when the table spans every kind.
//
// Cost: building is O(kinds² × classes) for the prices and O(tableStates × distinct
// projections) at worst for the table (8 bytes per state); of() is O(kinds).
class FinishBound {
public:
    static constexpr long long unfinishable = 1LL << 60;

    FinishBound(const std::vector<int> &held, const std::vector<BestClass> &classes,
                std::size_t tableStates = std::size_t(1) << 18);

    long long of(const int *counts) const;

private:
    FinishBound(const std::vector<int> &held, const std::vector<BestClass> &fitting, std::size_t tableStates, int);

    std::vector<double> m_price;       // per kind; outside the table only
    std::vector<char> m_held;          // per kind: some class holds it
    std::vector<std::size_t> m_stride; // per kind: its place in the table, 0 outside it
    std::vector<double> m_table;
};
