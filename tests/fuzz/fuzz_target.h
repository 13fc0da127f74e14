// What a fuzz target defines. A target is a program of its own; scripts/fuzz runs them all.
#pragma once

#include <vector>

#include "tests/support/hex.h"

// Feeds one input to the code under test. It must give back all the memory that it takes.
void Fuzz_Run(ByteView input);

// Sound inputs for the fuzzer to start from. They are made afresh, since most hold certificates.
std::vector<ByteVector> Fuzz_Seeds();

// Reports a finding unless the promise holds.
void Fuzz_Require(bool holds, const char* promise);

// The parts, one after another.
ByteVector Fuzz_Join(std::initializer_list<ByteView> parts);
