// Start-up to the first shown main window: constructs MainWindow in-process (reading
// config.xml and loading every shipped device description), shows it and waits until the
// window is exposed. Prints the median of the runs and the process's peak memory.
// Usage: bench_startup [runs]   (default 20; run with a scratch HOME, e.g. HOME=$(mktemp -d))
#include "app/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    std::vector<double> ms;
    int models = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        {
            MainWindow window;
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                std::fprintf(stderr, "window not exposed\n");
            ms.push_back(timer.nsecsElapsed() / 1e6);
            models = window.registry().size();
        }
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("start-up to first shown main window: median %.1f ms, min %.1f ms, max %.1f ms "
                "over %d runs (%d models loaded)\n",
                ms[ms.size() / 2], ms.front(), ms.back(), runs, models);
    std::printf("peak memory (max RSS): %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
