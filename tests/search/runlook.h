#pragma once

#include "oracle.h"
#include "progresstext.h"
#include "searchengine.h"
#include "text16.h"

#include <sstream>
#include <string>

// What a look at a running engine sees, against the literal search at the same call:
// shared by the engine's tests and its fuzzer.

// The list as far as a run has got.
inline std::u16string listSoFar(const SearchEngine &engine)
{
    const ArrangementList &list = *engine.list();
    std::u16string text(std::size_t(list.unitsOfLines(engine.foundCount())), u'?');
    list.read(0, std::int64_t(text.size()), text.data());
    return text;
}

inline std::u16string progressLine(const SearchEngine &engine)
{
    return ProgressText::progressLine(ProgressText::wholePercent(engine.percentage()), engine.foundCount(),
                                      engine.totalCount());
}

// What a look at a run sees, against what the step-by-step search shows at the same
// call; empty when they agree.
inline std::string differenceAt(std::uint64_t call, const SearchEngine &engine, const Oracle::Walk &expected,
                                bool withList)
{
    const std::size_t pass = expected.passOfCall(call);
    const Oracle::Pass &want = expected.passes[pass - 1];
    const double percentage = double(pass) / double(expected.passes.size()) * 100;
    std::ostringstream out;
    if (engine.currentPass() != pass || engine.foundCount() != std::uint64_t(want.found)
        || engine.totalCount().text() != u16(std::to_string(want.total))
        || progressLine(engine) != Oracle::statusLine(expected, pass) || engine.percentage() != percentage
        || (withList && listSoFar(engine) != Oracle::joined(expected.lines, std::size_t(want.found))))
        out << "call " << call << ": pass " << engine.currentPass().str() << ", '" << printable(progressLine(engine))
            << "'; expected pass " << pass << ", '" << printable(Oracle::statusLine(expected, pass)) << "'";
    return out.str();
}
