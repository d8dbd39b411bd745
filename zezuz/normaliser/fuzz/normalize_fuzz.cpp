// Random bytes through tn_normalize for every language code, and through the
// whole pipeline of the toy language, which has taggers to exercise the
// lattice, token text, permutation and finishing.

#include "registry.h"
#include "support/toy_language.h"
#include "tavro_normaliser/tn.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tavro::normaliser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NormalizerHandle* handle = tn_handle_new("b\nbr", 4);
    static const testing::ToyLanguage toys[] = {testing::ToyLanguage("en", 0), testing::ToyLanguage("nl", 2),
                                                testing::ToyLanguage("hu", 4), testing::ToyLanguage("zh", 10),
                                                testing::ToyLanguage("ru", 3, 1100000)};
    const char* text = reinterpret_cast<const char*>(data);
    for (std::string_view code : language_codes()) {
        char* result = tn_normalize(handle, text, size, code.data(), code.size());
        if (result == nullptr)
            std::abort();
        tn_string_free(result);
    }
    const std::string decoded = decode_lossy(text, size);
    for (const auto& toy : toys)
        (void)normalize_guarded(toy, decoded);
    (void)parse_token_text(decoded);
    return 0;
}
