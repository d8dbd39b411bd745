#pragma once

#include <cstddef>

// Bytes held through operator new in this test program, so that a test can
// see how much memory an operation kept at its worst. The program replaces
// the global operator new and delete to count them.
namespace tavro::platform::testing {

std::size_t liveAllocatedBytes();
// The most held since the last reset.
std::size_t peakAllocatedBytes();
void resetPeakAllocatedBytes();

}  // namespace tavro::platform::testing
