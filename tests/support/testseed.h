#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

// The seed of a randomised test: LETTRUNE_SEED when it is set (to replay a run), else a
// fresh one. It is written to the log before the test uses it, so a run that hangs or
// crashes can still be replayed.
inline quint32 testSeed()
{
    bool given = false;
    const quint32 fromEnvironment = qEnvironmentVariable("LETTRUNE_SEED").toUInt(&given);
    const quint32 seed = given ? fromEnvironment : QRandomGenerator::global()->generate();
    qInfo("LETTRUNE_SEED=%u", seed);
    return seed;
}
