#include "odometer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int largestExactWheels = 15; // 15^15 < 2^64 <= 16^16
constexpr long double largestCount = 1.8e19L;

// A count of settings worked out in long double, as the pump takes it: at least one, and
// the largest 64-bit value for one too large (or infinite).
std::uint64_t pumpCount(long double count)
{
    return std::isfinite(count) && count < largestCount ? std::uint64_t(std::max(count, 1.0L)) : UINT64_MAX;
}
} // namespace

std::vector<ExactCount> PositionOdometer::weights(int n)
{
    std::vector<ExactCount> weight(std::size_t(n) + 1, 1);
    for (int i = n - 1; i >= 0; --i)
        weight[std::size_t(i)] = weight[std::size_t(i) + 1] * n;
    return weight;
}

PositionOdometer::PositionOdometer(int n) : m_n(n), m_positions(std::size_t(n) + 1, 0), m_exact(n <= largestExactWheels)
{
    for (int i = 1; i <= n; ++i)
        m_positions[std::size_t(i)] = i;
    if (m_exact) {
        for (const ExactCount &weight : weights(n))
            m_weights.push_back(weight.convert_to<std::uint64_t>());
    }
    // Long words: exact weights would take O(n^2 log n) bits; long double ones do.
    m_wideWeights.assign(std::size_t(n) + 1, 1);
    for (int i = n - 1; i >= 0; --i)
        m_wideWeights[std::size_t(i)] = m_wideWeights[std::size_t(i) + 1] * n; // infinite past the range
}

template<class Number>
Number PositionOdometer::stepChange(int k, const Number *weights) const
{
    // Before the step, places k+1..n held the same positions in decreasing order, with
    // the one now at place k where place k's old one is now; place k held that old one.
    const std::int32_t *p = m_positions.data();
    const int n = m_n;
    const auto term = [&](int place, std::int32_t was) {
        // Unchanged places add nothing (their weight may be infinite in long double).
        return p[place] == was ? Number(0) : (Number(p[place]) - Number(was)) * weights[place];
    };
    if (k == 0) {
        Number change = weights[0];
        for (int j = 1; j <= n; ++j)
            change += term(j, p[n + 1 - j]);
        return change;
    }
    // The old value at k: the largest position right of k below the raised one.
    const std::int32_t raised = p[k];
    std::int32_t old = 0;
    for (int j = k + 1; j <= n; ++j)
        if (p[j] < raised && p[j] > old)
            old = p[j];
    Number change = term(k, old);
    for (int j = k + 1; j <= n; ++j) {
        const std::int32_t was = p[n + k + 1 - j];
        change += term(j, was == old ? raised : was);
    }
    return change;
}

void PositionOdometer::advance(Pacer &pacer)
{
    const int k = step();
    if (m_exact) {
        pacer.pump(stepChange(k, m_weights.data()));
        return;
    }
    pacer.pump(pumpCount(stepChange(k, m_wideWeights.data())));
}

std::uint64_t PositionOdometer::settingsTo(const std::int32_t *setting) const
{
    const std::int32_t *p = m_positions.data();
    if (m_exact) {
        std::uint64_t change = 0; // modulo 2^64: exact, as the true difference is below n^n
        for (int i = 1; i <= m_n; ++i)
            change += (std::uint64_t(setting[i]) - std::uint64_t(p[i])) * m_weights[std::size_t(i)];
        return change;
    }
    long double change = 0;
    for (int i = 1; i <= m_n; ++i)
        if (setting[i] != p[i]) // unchanged places add nothing (their weight may be infinite)
            change += (static_cast<long double>(setting[i]) - p[i]) * m_wideWeights[std::size_t(i)];
    return pumpCount(change);
}

std::uint64_t PositionOdometer::settingsToWrap() const
{
    // On to n, ..., n and round: the whole walk, n^n, less the way from the identity here.
    const std::int32_t *p = m_positions.data();
    if (m_exact) {
        std::uint64_t change = m_weights[0];
        for (int i = 1; i <= m_n; ++i)
            change -= (std::uint64_t(p[i]) - std::uint64_t(i)) * m_weights[std::size_t(i)];
        return change;
    }
    long double change = m_wideWeights[0];
    for (int i = 1; i <= m_n; ++i)
        if (p[i] != i)
            change -= (static_cast<long double>(p[i]) - i) * m_wideWeights[std::size_t(i)];
    return pumpCount(change);
}

void PositionOdometer::jumpTo(int from, const std::int32_t *setting)
{
    std::copy(setting + from, setting + m_n + 1, m_positions.begin() + from);
}

void PositionOdometer::wrapToIdentity()
{
    for (int i = 1; i <= m_n; ++i)
        m_positions[std::size_t(i)] = i;
    m_positions[0] += 1;
}
