// Times our code against a peer in the same process. Only the ratio carries over from one machine
// or emulator to another.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

// One unit of the work to be timed.
using BenchWork = std::function<void()>;

// Ends the program when a step went wrong: the time of a failure means nothing.
inline void Bench_Require(bool succeeded, const char* what) {
    if (succeeded) return;
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    std::exit(EXIT_FAILURE);
}

// The seconds that one call takes, on average over a run that is long enough for the clock.
inline double Bench_Time(const BenchWork& work) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kRunLength(20);

    const Clock::time_point start = Clock::now();
    std::chrono::duration<double> elapsed{};
    int calls = 0;
    for (; elapsed < kRunLength; elapsed = Clock::now() - start, ++calls) work();
    return elapsed.count() / calls;
}

inline std::string Bench_FormatTime(double seconds) {
    const bool isShort = seconds < 1e-3;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", seconds * (isShort ? 1e6 : 1e3),
                  isShort ? "us" : "ms");
    return text;
}

// Prints one tab-separated row: the name, our time, the peer's time and their ratio. The two take
// turns and each is judged by its best run, so other load on the machine favours neither.
inline void Bench_Compare(const char* name, const BenchWork& ours, const BenchWork& peer,
                          int runs = 25) {
    double oursBest = std::numeric_limits<double>::infinity();
    double peerBest = oursBest;
    for (int run = 0; run < runs; ++run) {
        oursBest = std::min(oursBest, Bench_Time(ours));
        peerBest = std::min(peerBest, Bench_Time(peer));
    }
    std::printf("%s\t%s\t%s\t%.2f\n", name, Bench_FormatTime(oursBest).c_str(),
                Bench_FormatTime(peerBest).c_str(), oursBest / peerBest);
    std::fflush(stdout);
}
