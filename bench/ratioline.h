// The closing figures of a benchmark: each "ratio:" line carries the load average of the
// moment it was printed, since the machine that measured it may have been busy.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kes::bench {

// The three load averages of /proc/loadavg, or "unknown" where there is none.
inline std::string loadAverage()
{
    std::FILE *file = std::fopen("/proc/loadavg", "r");
    if (!file)
        return "unknown";
    double one = 0, five = 0, fifteen = 0;
    const int read = std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen);
    std::fclose(file);
    if (read != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

// printf for one ratio line: the text (its closing newline may be left in or out), then the
// load average.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline void
ratio(const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line(text);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    std::printf("%s [load average %s]\n", line.c_str(), loadAverage().c_str());
    std::fflush(stdout);
}

} // namespace kes::bench
