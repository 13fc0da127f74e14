/*
 * Connects a target's Fuzz_Run and Fuzz_Seeds to libFuzzer's entry points, and turns a broken
 * promise into an abort, which libFuzzer reports as a crash.
 */
#include "tests/fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/heap_probe.h"

void Fuzz_Require(bool holds, const char* promise) {
    if (holds) return;
    std::printf("broken promise: %s\n", promise);
    // abort need not flush stdio, so the message could be lost without this.
    std::fflush(stdout);
    std::abort();
}

ByteVector Fuzz_Join(std::initializer_list<ByteView> parts) {
    ByteVector whole;
    for (const ByteView part : parts) whole.insert(whole.end(), part.begin(), part.end());
    return whole;
}

// Runs before libFuzzer reads its corpus, so the seeds can be written into it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::vector<ByteVector> seeds = Fuzz_Seeds();
    const char* corpus = std::getenv("FUZZ_CORPUS");
    // Without FUZZ_CORPUS the seeds are still built, but none is written.
    for (size_t i = 0; corpus && i < seeds.size(); ++i) {
        std::ofstream(corpus + ("/seed-" + std::to_string(i)), std::ios::binary)
            << Bytes_AsText(seeds[i]);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must exist before Fuzz_Run, whose blocks it counts.
    const HeapProbe heap;
    Fuzz_Run({data, size});
    Fuzz_Require(heap.liveBlocks == 0, "nothing leaks");
    return 0;
}
