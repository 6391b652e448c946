#pragma once

#include <QThread>

namespace kestest {

// A thread for the workers a test starts. Leaving the test, also through a failed check, ends
// it before it is destroyed, so a failure reports itself instead of aborting the run with a
// thread destroyed while it runs.
class TestThread : public QThread
{
public:
    using QThread::QThread;
    ~TestThread() override
    {
        quit();
        wait();
    }
};

} // namespace kestest
