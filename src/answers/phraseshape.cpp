#include "phraseshape.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr long long never = std::numeric_limits<long long>::max() / 4;

} // namespace

PhraseSummaries::PhraseSummaries(const PhraseShape &shape) : m_forms(shape.forms)
{
    if (shape.forms < 1)
        throw std::invalid_argument("a phrase shape without forms");
    long long stride = 1;
    for (const ShapeFactor &given : shape.factors) {
        Factor f;
        f.states = int(given.term.size());
        if (f.states == 0 || given.next.size() != std::size_t(f.states) * std::size_t(shape.forms)
            || (!given.bare.empty() && given.bare.size() != given.term.size())
            || std::any_of(given.next.begin(), given.next.end(), [&](int s) { return s < 0 || s >= f.states; }))
            throw std::invalid_argument("a phrase shape that does not close");
        if (stride * f.states > std::numeric_limits<int>::max())
            throw std::invalid_argument("a phrase shape of too many summaries");
        f.stride = int(stride);
        stride *= f.states;
        f.next = given.next;
        f.term = given.term;
        f.bare = given.bare.empty() ? std::vector<char>(f.states, 0) : given.bare;
        f.leastLoud.resize(f.states);
        f.reachesBare.resize(f.states);
        for (int s = 0; s < f.states; ++s) {
            f.leastLoud[s] = f.bare[s] ? never : f.term[s];
            f.reachesBare[s] = f.bare[s];
        }
        // Downhill until nothing changes: states that number their successors higher settle
        // in one sweep from the top, any other table in a few more.
        for (bool changed = true; changed;) {
            changed = false;
            for (int s = f.states - 1; s >= 0; --s)
                for (int form = 0; form < shape.forms; ++form) {
                    const int n = f.next[std::size_t(s) * shape.forms + form];
                    if (f.leastLoud[n] < f.leastLoud[s])
                        f.leastLoud[s] = f.leastLoud[n], changed = true;
                    if (f.reachesBare[n] && !f.reachesBare[s])
                        f.reachesBare[s] = 1, changed = true;
                }
        }
        m_factors.push_back(std::move(f));
    }
}

int PhraseSummaries::after(int summary, int form) const
{
    int out = summary;
    for (const Factor &f : m_factors) {
        const int s = summary / f.stride % f.states;
        out += (f.next[std::size_t(s) * m_forms + form] - s) * f.stride;
    }
    return out;
}

long long PhraseSummaries::term(int summary) const
{
    long long sum = 0;
    for (const Factor &f : m_factors) {
        const int s = summary / f.stride % f.states;
        if (f.bare[s])
            return 0;
        sum += f.term[s];
    }
    return sum;
}

long long PhraseSummaries::least(int summary) const
{
    // A finished phrase from here either sits in no bare state, so that each factor's term is
    // at least its least loud one, or in some factor's bare state, and costs nothing more.
    long long loud = 0;
    bool bare = false;
    for (const Factor &f : m_factors) {
        const int s = summary / f.stride % f.states;
        loud = std::min(never, loud + f.leastLoud[s]);
        bare |= f.reachesBare[s] != 0;
    }
    return bare ? std::min(0LL, loud) : loud;
}
