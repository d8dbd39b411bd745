// Compiled once per language fuzzer with TN_FUZZ_CODE set to its code, so
// that the fuzzer's own source compiles once for all languages.

#include "fuzzed_language_code.h"

namespace tavro::normaliser {

const char fuzzed_language_code[] = TN_FUZZ_CODE;

} // namespace tavro::normaliser
