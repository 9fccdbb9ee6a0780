#include "odometer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int largestExactWheels = 15;   // 15^15 < 2^64 <= 16^16
constexpr long double largestCount = 1.8e19L;
} // namespace

PositionOdometer::PositionOdometer(int n)
    : m_n(n), m_positions(std::size_t(n) + 1, 0), m_weights(std::size_t(n) + 1, 0), m_exact(n <= largestExactWheels)
{
    for (int i = 1; i <= n; ++i)
        m_positions[std::size_t(i)] = i;
    if (m_exact) {
        std::uint64_t w = 1;
        for (int i = n; i >= 0; --i) {
            m_weights[std::size_t(i)] = w;   // element 0's weight is n^n, the whole walk
            w *= std::uint64_t(n);
        }
    } else {
        m_wideWeights.assign(std::size_t(n) + 1, 0);
        long double w = 1;
        for (int i = n; i >= 0; --i) {
            m_wideWeights[std::size_t(i)] = w;   // becomes infinite for long words
            w *= n;
        }
    }
    m_before.reserve(std::size_t(n));
}

std::uint64_t PositionOdometer::settingsBetween(int from, const std::int32_t *before) const
{
    // Read as base-n numbers the settings agree left of `from`.
    long double difference = 0;
    for (int i = from; i <= m_n; ++i) {
        const std::int32_t change = m_positions[std::size_t(i)] - before[i - from];
        if (change != 0)
            difference += change * m_wideWeights[std::size_t(i)];
    }
    return std::isfinite(difference) && difference < largestCount ? std::uint64_t(difference) : UINT64_MAX;
}

void PositionOdometer::advance(Pacer &pump)
{
    if (m_exact) {
        advanceExactly(pump);
        return;
    }
    std::int32_t *p = m_positions.data();
    int k = m_n - 1;
    while (k >= 1 && p[k] > p[k + 1])
        --k;
    if (k >= 1) {
        m_before.assign(p + k, p + m_n + 1);
        int l = m_n;
        while (p[l] < p[k])
            --l;
        std::swap(p[k], p[l]);
        std::reverse(p + k + 1, p + m_n + 1);
        pump.pump(settingsBetween(k, m_before.data()));
        return;
    }
    std::reverse(p + 1, p + m_n + 1);
    p[0] += 1;
    pump.pump(UINT64_MAX);
}

void PositionOdometer::advanceExactly(Pacer &pump)
{
    // The wheels an advance changes are a suffix; their weighted sums before and after
    // differ by the settings examined, exactly modulo 2^64 (the true value is below n^n).
    std::int32_t *p = m_positions.data();
    const std::uint64_t *w = m_weights.data();
    const int n = m_n;
    std::uint64_t before = std::uint64_t(p[n]) * w[n];
    int k = n - 1;
    while (k >= 1 && p[k] > p[k + 1]) {
        before += std::uint64_t(p[k]) * w[k];
        --k;
    }
    std::uint64_t wrap = 0;
    if (k >= 1) {
        // The next permutation: raise wheel k to the smallest larger value on its right,
        // then put the wheels right of it in increasing order.
        before += std::uint64_t(p[k]) * w[k];
        int l = n;
        while (p[l] < p[k])
            --l;
        std::swap(p[k], p[l]);
        std::reverse(p + k + 1, p + n + 1);
    } else {
        // The last permutation n, ..., 1: on through n, ..., n, wrap (element 0 takes the
        // carry) and up to the identity; n^n minus the way from the identity to here.
        k = 1;
        std::reverse(p + 1, p + n + 1);
        p[0] += 1;
        wrap = w[0];
    }
    std::uint64_t after = 0;
    for (int i = k; i <= n; ++i)
        after += std::uint64_t(p[i]) * w[i];
    pump.pump(wrap + after - before);
}

std::uint64_t PositionOdometer::reading() const
{
    std::uint64_t total = 0;
    for (int i = 0; i <= m_n; ++i)
        total += std::uint64_t(m_positions[std::size_t(i)]) * m_weights[std::size_t(i)];
    return total;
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
