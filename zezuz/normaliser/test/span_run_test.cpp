// Long runs of one punctuation character pass through as written, and the
// words and numbers around them read as they do beside a short run. The span
// matcher offers every end of a run at each of its positions; these runs
// check that building the text of the chosen span only leaves every reading
// as it was.

#include "wrapper/normalise.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {
namespace {

std::string with_run(std::string_view pattern, std::string_view run)
{
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t mark = pattern.find('@', at);
        if (mark == std::string_view::npos) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, mark - at));
        out.append(run);
        at = mark + 1;
    }
    return out;
}

std::string repeated(std::string_view unit, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out.append(unit);
    return out;
}

struct RunCase {
    std::string_view code;
    std::string_view text;     // @ stands for the run
    std::string_view expected; // the same run
    std::vector<std::string_view> kinds; // characters repeated into runs
};

TEST(PunctuationRuns, PassThroughAsWrittenBesideWordsAndNumbers)
{
    const std::vector<std::string_view> kinds{"-", ".", "!", "?", "\u2014", ",", "(", ")", "\""};
    const std::vector<RunCase> cases{
        {"en", "He waited @ then left at 5.", "He waited @ then left at five.", kinds},
        {"en", "Mr. Smith@ 2 cats", "Mister Smith@ two cats", {"-", ".", "!", "?", ",", "(", ")", "\""}},
        {"en", "He paid $5 @", "He paid five dollars @", kinds},
        {"fr", "Il attendit @ puis 3 jours.", "Il attendit @ puis trois jours.", kinds},
        {"de", "Er wartete @ dann 3 Tage.", "Er wartete @ dann drei Tage.", kinds},
        {"es", "Esperó @ y luego 3 días.", "Esperó @ y luego tres días.", kinds},
        {"ru", "Он ждал @ потом 3 дня.", "Он ждал @ потом три дня.", kinds},
        // A number that starts inside the run: the run is cut before its sign.
        {"fr", "Il reste @-5 jours.", "Il reste @ moins cinq jours.", kinds},
        {"es", "Quedan @-5 días.", "Quedan @ menos cinco días.", kinds},
    };
    for (const RunCase& c : cases)
        for (std::string_view kind : c.kinds)
            for (std::size_t length : {3u, 40u, 300u}) {
                const std::string run = repeated(kind, length);
                EXPECT_EQ(normalize_guarded(with_run(c.text, run), c.code), with_run(c.expected, run))
                    << c.code << ": " << length << " of " << kind << " in " << c.text;
            }
}

} // namespace
} // namespace tavro::normaliser
