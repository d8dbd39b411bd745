// The Vietnamese number, date, measure, money and address taggers under
// the proposers' contract checker: random UTF-8 through the sentence driver
// on the test-only language that holds them at their places. A broken
// contract aborts with the checker's report.

#include "checked_run_report.h"
#include "harness/contract_checker.h"
#include "test_language.h"
#include "text/utf8.h"

#include <cstddef>
#include <cstdint>

using namespace tavro::normaliser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const harness::CheckedLanguage checked(vi::testing::vi_test_language());
    const std::string decoded = decode_lossy(reinterpret_cast<const char*>(data), size);
    const harness::CheckedRun run = checked.run(decoded);
    if (!run.problems.empty())
        fuzz::abort_with_problems(run.problems);
    return 0;
}
