// The Greek readers one by one, in words mode as the classifier renders a
// chosen span and in proposing mode as it explores, the punctuation set,
// and the bound on spans that cross spaces. Whole spans, their kinds and
// weights are in the golden tables (readers.tsv, sentences.tsv).

#include "lang/el/classifier.h"
#include "lang/el/lexicon.h"
#include "lang/el/measure.h"
#include "lang/el/money.h"
#include "lang/el/el_language.h"
#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "lang/el/tables.h"
#include "lang/el/time.h"
#include "lang/common/verbalizers.h"
#include "make_language.h"
#include "wrapper/normalise.h"

#include "support/reader_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tavro::normaliser::el {
namespace {

using testing::expect_cases;
using testing::Reader;

// A reader in words mode, as the classifier renders a chosen span.
Reader spoken(Words (*read)(std::string_view))
{
    // The scope opens inside the lambda, so words mode is on for one read at a time. A scope
    // opened in spoken() itself would end when spoken() returns, before a case is read, and the
    // readers would answer with the empty text of proposing mode.
    return [read](std::string_view text) {
        // The scope needs a name: an unnamed temporary would end with this statement, before read
        // runs.
        const ElWordsScope words_mode;
        return read(text);
    };
}

TEST(GreekNumberWords, CardinalsTakeFeminineThousandsAndRefuseSignsAndLeadingZeros)
{
    // The count before χιλιάδες is feminine: 101000 is 101 thousands and an empty last group,
    // hence "εκατόν μία χιλιάδες", while the final one of 1001 stays neuter, "ένα". A thousand
    // alone is "χίλια" with no count before it, and 100 gains its ν once something follows, as in
    // 110. The refused sixteen-digit number is one digit past the longest that is read.
    expect_cases(spoken(el_number_words), {
                                              {"0", "μηδέν"},
                                              {"1000", "χίλια"},
                                              {"1001", "χίλια ένα"},
                                              {"3000", "τρεις χιλιάδες"},
                                              {"4000", "τέσσερις χιλιάδες"},
                                              {"13000", "δεκατρείς χιλιάδες"},
                                              {"100000", "εκατό χιλιάδες"},
                                              {"101000", "εκατόν μία χιλιάδες"},
                                              {"1000000", "ένα εκατομμύριο"},
                                              {"100", "εκατό"},
                                              {"110", "εκατόν δέκα"},
                                              {"200", "διακόσια"},
                                              {"00", std::nullopt},
                                              {"01", std::nullopt},
                                              {"+5", std::nullopt},
                                              {"-5", std::nullopt},
                                              {"1000000000000000", std::nullopt},
                                              {"", std::nullopt},
                                          });
}

// No scope is open here, so the readers are in proposing mode. An accepted span comes back as an
// optional holding the empty text and a refused one as nullopt, so callers have to ask whether
// there is a value, not whether the text is empty.
TEST(GreekNumberWords, ProposingAcceptsWithTheEmptyTextAndRefusesAlike)
{
    EXPECT_EQ(el_number_words("2023"), std::optional<std::string>(""));
    EXPECT_EQ(el_number_words("01"), std::nullopt);
    EXPECT_EQ(el_recognize_money("5,50 €"), std::optional<std::string>(""));
    EXPECT_EQ(el_recognize_cardinal("5-10"), std::optional<std::string>(""));
    // The far side of a range is judged even though no words are built. Accepting "5-x" here would
    // propose a span that words mode then has nothing to say for.
    EXPECT_EQ(el_recognize_cardinal("5-x"), std::nullopt);
}

TEST(GreekNumberWords, TheWordsModeIsRestoredAfterAScope)
{
    // The check has a meaning only from a known start: a mode left on by an earlier test would
    // show here.
    EXPECT_FALSE(el_words_mode());
    {
        const ElWordsScope outer;
        {
            const ElWordsScope inner;
            EXPECT_TRUE(el_words_mode());
        }
        // The end of the inner scope has to bring back the mode it found, not switch it off;
        // otherwise a helper opening its own scope would silence the rest of its caller's reading.
        EXPECT_TRUE(el_words_mode());
    }
    EXPECT_FALSE(el_words_mode());
}

TEST(GreekNumberWords, DaysDigitsGendersAndOrdinals)
{
    // The first of the month is the feminine ordinal and the other days here are cardinals. Unlike
    // el_number_words, this reader takes a leading zero, so "01" and "1" agree, but the value must
    // lie within 1 to 31 and a third digit is refused.
    expect_cases(spoken(el_day_words), {
                                           {"1", "πρώτη"},
                                           {"01", "πρώτη"},
                                           {"05", "πέντε"},
                                           {"10", "δέκα"},
                                           {"31", "τριάντα ένα"},
                                           {"32", std::nullopt},
                                           {"0", std::nullopt},
                                           {"00", std::nullopt},
                                           {"123", std::nullopt},
                                       });
    // Each digit is spoken by itself, leading zeros included. Empty input is accepted with empty
    // words, so an empty result from this reader is no refusal; one character that is no digit
    // refuses the whole text.
    expect_cases(spoken(el_digit_words), {{"007", "μηδέν μηδέν επτά"}, {"", ""}, {"0a", std::nullopt}});
    // This function rewrites finished neuter words, not digits, and is called here before any
    // scope opens. Only the final one turns feminine: the "ένα" that counts εκατομμύριο has to
    // keep the gender of that noun.
    EXPECT_EQ(el_gendered_number_words("ένα εκατομμύριο ένα", false), "ένα εκατομμύριο μία");
    EXPECT_EQ(el_gendered_number_words("δύο χιλιάδες είκοσι ένα", false), "δύο χιλιάδες είκοσι μία");
    // With true the words turn masculine, and the change reaches back past the last word: the
    // hundreds, and χίλια in the next case, agree as well as the unit.
    EXPECT_EQ(el_gendered_number_words("τριακόσια τρία", true), "τριακόσιοι τρεις");
    EXPECT_EQ(el_gendered_number_words("χίλια τέσσερα", true), "χίλιοι τέσσερις");
    // Words mode stays on from here to the end of the test, since the checks below compare ordinal
    // words and not just acceptance.
    const ElWordsScope words_mode;
    // Whether a thousand is read depends on the ending: "ες" is refused here, while "ο" gives
    // "χιλιοστό" in the last check.
    EXPECT_EQ(el_ordinal_words(1000, "ες"), std::nullopt);
    EXPECT_EQ(el_ordinal_words(101, "ος"), std::nullopt);
    // The ending must be written as the number takes it: πρώτος is stressed on its stem, so an
    // accented "ός" does not fit 1.
    EXPECT_EQ(el_ordinal_words(1, "ός"), std::nullopt);
    // The written ending picks case and gender and carries no accent, yet the word may be stressed
    // there: 20 with "ων" becomes "εικοστών".
    EXPECT_EQ(el_ordinal_words(20, "ων"), std::optional<std::string>("εικοστών"));
    EXPECT_EQ(el_ordinal_words(100, "η"), std::optional<std::string>("εκατοστή"));
    // Both parts of a compound ordinal take the ending: 15 splits into ten and five, giving
    // "δέκατη πέμπτη", just as 32 gives "τριακοστή δεύτερη".
    EXPECT_EQ(el_ordinal_words(15, "η"), std::optional<std::string>("δέκατη πέμπτη"));
    EXPECT_EQ(el_ordinal_words(32, "η"), std::optional<std::string>("τριακοστή δεύτερη"));
    EXPECT_EQ(el_ordinal_words(1000, "ο"), std::optional<std::string>("χιλιοστό"));
}

TEST(GreekReaders, CardinalRangesListsAndSigns)
{
    // Unsigned "00" is read digit by digit here, although el_number_words refuses it; a sign
    // before leading zeros, as in "-007", is refused. Signs may stack and are spoken in order, so
    // "~-5" is "περίπου" and then "μείον", but a sign without a number is nothing. Lists by space
    // or comma get commas between their words, and an empty item, as in "1,,2", refuses the list.
    expect_cases(spoken(el_recognize_cardinal), {
                                                    {"00", "μηδέν μηδέν"},
                                                    {"~-5", "περίπου μείον πέντε"},
                                                    {"±-5", "συν πλην μείον πέντε"},
                                                    {"1 2 3", "ένα, δύο, τρία"},
                                                    {"1,2", "ένα, δύο"},
                                                    {"~", std::nullopt},
                                                    {"-", std::nullopt},
                                                    {"-007", std::nullopt},
                                                    {"5--10", std::nullopt},
                                                    {"1,,2", std::nullopt},
                                                    {"", std::nullopt},
                                                });
}

TEST(GreekReaders, ClockTimesRefuseWhatIsNoTime)
{
    // Minutes need two digits and stay below sixty: "9:05" is read with its zero dropped, "9:5"
    // and "9:60" are not. A zone glued to the time and a range whose first time has seconds are
    // refused whole, not read in part.
    expect_cases(spoken(el_recognize_time), {
                                                {"9:05", "εννέα και πέντε"},
                                                {"24:00", std::nullopt},
                                                {"9:5", std::nullopt},
                                                {"9:60", std::nullopt},
                                                {"123:00", std::nullopt},
                                                {"10:00:15-11:00", std::nullopt},
                                                {"14:00UTC", std::nullopt},
                                                {"1:2:3:4", std::nullopt},
                                            });
}

TEST(GreekReaders, DecimalsAndScales)
{
    // A space or a point may part the thousands, but the groups must be right: "12 500" is 12500,
    // while the four digits in "12 3456" and the single ones in "1.5.3" break the grouping. In the
    // fifteen-digit case the hundreds before χιλιάδες are feminine, "εννιακόσιες", and the other
    // groups stay neuter.
    expect_cases(spoken(el_decimal_words), {
                                               {"-5", std::nullopt},
                                               {"1.5.3", std::nullopt},
                                               {"12 3456", std::nullopt},
                                               {"12 500", "δώδεκα χιλιάδες πεντακόσια"},
                                               {"1k", "ένα χιλιάδες"},
                                               {"k", std::nullopt},
                                               {"999.999.999.999.999", "εννιακόσια ενενήντα εννέα τρισεκατομμύρια "
                                                                       "εννιακόσια ενενήντα εννέα δισεκατομμύρια "
                                                                       "εννιακόσια ενενήντα εννέα εκατομμύρια "
                                                                       "εννιακόσιες ενενήντα εννέα χιλιάδες "
                                                                       "εννιακόσια ενενήντα εννέα"},
                                           });
    // A decimal separator needs digits on both sides.
    expect_cases(spoken(el_plain_decimal_words), {{",5", std::nullopt}, {"5,", std::nullopt}});
}

// One digit after the separator is tens of cents in both money readers.
TEST(GreekReaders, MoneyReadsOneCentDigitAsTens)
{
    // "5,5" has 5 × 10 = 50 cents, whereas the zero in "5,05" keeps it at five. An amount with a
    // scale letter is not split into euros and cents: "2,5M $" speaks its decimal with "κόμμα",
    // then the scale, then the plural currency. The adjective agrees along with the noun, as 1 and
    // 3 CHF show.
    expect_cases(spoken(el_recognize_money), {
                                                 {"5,5 €", "πέντε ευρώ και πενήντα λεπτά"},
                                                 {"$1.5", "ένα δολάριο και πενήντα σεντ"},
                                                 {"5,05 €", "πέντε ευρώ και πέντε λεπτά"},
                                                 {"7,09 €", "επτά ευρώ και εννέα λεπτά"},
                                                 {"00,00 €", std::nullopt},
                                                 {"5,50 £", std::nullopt},
                                                 {"05¢", std::nullopt},
                                                 {"2,5M $", "δύο κόμμα πέντε εκατομμύρια δολάρια"},
                                                 {"3 CHF", "τρία ελβετικά φράγκα"},
                                                 {"1 CHF", "ένα ελβετικό φράγκο"},
                                             });
    // This reader speaks the zero euros aloud, and a single cent takes the singular "λεπτό". The
    // refused amounts are part of its contract too, so loosening it shows up here.
    expect_cases(spoken(el_recognize_money_alt), {
                                                     {"0,5 €", "μηδέν ευρώ και πενήντα λεπτά"},
                                                     {"-0,01 €", "μείον μηδέν ευρώ και ένα λεπτό"},
                                                     {"0,05 €", std::nullopt},
                                                     {"0,0 €", std::nullopt},
                                                 });
}

TEST(GreekReaders, MeasuresAgreeWithTheUnit)
{
    // The number takes the unit's gender: feminine "τρεις ώρες", masculine "τριακόσιοι τόνοι",
    // where even the hundreds change. One also selects the singular unit. U+2126 and U+00B5 are
    // written as escapes because they look like the Greek letters Ω and μ but are different code
    // points, and a unit table lacking them would miss such text.
    expect_cases(spoken(el_recognize_measure), {
                                                   {"3 ώρες", std::nullopt},
                                                   {"3 ωρ.", "τρεις ώρες"},
                                                   {"2 in", "δύο ίντσες"},
                                                   {"1 in", "μία ίντσα"},
                                                   {"1 °", "ένας βαθμός"},
                                                   {"300 t", "τριακόσιοι τόνοι"},
                                                   {"5 Ω", "πέντε ωμ"},
                                                   {"5 \u2126", "πέντε ωμ"},
                                                   {"5 \u00B5m", "πέντε μικρόμετρα"},
                                                   {"-5-10 °C", std::nullopt},
                                                   {"5 k", std::nullopt},
                                                   {"5 xyz", std::nullopt},
                                               });
}

// The table of number signs ends with "#", which a reader of comments
// would drop.
TEST(GreekTables, NumberSignsEndWithTheHashSign)
{
    // A fatal check, so that back() below is not called on an empty table.
    ASSERT_EQ(el_number_sign_table().size(), 9U);
    EXPECT_EQ(el_number_sign_table().back().written, "#");
    EXPECT_EQ(el_number_sign_table().back().spoken, "νούμερο");
}

TEST(GreekReaders, LexiconFormsAndTheirNearMisses)
{
    // Only the known form is replaced, so "Dr Smith" keeps its name as written. A version is read
    // from three parts up: "17.0.1" is, "17" and "2.1" are not. Numbers after a sign may not begin
    // with zero. Powers depend on the base: a letter takes the square but not the fourth power,
    // while a number takes a feminine ordinal, "δεκάτη" for 2^10, and refuses the power of one.
    expect_cases(spoken(el_recognize_lexicon), {
                                                   {"κ.λπ.", "και λοιπά"},
                                                   {"etc.", "και τα λοιπά"},
                                                   {"Δρ", "γιατρός"},
                                                   {"Dr Smith", "γιατρός Smith"},
                                                   {"Δρ. Παπαδόπουλος", std::nullopt},
                                                   {"iOS 17.0.1", "iOS δεκαεπτά τελεία μηδέν τελεία ένα"},
                                                   {"v 1.2.3.4.5", "έκδοση ένα τελεία δύο τελεία τρία τελεία τέσσερα τελεία πέντε"},
                                                   {"iOS 17", std::nullopt},
                                                   {"v 2.1", std::nullopt},
                                                   {"No. 5", "νούμερο πέντε"},
                                                   {"No.5", "νούμερο πέντε"},
                                                   {"#5", "νούμερο πέντε"},
                                                   {"No. 05", std::nullopt},
                                                   {"CO2", "CO δύο"},
                                                   {"&", "και"},
                                                   {"©", "πνευματικά δικαιώματα"},
                                                   {"§ 12", "παράγραφος δώδεκα"},
                                                   {"§ 012", std::nullopt},
                                                   {"5G", "πέντε G"},
                                                   {"5 G", "πέντε G"},
                                                   {"4K", "τέσσερα K"},
                                                   {"ABC-12-XY", "ABC δώδεκα XY"},
                                                   {"ABCD-12-X", std::nullopt},
                                                   {"x^2", "x στο τετράγωνο"},
                                                   {"10^3", "δέκα στην τρίτη"},
                                                   {"2^10", "δύο στην δεκάτη"},
                                                   {"x^4", std::nullopt},
                                                   {"^2", std::nullopt},
                                                   {"2^1", std::nullopt},
                                                   {"2+2", "δύο συν δύο"},
                                                   {"2 = 2", "δύο ίσον δύο"},
                                                   {"2=2", "δύο ίσον δύο"},
                                               });
}

TEST(GreekPunctuation, FortyFourCharactersAndNoBackslash)
{
    std::size_t members = 0;
    // The scan ends at U+20FF, which takes in the quotation marks, ellipsis and dash tested below;
    // a member added at U+2100 or above would not change the count.
    for (char32_t c = 0; c < 0x2100; ++c)
        members += el_is_punctuation(c) ? 1 : 0;
    EXPECT_EQ(members, 44U);
    // The Greek question mark U+037E and the raised dots U+0387 and U+00B7 resemble other marks
    // but are separate code points, so each has to be a member in its own right.
    for (const char32_t c : {U'.', U'"', U'\u037E', U'\u0387', U'\u00B7', U'«', U'»', U'„', U'…', U'—'})
        EXPECT_TRUE(el_is_punctuation(c)) << static_cast<std::uint32_t>(c);
    for (const char32_t c : {U'\\', U'a', U'5', U' ', U'\u00A0', U'α', U'\u2212'})
        EXPECT_FALSE(el_is_punctuation(c)) << static_cast<std::uint32_t>(c);
    const ElPunctuationMatcher matcher;
    const std::u32string text = U"α.β";
    std::vector<SpanCandidate> out;
    matcher.propose(text, 0, out);
    // The same vector goes into the next call, so it has to be empty here for the single candidate
    // below to belong to position 1.
    EXPECT_TRUE(out.empty());
    matcher.propose(text, 1, out);
    ASSERT_EQ(out.size(), 1U);
    // The end is exclusive: the full stop at index 1 ends at 2.
    EXPECT_EQ(out[0].end, 2U);
    EXPECT_EQ(out[0].weight, 1'100'000);
    // Rendering takes the same text and start as the proposal; the candidate's text is compared
    // only after this step.
    matcher.render(text, 1, out[0]);
    EXPECT_EQ(out[0].text, "name: \".\"");
}

// Digit groups apart by spaces are judged while the span grows; the judgement
// must be the cardinal reader's, which renders the chosen span.
TEST(GreekClassifier, DigitGroupsAreProposedExactlyWhenTheCardinalReaderReadsThem)
{
    const ElClassifier classifier;
    // A fixed seed, with plain remainders instead of a library distribution, gives the same texts
    // on every platform, so a failure can be repeated.
    std::mt19937 random(6502);
    // Two of the twelve characters are spaces, so about one in six drawn is a space, and double
    // spaces come up as well as single ones.
    const std::u32string alphabet = U"0123456789  ";
    for (int round = 0; round < 2000; ++round) {
        std::u32string text;
        // The text starts with a digit because the classifier is asked about position 0 only.
        text += static_cast<char32_t>(U'0' + random() % 10);
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        std::vector<SpanCandidate> out;
        classifier.propose(text, 0, out);
        for (std::size_t end = 1; end <= text.size(); ++end) {
            // Spans that would cut a run of digits are skipped. In "12 345 6" the ends compared
            // are 2, 6 and 8. After a double space, the span that ends in a blank is compared too.
            if (end < text.size() && text[end] != U' ')
                continue;
            std::string span;
            for (std::size_t i = 0; i < end; ++i)
                span += static_cast<char>(text[i]);
            const bool proposed = std::any_of(out.begin(), out.end(), [&](const SpanCandidate& c) {
                // Readers of other kinds may propose the same end, so the kind has to match as
                // well.
                return c.end == end && c.rank == el_kind_cardinal;
            });
            // No scope is open, so the reader answers in proposing mode and just its acceptance
            // counts. Equality catches both errors: a span proposed that cannot be rendered, and
            // one that is readable but never proposed.
            EXPECT_EQ(proposed, el_recognize_cardinal(span).has_value()) << '"' << span << '"';
        }
    }
}

std::unique_ptr<const Language> greek_walk(std::size_t longest, bool stop_early)
{
    LanguageDescription el("el", {4, 0}, basic_verbalize_token);
    // Both limits go to the classifier alone, so two languages built here differ in nothing but
    // how far the walk goes.
    el.taggers.push_back(std::make_unique<ElClassifier>(longest, stop_early));
    el.span_matcher = std::make_unique<ElPunctuationMatcher>();
    return make_language(std::move(el));
}

// A span led by an ASCII letter, "(" or "+" crosses every space; no reading
// of such a span runs past the bound, and none crosses a space after a first
// word that leads to nothing, so stopping there changes no sentence. Random
// sentences of currency forms, amounts, names and words, read with the
// shortened walk and with the full one, must come out alike.
TEST(GreekClassifier, TheShortenedWalkChangesNoReadingOfLetterLedSpans)
{
    const auto bounded = greek_walk(el_longest_read_span, true);
    // The reference walk: no length bound and no early stop.
    const auto unbounded = greek_walk(std::numeric_limits<std::size_t>::max(), false);
    // The long amount stretches spans towards the bound, while words such as "abc" and "Louis" try
    // the early stop. Prefix and suffix currencies, numerals and punctuation supply readings that
    // could be lost across a space.
    const std::vector<std::string> pieces{"EUR",  "USD", "US$", "eur", "€",   "$",      "CHF",   "5",     "10",
                                          "0,5",  "5,50", "1.000", "-",  "–",   "/h",     "/κιλό", "Τιμή", "και",
                                          "abc",  "(",   "+",   "999.999.999.999.999,99", "k",   "M",     "¢",
                                          ".",    ",",   "x.y", "12:30", "5 km", "Louis", "XIV", "Dr", "Smith",
                                          "No.",  "iOS", "17.0.1", "©", "2024", "Κεφάλαιο", "IV", "αιώνας", "GBP",
                                          "Rs.",  "info@example.com", "a-b"};
    std::mt19937 random(65);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int count = 4 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            // Three pieces in four follow a space and the rest are glued on, so "5" and "€" can
            // meet as "5 €" or "5€". The first piece draws no number for a space.
            if (!text.empty() && random() % 4 != 0)
                text += ' ';
            text += pieces[random() % pieces.size()];
        }
        // Whole sentences are compared, not candidate spans: the shorter walk may propose less, as
        // long as the chosen reading stays the same.
        EXPECT_EQ(normalize_sentence(*bounded, text), normalize_sentence(*unbounded, text)) << text;
    }
}

} // namespace
} // namespace tavro::normaliser::el
