// The languages' fuzzer: random UTF-8 through tn_normalize and through the
// sentence driver under the proposers' contract checker, and the same bytes
// read as token text through the language's token verbaliser, in the
// language that the option -language=<code> names. A broken contract aborts
// with the checker's report.

#include "checked_run_report.h"
#include "harness/contract_checker.h"
#include "registry.h"
#include "tag/token_text.h"
#include "tavro_normaliser/tn.h"
#include "text/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace tavro::normaliser;

namespace {

std::string fuzzed_code;

const Language& fuzzed_language()
{
    const Language* language = language_for_code(fuzzed_code);
    if (language == nullptr) {
        std::fprintf(stderr, "\"%s\" is not a language code: give one with -language=<code>\n", fuzzed_code.c_str());
        std::abort();
    }
    return *language;
}

} // namespace

// Reads -language=<code> from the options. It stays among them (libFuzzer
// warns of it and goes on), so that the processes -jobs and -fork start with
// the same options fuzz the same language.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    constexpr std::string_view option = "-language=";
    for (int i = 0; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        if (arg.substr(0, option.size()) == option)
            fuzzed_code = arg.substr(option.size());
    }
    fuzzed_language();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NormalizerHandle* const handle = tn_handle_new(nullptr, 0);
    static const Language& language = fuzzed_language();
    static const harness::CheckedLanguage checked(language);
    const std::string_view code = fuzzed_code;
    const char* text = reinterpret_cast<const char*>(data);

    char* result = tn_normalize(handle, text, size, code.data(), code.size());
    if (result == nullptr)
        std::abort();
    tn_string_free(result);

    const std::string decoded = decode_lossy(text, size);
    const harness::CheckedRun run = checked.run(decoded);
    if (!run.problems.empty())
        fuzz::abort_with_problems(run.problems);
    if (const auto items = parse_token_text(decoded))
        for (const FieldList& item : *items)
            if (item.size() == 1 && item[0].kind == TokenField::Kind::nested)
                (void)language.verbalize_token(item[0].children);
    return 0;
}
