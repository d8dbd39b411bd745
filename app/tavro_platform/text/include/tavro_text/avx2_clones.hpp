#pragma once

// Marks a scan over bytes to be compiled twice, for processors with AVX2 and
// for the rest, the copy to run chosen as the program loads. The fuzzing
// build compiles it once: the chooser runs while the loader relocates the
// program, before the sanitizer it is instrumented for is set up, and
// crashes.
#if defined(__x86_64__) && !defined(TAVRO_FUZZING_BUILD)
#define TAVRO_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TAVRO_AVX2_CLONES
#endif
