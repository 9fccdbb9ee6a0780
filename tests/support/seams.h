#pragma once

#include "application.h"
#include "eventpump.h"
#include "messagebox.h"
#include "timer.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// Puts the program's seams for time and events into their test positions for one
// scope, and restores the real ones when it ends:
// - the event pump services on every call (or as chosen) and its call count starts at 0;
// - timers never run by themselves; a test fires them (from a pump hook, say);
// - message boxes are answered from a script, and every question asked is recorded;
// - ending the program is recorded instead of done.
class TestSeams {
public:
    explicit TestSeams(Runtime::EventPump::Servicing servicing = Runtime::EventPump::Servicing::EveryCall)
    {
        auto &pump = Runtime::EventPump::instance();
        pump.setServicing(servicing);
        pump.clearHooks();
        pump.resetCalls();
        Runtime::Timer::setDrivenByHand(true);
        Runtime::setMessageBoxAnswerer([this](const QString &prompt, const QString &title) {
            questions.push_back({prompt, title});
            if (answers.empty())
                return Runtime::vbYes;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        Runtime::App::setEndHandler([this] { ++endCalls; });
        Runtime::App::setCommandLineText(QString());
    }

    ~TestSeams()
    {
        auto &pump = Runtime::EventPump::instance();
        pump.clearHooks();
        pump.resetCalls();
        pump.setServicing(Runtime::EventPump::Servicing::TimeSlice);
        Runtime::Timer::setDrivenByHand(false);
        Runtime::setMessageBoxAnswerer({});
        Runtime::App::setEndHandler({});
        Runtime::App::setCommandLineText(QString());
    }

    TestSeams(const TestSeams &) = delete;
    TestSeams &operator=(const TestSeams &) = delete;

    // Answers for the next questions, in order; with none left, questions get Yes.
    void answer(std::initializer_list<int> next) { answers.insert(answers.end(), next); }

    struct Question {
        QString prompt;
        QString title;
    };
    std::vector<Question> questions;
    std::deque<int> answers;
    int endCalls = 0;
};
