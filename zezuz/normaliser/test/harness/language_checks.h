#pragma once
// What a language's test supplies the shared checks (harness/*_tests.cpp):
// its code and object, and the adapter through which its number words meet
// the oracles. Each language defines language_checks() in
// test/lang/<code>/checks.cpp; tn_language_checks(<code>) builds the rest.

#include "harness/language_data.h"
#include "harness/oracle_compare.h"
#include "language.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::harness {

struct LanguageChecks {
    std::string code;
    const Language& (*language)();
    OracleAdapter oracles;
};

const LanguageChecks& language_checks();


inline void expect_no_problems(const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

// What a reader says for the whole written text, as a sentence would read
// it: the first candidate that spans all of it, rendered and verbalised as
// one token; none when no candidate spans it or its text is not one token.
template <typename Verbalize>
std::optional<std::string> whole_reading(const Tagger& tagger, const std::string& written, Verbalize verbalize)
{
    const CodePoints chars = to_code_points(written);
    std::vector<SpanCandidate> proposed;
    tagger.propose(chars, 0, proposed);
    for (SpanCandidate& candidate : proposed) {
        if (candidate.end != chars.size())
            continue;
        tagger.render(chars, 0, candidate);
        const auto items = parse_token_text("tokens { " + candidate.text + " }");
        if (!items || items->size() != 1 || items->front().size() != 1)
            return std::nullopt;
        return verbalize(items->front().front().children);
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::harness
