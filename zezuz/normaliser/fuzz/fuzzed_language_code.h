#pragma once
// The code of the language a fuzzer reads, given to fuzzed_language_code.cpp
// when each language's fuzzer is built.

namespace tavro::normaliser {

extern const char fuzzed_language_code[];

} // namespace tavro::normaliser
