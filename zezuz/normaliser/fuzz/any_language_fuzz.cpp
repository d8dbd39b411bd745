// One language per input, chosen by its first byte, and the rest of the
// bytes through tn_normalize in that language alone: a forty-third of the
// work an input of the fuzzer of every language, so that fuzzing explores
// instead of waiting on every language in turn.

#include "registry.h"
#include "tavro_normaliser/tn.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tavro::normaliser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NormalizerHandle* const handle = tn_handle_new(nullptr, 0);
    static const auto codes = language_codes();
    if (size == 0 || codes.empty())
        return 0;
    const std::string_view code = codes[data[0] % codes.size()];
    char* result = tn_normalize(handle, reinterpret_cast<const char*>(data + 1), size - 1, code.data(), code.size());
    if (result == nullptr)
        std::abort();
    tn_string_free(result);
    return 0;
}
