// Host-side work of a decoder step on the model's CPU threads: the step's
// graph runs on all of them, and work left on the calling thread alone
// (inverse transforms, resampling) kept the others waiting.
#pragma once

#include "zac/model.h"

#include <cstdint>

namespace tavro::zezuz {

// Calls work(ith, nth, context) once on each of nth of the model's CPU
// threads (at most `most`, or all of them for GGML_N_TASKS_MAX), as one ggml
// operation under the abort guard; returns when every call has. False when
// ggml stopped. work must not fail.
bool zac_on_threads(const ZacModel& model, int32_t most, void (*work)(int ith, int nth, void* context), void* context);
// The same for two works, the second begun on any thread only when the
// first has ended on every thread.
bool zac_on_threads(const ZacModel& model, int32_t most, void (*first)(int ith, int nth, void* context),
                    void (*second)(int ith, int nth, void* context), void* context);

}  // namespace tavro::zezuz
