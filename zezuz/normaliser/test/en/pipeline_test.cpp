#include "generated_corpus.h"
#include "lang/en/english.h"
#include "lang/en/tagging_state.h"
#include "tavro_normaliser/tn.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace tavro::normaliser::en {
namespace {

std::string normalise(const std::string& text)
{
    static NormalizerHandle* const handle = tn_handle_new(nullptr, 0);
    char* out = tn_normalize(handle, text.data(), text.size(), "en", 2);
    std::string result(out);
    tn_string_free(out);
    return result;
}

TEST(EnglishPipeline, ReadsNumbersInSentences)
{
    struct Case {
        std::string in;
        std::string out;
    };
    for (const Case& c : {Case{"I have 123 apples.", "I have one hundred and twenty three apples."},
                          Case{"Call 12345 now", "Call one two three four five now"},
                          Case{"It was -5 outside", "It was minus five outside"},
                          Case{"In 2005 we left", "In two thousand five we left"},
                          Case{"1,000,000 people", "one million people"},
                          Case{"Agent 007", "Agent zero zero seven"},
                          Case{"no numbers here", "no numbers here"}})
        EXPECT_EQ(normalise(c.in), c.out) << c.in;
}

// Sentences that read as a whole: times, dates, decimals, fractions,
// ordinals, ranges, measures and money in running text, and the edges
// where a reading must not be taken (24:00, $5 - $10). 1/2/3, 11st and
// 21stcentury have no date or ordinal reading; the serial reader speaks
// their numbers, and "est." is a whitelist abbreviation, not a time zone.
TEST(EnglishPipeline, SpeaksDatesTimesAmountsAndQuantities)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"The train leaves at 3:30 pm today.", "The train leaves at three thirty PM today."},
        {"We met at 10:05 and left at 12:00:15.", "We met at ten o five and left at twelve hours zero minutes and fifteen seconds."},
        {"Breakfast is at 9.15 am, dinner at 7pm est.", "Breakfast is at nine fifteen AM, dinner at seven PM estimated"},
        {"The shop shuts at 24:00.", "The shop shuts at twenty four:zero zero."},
        {"It was signed on 5/7/2024 in Paris.", "It was signed on may seventh twenty twenty four in Paris."},
        {"Signed 05/07/2024 too.", "Signed may seventh twenty twenty four too."},
        {"Her birthday is 25/12/2024 this year.", "Her birthday is the twenty fifth of december twenty twenty four this year."},
        {"The release is 2024-05-07.", "The release is may seventh twenty twenty four."},
        {"We married on May 5th, 2024 at noon.", "We married on may fifth, twenty twenty four at noon."},
        {"Sent May 5,2024 by post.", "Sent may fifth,twenty twenty four by post."},
        {"He came on the 5th May with gifts.", "He came on the fifth of may with gifts."},
        {"Due Sept. 5 at the latest.", "Due september fifth at the latest."},
        {"Revenue rose in 1Q24 again.", "Revenue rose in the first quarter of twenty four again."},
        {"Rome was founded in 753 B.C. they say.", "Rome was founded in seven fifty three BC they say."},
        {"The battle of 1066 A.D. was fought.", "The battle of ten sixty six AD was fought."},
        {"Music of the '90s was loud.", "Music of the nineties was loud."},
        {"Built in 1905 by hand.", "Built in nineteen oh five by hand."},
        {"They raised 1.5 million last year.", "They raised one point five million last year."},
        {"They raised 1.5million last year.", "They raised one point five million last year."},
        {"Only .5 of it was left.", "Only point five of it was left."},
        {"It fell to -1.5 overnight.", "It fell to minus one point five overnight."},
        {"About 5 thousand came.", "About five thousand came."},
        {"Add 3/4 of a cup.", "Add three quarters of a cup."},
        {"Take 1 / 2 of it.", "Take one half of it."},
        {"Only 1/4th remains.", "Only one quarter remains."},
        {"Add ½ a spoon.", "Add one half a spoon."},
        {"Walk 3 1/2 miles.", "Walk three and a half miles."},
        {"Eat 3½ pies.", "Eat three and a half pies."},
        {"See page 1/2/3 now.", "See page one/two/three now."},
        {"She came 21st in the race.", "She came twenty first in the race."},
        {"He came 11st in the race.", "He came eleven st in the race."},
        {"He was 0th on the list.", "He was zeroth on the list."},
        {"My 2ⁿᵈ try.", "My second try."},
        {"The 21stcentury is here.", "The twenty one stcentury is here."},
        {"From 1990-1995 we lived there.", "From nineteen ninety to nineteen ninety five we lived there."},
        {"From 1990-95 we lived there.", "From nineteen ninety to ninety five we lived there."},
        {"Compute 1+2+3 now.", "Compute one plus two plus three now."},
        {"It took ~10 minutes.", "It took approximately ten minutes."},
        {"Back in the mid-90s we met.", "Back in the mid nineties we met."},
        {"It weighs 5 kg today.", "It weighs five kilograms today."},
        {"It weighs 1 kg today.", "It weighs one kilogram today."},
        {"It was -5 kg off.", "It was minus five kilograms off."},
        {"It weighs 5 Kg today.", "It weighs five kilograms today."},
        {"Carry 5-10 kg each.", "Carry five to ten kilograms each."},
        {"Tune to 101.1 FM now.", "Tune to one hundred and one point one FM now."},
        {"A 2.5-fold rise.", "A two point five fold rise."},
        {"It is 20 °C outside.", "It is twenty degrees Celsius outside."},
        {"It cost $1 only.", "It cost one dollar only."},
        {"It cost $1,000 in all.", "It cost one thousand dollars in all."},
        {"It cost $5.25 in all.", "It cost five dollars twenty five cents in all."},
        {"It cost $1.01 in all.", "It cost one dollar one cent in all."},
        {"It cost £0.50 in all.", "It cost fifty pence in all."},
        {"It cost $.255 a unit.", "It cost point two five five dollars a unit."},
        {"They raised $2.5bn last year.", "They raised two point five billion dollars last year."},
        {"They raised $5 million last year.", "They raised five million dollars last year."},
        {"I earn $15/hr now.", "I earn fifteen dollars per hour now."},
        {"Rent is $15/sq ft here.", "Rent is fifteen dollars per square foot here."},
        {"It cost US$3 there.", "It cost three us dollars there."},
        {"Tickets cost $5-$10 each.", "Tickets cost five dollars to ten dollars each."},
        {"Tickets cost $5 - $10 each.", "Tickets cost five dollars - ten dollars each."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalise(c.in), c.out) << c.in;
}

// Sentences that read as a whole with fixed spoken forms, telephone numbers,
// codes, street addresses, equations and electronic addresses, and the edges
// where those readers must stay out.
TEST(EnglishPipeline, SpeaksNamesNumbersCodesAndAddresses)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Salt & pepper.", "Salt and pepper."},
        {"We flew to St. Louis today.", "We flew to Saint Louis today."},
        {"We flew to St Louis today.", "We flew to Saint Louis today."},
        {"The U.S.A. is big.", "The USA is big."},
        {"The U.S. is big.", "The U.S. is big."},
        {"She lives in Portland, OR now.", "She lives in Portland, Oregon now."},
        {"Now in Portland, or so.", "Now in Portland, or so."},
        {"We climbed Mt. Everest.", "We climbed Mount Everest."},
        {"She has a Ph.D. in it.", "She has a PHD in it."},
        {"Cats vs dogs.", "Cats versus dogs."},
        {"Cats vs. dogs.", "Cats versus dogs."},
        {"I write C# daily.", "I write c sharp daily."},
        {"The κ value.", "The kappa value."},
        {"IP is 10.0.0.1 here.", "IP is one zero dot zero dot zero dot one here."},
        {"SSN is 123-45-6789 here.", "SSN is one two three, four five, six seven eight nine here."},
        {"Call (212) 555-1234 now.", "Call two one two, five five five, one two three four now."},
        {"Call +1 212-555-1234 now.", "Call plus one, two one two, five five five, one two three four now."},
        {"Call 800-555-0199 now.", "Call eight hundred, five five five, zero one nine nine now."},
        {"Dial 5550199 now.", "Dial five five five zero one nine nine now."},
        {"The B-52 flew.", "The B-fifty two flew."},
        {"Take the A1 north.", "Take the A one north."},
        {"Use x^2 here.", "Use x squared here."},
        {"Send it to 123 Main St today.", "Send it to one twenty three Main Street today."},
        {"Send it to 1205 N. Main St today.", "Send it to twelve zero five North Main Street today."},
        {"Send it to 5 5th Ave today.", "Send it to five fifth Avenue today."},
        {"Send it to 123 Main St, CA 94105 today.",
         "Send it to one twenty three Main Street, California nine four one zero five today."},
        {"We know 2 + 3 = 5 well.", "We know two plus three equals five well."},
        {"We know x = 1 + 2 well.", "We know x equals one plus two well."},
        {"Mail john.smith@ruvido.com today.", "Mail john dot smith at RUVIDO dot com today."},
        {"See https://www.ruvido.com now.", "See HTTPS colon slash slash WWW dot RUVIDO dot com now."},
        {"Pay with card ending in 1234 now.", "Pay with card ending in one two three four now."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalise(c.in), c.out) << c.in;
}

// Deterministic sentences of words, numbers and punctuation.
std::vector<std::string> sentences(std::size_t count)
{
    static const std::vector<std::string> pieces{
        "the",  "apples", "12",  "-5",   "2005", "1,234", "1,23", "007", "(7)",    "50%", "a-b",
        "don't", "[sic]", "x12", "$5",   ",",    ".",     "\"",   "?",   "12345", "3/4", "[HH AH0]"};
    std::mt19937 random(37);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::string s;
        const std::size_t words = 1 + random() % 9;
        for (std::size_t w = 0; w < words; ++w) {
            if (!s.empty() && random() % 4 != 0)
                s.push_back(' ');
            s += pieces[random() % pieces.size()];
        }
        out.push_back(s);
    }
    return out;
}

const EnglishTaggerGroup& group()
{
    return static_cast<const EnglishLanguage&>(en_language()).group();
}

// Every member's spans at a position, proposed in text mode and filtered as
// the group filters them.
std::vector<SpanCandidate> text_mode_spans(std::span<const char32_t> chars, std::size_t pos)
{
    std::vector<SpanCandidate> all;
    bool digit_ahead = false;
    for (std::size_t i = pos; i < chars.size() && chars[i] != ' '; ++i)
        digit_ahead = digit_ahead || (chars[i] >= '0' && chars[i] <= '9');
    const TaggingModeScope text_mode(false, std::nullopt, 0);
    for (std::size_t index = 0; index < group_size; ++index) {
        if (group().member(index).needs_digit && !digit_ahead)
            continue;
        std::vector<SpanCandidate> own;
        group().member(index).tagger->propose(chars, pos, own);
        for (SpanCandidate& c : own) {
            if (c.end != chars.size() && !en_is_boundary(chars, c.end))
                continue;
            c.rank += static_cast<std::int32_t>(index) * rank_per_member;
            if (c.text.empty())
                group().member(index).tagger->render(chars, pos, c);
            all.push_back(std::move(c));
        }
    }
    return all;
}

TEST(EnglishPipeline, ProposeModeAndTextModeAgree)
{
    std::vector<std::string> all = sentences(1000);
    for (std::string& s : test::generated_corpus(300, 7))
        all.push_back(std::move(s));
    for (const std::string& sentence : all) {
        const CodePoints chars = to_code_points(sentence);
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> proposed;
            group().propose(chars, pos, proposed);
            if (pos > 0 && !en_is_boundary(chars, pos - 1)) {
                EXPECT_TRUE(proposed.empty());
                continue;
            }
            const std::vector<SpanCandidate> built = text_mode_spans(chars, pos);
            std::size_t matched = 0;
            for (SpanCandidate& p : proposed) {
                EXPECT_TRUE(p.text.empty()) << sentence;
                group().render(chars, pos, p);
                bool found = false;
                for (const SpanCandidate& b : built)
                    found = found || (b.end == p.end && b.weight == p.weight && b.rank == p.rank && b.text == p.text);
                EXPECT_TRUE(found) << sentence << " at " << pos << " end " << p.end << ": " << p.text;
                matched += found ? 1 : 0;
            }
            EXPECT_EQ(matched, built.size()) << sentence << " at " << pos;
        }
    }
}

TEST(EnglishPipeline, EightThreadsGiveWhatOneThreadGives)
{
    const std::vector<std::string> texts = sentences(400);
    std::vector<std::string> expected;
    for (const std::string& t : texts)
        expected.push_back(normalise(t + " 1"));
    std::vector<std::vector<std::string>> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            // Each thread its own order and its own handle, so the result
            // cache of one does not answer for another.
            NormalizerHandle* handle = tn_handle_new(nullptr, 0);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::string text = texts[(i + t * 50) % texts.size()] + " 1";
                char* out = tn_normalize(handle, text.data(), text.size(), "en", 2);
                results[t].emplace_back(out);
                tn_string_free(out);
            }
            tn_handle_free(handle);
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < results.size(); ++t)
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(results[t][i], expected[(i + t * 50) % texts.size()]) << "thread " << t;
}

} // namespace
} // namespace tavro::normaliser::en
