// The Telugu readers one by one: the number words and digit strings, the
// exclusion test of serial codes, and every candidate the tagger proposes
// on random sentences read again with the same end, weight and class.
// Whole spans, their classes and weights are in the golden tables
// (readers.tsv, sentences.tsv, tokens.tsv).

#include "lang/te/te_language.h"
#include "lang/te/serial.h"
#include "lang/te/telugu.h"
#include "lang/te/verbalize.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::te {
namespace {

std::string cardinal(std::uint64_t n)
{
    return te_cardinal_words(n);
}

// A row fails if a scale word takes the wrong form for its place. 100 ending a number is వంద, also
// in 1100, but before tens or ones it is నూట. Plural hundreds end in వందలు when last (200, 2300)
// and in వందల when more follows (250, 999).
TEST(TeluguNumberWords, ReadsTheIndianScales)
{
    // Thousand, అరబ్ and ఖరబ్ leave out a multiplier of one, while లక్ష and కోటి say ఒక.
    // 123456789012 splits from the right into 012, then pairs 89, 67, 45, 23, and a leading 1 that
    // is heard only as ఖరబ్.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {100, "వంద"},
        {101, "నూట ఒకటి"},
        {110, "నూట పది"},
        {200, "రెండు వందలు"},
        {250, "రెండు వందల యాభై"},
        {999, "తొమ్మిది వందల తొంభై తొమ్మిది"},
        {1000, "వెయ్యి"},
        {1001, "వెయ్యి ఒకటి"},
        {1100, "వెయ్యి వంద"},
        {2000, "రెండు వేల"},
        {2300, "రెండు వేల మూడు వందలు"},
        {2500, "రెండు వేల ఐదు వందలు"},
        {100000, "ఒక లక్ష"},
        {125000, "ఒక లక్ష ఇరవై ఐదు వేల"},
        {200000, "రెండు లక్షల"},
        {1000000, "పది లక్షల"},
        {10000000, "ఒక కోటి"},
        {20000000, "రెండు కోట్ల"},
        {25000000, "రెండు కోట్ల యాభై లక్షల"},
        {250000000, "ఇరవై ఐదు కోట్ల"},
        {1000000000, "అరబ్"},
        {2000000000, "రెండు అరబ్"},
        {100000000000, "ఖరబ్"},
        {1000000000000, "పది ఖరబ్"},
        {123456789012, "ఖరబ్ ఇరవై మూడు అరబ్ నలభై ఐదు కోట్ల అరవై ఏడు లక్షల ఎనభై తొమ్మిది వేల పన్నెండు"},
    };
    for (const auto& [n, words] : cases)
        EXPECT_EQ(cardinal(n), words) << n;
}

TEST(TeluguNumberWords, ReadsDigitStringsOfEitherScript)
{
    // No value means refused. Digits of both scripts may mix within one string; a leading zero is
    // refused unless the string is "0" alone, and commas are refused here because grouping is read
    // elsewhere. In the eighteen nines the part above ఖరబ్ is 9999999, itself read with lakhs,
    // thousands and hundreds.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"0", "సున్నా"},
        {"౦", "సున్నా"},
        {"1౨3", "నూట ఇరవై మూడు"},
        {"00", std::nullopt},
        {"05", std::nullopt},
        {"0123", std::nullopt},
        {"1,000", std::nullopt},
        {"", std::nullopt},
        {"999999999999999999", "తొంభై తొమ్మిది లక్షల తొంభై తొమ్మిది వేల తొమ్మిది వందల తొంభై తొమ్మిది ఖరబ్ తొంభై "
                               "తొమ్మిది అరబ్ తొంభై తొమ్మిది కోట్ల తొంభై తొమ్మిది లక్షల తొంభై తొమ్మిది వేల తొమ్మిది వందల "
                               "తొంభై తొమ్మిది"},
        {"1000000000000000000", std::nullopt},
    };
    for (const auto& [digits, words] : cases) {
        // The output starts non-empty so that the test sees both promises: words are appended to
        // what is there, and a refused string leaves it untouched.
        std::string out = "x";
        const bool read = te_push_cardinal_from_digits(out, digits);
        EXPECT_EQ(read, words.has_value()) << digits;
        EXPECT_EQ(out, words ? "x" + std::string(*words) : "x") << digits;
    }
    // Digit-by-digit reading keeps leading zeros, and one character that is no digit refuses the
    // whole string.
    EXPECT_EQ(te_digit_words("007"), "సున్నా సున్నా ఏడు");
    EXPECT_EQ(te_digit_words("1a"), std::nullopt);
    // The short form says 5 and 12 as numbers but 1234 digit by digit; a leading zero refuses it,
    // where te_digit_words would read it.
    EXPECT_EQ(te_short_number_words("5"), "ఐదు");
    EXPECT_EQ(te_short_number_words("12"), "పన్నెండు");
    EXPECT_EQ(te_short_number_words("05"), std::nullopt);
    EXPECT_EQ(te_short_number_words("1234"), "ఒకటి రెండు మూడు నాలుగు");
}

TEST(TeluguNumberWords, ReadsOrdinalsWithTheEndingOnTheLastPart)
{
    // The range is 1 to 9999999; zero and one crore have no ordinal. A final one becomes మొదటి
    // when no tens word stands before it (1, 101, 1001), but ఒకటవ after tens (21, 2021). The
    // ending can also change the last word: 200 loses the final vowel of వందలు before వ.
    const std::pair<std::uint64_t, std::optional<std::string_view>> cases[] = {
        {0, std::nullopt},
        {1, "మొదటి"},
        {21, "ఇరవై ఒకటవ"},
        {30, "ముప్పయ్యవ"},
        {100, "వందవ"},
        {101, "నూట మొదటి"},
        {105, "నూట ఐదవ"},
        {200, "రెండు వందలవ"},
        {201, "రెండు వందల మొదటి"},
        {1000, "వెయ్యవ"},
        {1001, "వెయ్యి మొదటి"},
        {2021, "రెండు వేల ఇరవై ఒకటవ"},
        {100000, "ఒక లక్షవ"},
        {300000, "మూడు లక్షలవ"},
        {9999999, "తొంభై తొమ్మిది లక్షల తొంభై తొమ్మిది వేల తొమ్మిది వందల తొంభై తొమ్మిదవ"},
        {10000000, std::nullopt},
    };
    for (const auto& [n, words] : cases)
        EXPECT_EQ(te_ordinal_words(n), words ? std::optional<std::string>(*words) : std::nullopt) << n;
}

TEST(TeluguNumberWords, GivesTheFormBeforeANoun)
{
    // Only the last word changes: వందలు loses its final vowel and ఒకటి becomes ఒక. రెండు ends in
    // the same vowel sign as వందలు yet stays whole, so the rule cannot simply cut that sign.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"రెండు వందలు", "రెండు వందల"}, {"ఒకటి", "ఒక"}, {"ఇరవై ఒకటి", "ఇరవై ఒక"},
        {"వంద", "వంద"},                {"రెండు", "రెండు"}, {"సున్నా ఒకటి", "సున్నా ఒక"},
    };
    for (const auto& [words, attributive] : cases)
        EXPECT_EQ(te_attributive_form(words), attributive) << words;
}

TEST(TeluguDigitStrings, AcceptsWesternAndIndianGroups)
{
    // The last group has three digits and those before it either all three (Western) or two
    // (Indian), with a shorter first group allowed. Text without a comma is refused too, so a
    // value also tells the caller that there were groups. Telugu digits come back as ASCII ones.
    const std::pair<std::string_view, std::optional<std::string_view>> groups[] = {
        {"1,000", "1000"},       {"100,000", "100000"}, {"1,00,000", "100000"}, {"12,34,567", "1234567"},
        {"1,000,000", "1000000"}, {"1,0000", std::nullopt}, {"1,000,", std::nullopt}, {",100", std::nullopt},
        {"1,000,00", std::nullopt}, {"1000", std::nullopt}, {"౧,౦౦,౦౦౦", "100000"}, {"1,,000", std::nullopt},
    };
    for (const auto& [text, stripped] : groups)
        EXPECT_EQ(te_strip_group_commas(text), stripped ? std::optional<std::string>(*stripped) : std::nullopt)
            << text;

    struct Scan {
        std::string_view text;
        std::optional<std::int64_t> extra; // none: refused
        // Left empty where only acceptance and weight are checked, not the words.
        std::string_view words;
    };
    // A leading zero turns the string into a digit run, which costs 500000 more and has no
    // eighteen-digit limit: the long row of zeros is accepted, while nineteen digits starting with
    // 1 are refused. A lone "0" is an ordinary number without extra cost, and a grouped number may
    // not begin with 0.
    const Scan scans[] = {
        {"1,00,000", 0, "ఒక లక్ష"},
        {"100,000", 0, "ఒక లక్ష"},
        {"0,123", std::nullopt, ""},
        {"007", 500000, "సున్నా సున్నా ఏడు"},
        {"0000000000000000000000001", 500000, ""},
        {"0", 0, "సున్నా"},
        {"1234567890123456789", std::nullopt, ""},
        {"123456789012345678", 0, ""},
    };
    for (const Scan& scan : scans) {
        const std::optional<ScannedNumber> scanned = te_scan_number(scan.text);
        // This must stop the test on a mismatch, since the lines below dereference both optionals
        // once the number was scanned.
        ASSERT_EQ(scanned.has_value(), scan.extra.has_value()) << scan.text;
        if (!scanned)
            continue;
        EXPECT_EQ(scanned->extra_weight, *scan.extra) << scan.text;
        if (!scan.words.empty()) {
            EXPECT_EQ(te_scanned_number_words(*scanned), scan.words) << scan.text;
        }
    }
    EXPECT_EQ(te_number_words_with_cost("0,123"), std::nullopt);
    EXPECT_EQ(te_number_cost("05"), digit_by_digit_extra);
}

// True means that another class owns the form, so the serial reader must leave it alone; false
// only says that this test does not hold it back.
TEST(TeluguSerialExclusion, LeavesOtherClassesTheirForms)
{
    // The pairs mark the edges. A size needs plain digits on both sides of x. A plural with ల
    // needs a decade, so 1980ల is excluded but 1995ల, 990ల and 3000ల are not, whereas the Latin s
    // also takes 1995. A dotted date needs a four-digit year. Four dotted groups of up to three
    // digits are excluded, five groups or a four-digit first one are not. A unit may follow one
    // number or one range, without a sign.
    const std::pair<std::string_view, bool> cases[] = {
        {"AB-CD", true},     {"A/B", true},        {"abc", true},         {"A-1", false},
        {"1920x1080", true}, {"x1080", false},     {"1920x", false},      {"19a0x1080", false},
        {"5వ", true},        {"౫వ", true},         {"A5వ", false},        {"2024క్రీ.శ.", true},
        {"500BC", true},     {"1500CE", true},     {"క్రీ.పూ", false},    {"1990s", true},
        {"1980ల", true},     {"2000లలో", true},   {"1995ల", false},      {"3000ల", false},
        {"990ల", false},     {"1995s", true},      {"₹500", true},        {"Rs500", true},
        {"Rs.5", true},      {"500INR", true},     {"$5", true},          {"₹5.50", false},
        {"USD", true},       {"12.05.2024", true}, {"౧.౫.౨౦౨౪", true},   {"1.5.24", false},
        {"1.22.333.4", true}, {"1.2.3.4.5", false}, {"1234.1.1.1", false}, {"5kg", true},
        {"10km/h", true},    {"5-10km", true},     {"5–10km", true},      {"12B", true},
        {"5-10-15km", false}, {"-5kg", false},
    };
    for (const auto& [text, excluded] : cases)
        EXPECT_EQ(te_serial_excluded(text), excluded) << text;
}

TEST(TeluguVerbalizer, DropsTheLastVowelSignBeforeTheLocative)
{
    // The locative ending begins with its own vowel sign, so the one on the last letter has to go
    // first: ఐదు loses its final sign and gains ింటిలో.
    EXPECT_EQ(te_denominator_locative("ఐదు"), "ఐదింటిలో");
    EXPECT_EQ(te_denominator_locative("పది"), "పదింటిలో");
    // వంద ends in a bare consonant with no sign to drop, so it takes plain లో instead.
    EXPECT_EQ(te_denominator_locative("వంద"), "వందలో");
    EXPECT_EQ(te_denominator_locative("నాలుగు"), "నాలుగింటిలో");
}

// The texts a class reader writes for one whole span, in the order it
// reports them.
std::vector<std::string> readings(ClassTagger tagger, std::string_view span)
{
    std::vector<SpanCandidate> proposed;
    // The first run only collects candidates; their text is produced afterwards by running the
    // tagger again.
    ReadingSink collect = ReadingSink::collect(proposed);
    tagger(span, 9, collect);
    std::vector<std::string> texts;
    for (const SpanCandidate& candidate : proposed)
        texts.push_back(std::to_string(candidate.weight) + " " +
                        render_by_rerun(candidate.end, candidate.weight, candidate.rank,
                                        [&](ReadingSink& sink) { tagger(span, 9, sink); }));
    return texts;
}

// Spans the proposer never offers the money reader (a sign first) are still
// read by it, as the approximate reader asks for them.
TEST(TeluguMoney, ReadsASignBeforeTheCurrencyButNoSignedRange)
{
    // Fields keep the written order: the currency comes before the number here and after it in
    // "10-20 ₹". A range is held in a single integer_part.
    EXPECT_EQ(readings(te_money_tagger, "-$5"),
              std::vector<std::string>{"1080000 money { negative: \"true\" currency_maj: \"డాలర్లు\" integer_part: \"ఐదు\" }"});
    EXPECT_TRUE(readings(te_money_tagger, "-₹10-20").empty());
    EXPECT_TRUE(readings(te_money_tagger, "$5m").empty());
    EXPECT_EQ(readings(te_money_tagger, "10-20 ₹"),
              std::vector<std::string>{"1078000 money { integer_part: \"పది నుండి ఇరవై\" currency_maj: \"రూపాయలు\" }"});
}

// The table files cannot show trailing spaces: a number part keeps all but
// its last one, and a lone space stays.
TEST(TeluguVerbalizer, DropsOneTrailingSpaceOfATelephoneNumber)
{
    // The token is built by hand, so the spaces reach the verbaliser exactly as written here.
    const auto spoken = [](std::string_view number) {
        return te_verbalize_telephone({TokenField{"number_part", TokenField::Kind::text, std::string(number), {}}});
    };
    EXPECT_EQ(spoken("ఒకటి  "), "ఒకటి ");
    EXPECT_EQ(spoken(" "), " ");
    EXPECT_EQ(spoken("ఒకటి రెండు "), "ఒకటి రెండు");
}

// Every candidate proposed anywhere in a sentence is read again by render
// with its end, weight and class (render_by_rerun faults otherwise), and
// proposing leaves the thread's reading mode as it found it.
TEST(TeluguTagger, RendersEveryProposedCandidateOnRandomSentences)
{
    // Besides forms of many classes, the list holds bare signs, a point and single and double
    // spaces, which break up or join the forms around them.
    const std::string_view pieces[] = {
        "5", "10:30", "₹10-20", "~5 km", "± 0.5", "21వ", "1,00,000", "2½", "3/4", "15/08/1947", "ఆగస్టు",
        "1990లలో", "+91 98765 43210", "పిన్ కోడ్", "500001", "x^2", "10^6", "v1.2", "AB12", "U.S.A.", "డా.",
        "§12", "©2024", "అధ్యాయం", "V", "IIవ", "www.example.com", "a@b.in", "H₂O", "5 pm", "IST", "$1.05",
        "5 లక్షలు", "-1200", "007", "ఎ.ఐ", "మరియు", "-", ".", " ", "  ", "km/h", "60", "kg", "12.5",
    };
    // With a fixed seed, and the remainder taken directly instead of through a library
    // distribution, the sentences are the same on each run and a failure can be repeated.
    std::mt19937 random(20261218);
    const Tagger& tagger = te_tagger();
    for (int sentence = 0; sentence < 300; ++sentence) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % std::size(pieces)];
            // About one piece in three is glued to the next, giving spans that cross pieces, such
            // as a number run into a unit.
            if (random() % 3 != 0)
                text += ' ';
        }
        const CodePoints chars = to_code_points(text);
        // Positions count code points, not bytes, and each one is tried, including those in the
        // middle of a form.
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> proposed;
            tagger.propose(chars, pos, proposed);
            // Checked after each proposal, since a mode left switched on would carry over into the
            // render calls below on this thread.
            EXPECT_FALSE(proposing());
            // Taken by reference to non-const because render fills in the candidate's text, which
            // proposing has left empty.
            for (SpanCandidate& candidate : proposed) {
                SCOPED_TRACE(text + " @" + std::to_string(pos) + " class " + std::to_string(candidate.rank));
                EXPECT_TRUE(candidate.text.empty());
                ASSERT_NO_THROW(tagger.render(chars, pos, candidate));
                EXPECT_FALSE(candidate.text.empty());
                // The text is only the inside of a token, so it is wrapped before the parser can
                // judge it.
                EXPECT_TRUE(parse_token_text("tokens { " + candidate.text + " }").has_value()) << candidate.text;
            }
        }
    }
}

TEST(TeluguTagger, ReadsNothingAgainForAClassWithoutAReader)
{
    const CodePoints chars = to_code_points("5");
    // The end and weight are plausible for "5"; it is class 17, which has no reader, that must
    // make render throw.
    SpanCandidate candidate{{}, 1, 1100000, 17};
    EXPECT_THROW(te_tagger().render(chars, 0, candidate), std::logic_error);
    // The mode has to be restored on the way out of an exception too.
    EXPECT_FALSE(proposing());
}

} // namespace
} // namespace tavro::normaliser::te
