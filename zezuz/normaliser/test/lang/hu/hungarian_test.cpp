// The Hungarian pieces the golden tables reach only in part: the number
// words and their forms, the inflected forms made while tables are built,
// the reader mask, and the clock times written from the thread's memo.

#include "lang/hu/graph_utils.h"
#include "lang/hu/hu_language.h"
#include "lang/hu/numbers.h"
#include "lang/hu/spelled_numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/time.h"
#include "lang/hu/verbalizers/verbalizers.h"
#include "text/utf8.h"
#include "lang/common/reading_sink.h"
#include "lang/hu/taggers/taggers.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::hu {
namespace {

// Multiplies up in Value, so 10^21 and 10^24 stay exact: both are beyond 64 bits and too large for
// a plain integer literal. With n = 0 the loop doesn't run and the result is 1.
constexpr Value pow10(unsigned n)
{
    Value v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

TEST(HungarianNumberWords, GroupsHyphensAndTwo)
{
    // Three rules meet here. "egy" is left out before "ezer" and the scale words. Groups run
    // together up to 1999 but take hyphens beyond 2000, so 1001 is "ezeregy" and 2001
    // "kettőezer-egy". Two is "két" before "száz" and "millió" but "kettő" before "ezer" and at
    // the end. A group of zeros says nothing: 2000005 goes from the millions straight to "öt".
    const std::pair<Value, const char*> cases[] = {
        {0, "nulla"}, {10, "tíz"}, {11, "tizenegy"}, {20, "húsz"}, {21, "huszonegy"}, {100, "száz"},
        {101, "százegy"}, {222, "kétszázhuszonkettő"}, {1000, "ezer"}, {1001, "ezeregy"},
        {1999, "ezerkilencszázkilencvenkilenc"}, {2000, "kettőezer"}, {2001, "kettőezer-egy"},
        {22000, "huszonkettőezer"}, {1000000, "millió"}, {1000001, "millió-egy"}, {2000005, "kétmillió-öt"},
        {22000000, "huszonkétmillió"}, {2000000000, "kétmilliárd"},
        {3400500, "hárommillió-négyszázezer-ötszáz"}, {1001500, "millió-ezerötszáz"}, {pow10(21), "trilliárd"},
    };
    // The cast serves the failure message alone. For 10^21 it keeps just the low 64 bits, so that
    // label is not the value tested.
    for (const auto& [value, words] : cases)
        EXPECT_EQ(number_words(value), words) << static_cast<unsigned long long>(value);
    // Passing true puts the "egy" back before "millió".
    EXPECT_EQ(number_words(1000000, true), "egymillió");
    const std::string nines = "kilencszázkilencvenkilenc";
    // The largest number of 24 digits: eight groups of 999, seven with a scale word after them and
    // the units with none.
    EXPECT_EQ(number_words(pow10(24) - 1), nines + "trilliárd-" + nines + "trillió-" + nines + "billiárd-" + nines +
                                               "billió-" + nines + "milliárd-" + nines + "millió-" + nines + "ezer-" +
                                               nines);
}

TEST(HungarianSpelledNumbers, CompleteNumbersAndTheirWeights)
{
    // None means the text is not a complete spelled number, while 0 is a match with no change in
    // weight. The two must not be confused.
    constexpr std::optional<std::int64_t> none;
    // Groups may be joined by a hyphen or a space, but a separator at either end of the text
    // spoils the match. The discounts add up: "milliárd millió" has two bare scale words, so it
    // costs -1000 twice. "{word}" is weighed like a bare scale word.
    const std::pair<std::u32string_view, std::optional<std::int64_t>> cases[] = {
        {U"nulla", 0}, {U"huszonegy", 0}, {U"kettőezer", 0}, {U"huszonegyezer", 0}, {U"kettőezer-egy", 0},
        {U"kettőezer egy", 0},
        // A hundred with "egy" and apart; "kettőszáz"; "két" for a last "kettő"
        // of a group ending in 02, in the units or from a hundred up.
        {U"egyszázegy", 0}, {U"egy százegy", 0}, {U"kettőszázkettő", 0}, {U"két", 0}, {U"százkét", 0},
        {U"százkétezer", 0}, {U"kétezer", none}, {U"tizenkét", none},
        // A group of one from the millions up is 1,000 cheaper, without "egy".
        {U"millió", -1000}, {U"millió-egy", -1000}, {U"milliárd millió", -2000}, {U"egymillió", none},
        {U"{word}", -1000}, {U"egy {word}", -1000}, {U"{word} {word}", -2000},
        // The units after a thousand of one follow it directly, unless their
        // hundred is written apart.
        {U"ezeregy", 0}, {U"ezer egy", none}, {U"ezer egyszáz", 0}, {U"ezer ezer", none},
        {U" egy", none}, {U"egy-", none}, {U"", none}, {U"huszonegyedik", none},
    };
    for (const auto& [text, cost] : cases)
        EXPECT_EQ(spelled_number_cost(text), cost) << to_utf8(std::u32string(text));
}

TEST(HungarianSpelledNumbers, FirstLettersAndNumberWords)
{
    // Letters are kept in the order of the sample, so the expected string follows that order too.
    // The capitals in the sample are there to be refused, even where their small letter starts a
    // number.
    std::u32string initials;
    for (char32_t c : std::u32string_view(U"abcdefghijklmnopqrstuvwxyzáéíóöőúüűABEHKMNÖ{}- "))
        if (starts_spelled_number(c))
            initials += c;
    EXPECT_EQ(to_utf8(initials), "behkmnstvö{");
    // Number words must fill the whole text: "kettőezerház" begins with two of them and still
    // fails on its tail. Ordinals and the empty text fail as well.
    for (std::u32string_view word : {U"kettőezer", U"egy", U"{word}", U"milliárdmillió", U"egyszázkét"})
        EXPECT_TRUE(made_of_number_words(word)) << to_utf8(std::u32string(word));
    for (std::u32string_view word : {U"ház", U"huszonegyedik", U"első", U"kettőezerház", U""})
        EXPECT_FALSE(made_of_number_words(word)) << to_utf8(std::u32string(word));
}

TEST(HungarianNumberWords, FromUntilAndContractedStems)
{
    // A final "a" lengthens before the suffix, as in "nullától". The choice of "tól" or "től"
    // follows the end of the word, not its start: "huszonegy" opens with back vowels yet takes
    // "től". An empty word leaves the bare suffix.
    const std::pair<const char*, const char*> from[] = {
        {"nulla", "nullától"}, {"óra", "órától"}, {"öt", "öttől"}, {"száz", "száztól"}, {"hat", "hattól"},
        {"kettő", "kettőtől"}, {"huszonegy", "huszonegytől"}, {"hatvan", "hatvantól"}, {"ezer", "ezertől"},
        {"kilenc", "kilenctől"}, {"", "től"},
    };
    for (const auto& [word, form] : from)
        EXPECT_EQ(from_form(word), form) << word;
    EXPECT_EQ(until_form("tíz"), "tízig");
    EXPECT_EQ(until_form("óra"), "óráig");
    // Stems shorten when a suffix follows, so "háromas" becomes "hármas". Text that needs no
    // change comes back as it was: "ötös" is already right, and "nulla" keeps its short "a"
    // because nothing follows it.
    const std::pair<const char*, const char*> stems[] = {
        {"háromas", "hármas"}, {"tizenháromat", "tizenhármat"}, {"kettőszer", "kétszer"}, {"százhétet", "százhetet"},
        {"kétezeres", "kétezres"}, {"ötös", "ötös"}, {"hétes", "hetes"}, {"nullara", "nullára"},
        {"nullatól", "nullától"}, {"nulla", "nulla"},
    };
    for (const auto& [text, stem] : stems)
        EXPECT_EQ(fix_suffixed_stem(text), stem) << text;
}

TEST(HungarianNumberWords, OrdinalWordsAndWeights)
{
    // "egy" and "kettő" have words of their own only when they stand alone; at the end of a
    // compound they take the regular ending, as in "huszonegyedik" and "tizenkettedik". A word
    // with no known ending, such as "xyz", is returned unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"egy", "első"}, {"kettő", "második"}, {"két", "második"}, {"nulla", "nulladik"},
        {"huszonegy", "huszonegyedik"}, {"tizenkettő", "tizenkettedik"}, {"kettőezer", "kettőezredik"},
        {"egymillió", "egymilliomodik"}, {"negyven", "negyvenedik"}, {"hatvan", "hatvanadik"}, {"öt", "ötödik"},
        {"három", "harmadik"}, {"xyz", "xyz"},
    };
    for (const auto& [cardinal, ordinal] : cases)
        EXPECT_EQ(ordinal_word(cardinal), ordinal) << cardinal;
    // The discount counts groups of exactly one from the millions up. 1500000 has one such group,
    // 2000000 has none, and 1001000000 has two, a milliárd and a millió, hence -2000. These are
    // the figures that spelled_number_cost gives for the same numbers in words.
    EXPECT_EQ(number_adjustment(999999), 0);
    EXPECT_EQ(number_adjustment(1000000), -1000);
    EXPECT_EQ(number_adjustment(1500000), -1000);
    EXPECT_EQ(number_adjustment(2000000), 0);
    EXPECT_EQ(number_adjustment(1001000000), -2000);
}

TEST(HungarianNumberReader, PrefixesGroupsAndLimits)
{
    // Collects where each reading from the first character ends. Ends are exclusive and count code
    // points.
    const auto ends = [](std::string_view text) {
        const CodePoints chars = to_code_points(text);
        std::vector<std::size_t> out;
        for (const NumberReading& r : read_number(chars, 0))
            out.push_back(r.end);
        return out;
    };
    // After "12" the reading may grow only by a space and three whole digits, so it can end at 6
    // and 10 but at no place inside a group.
    EXPECT_EQ(ends("12 345 678"), (std::vector<std::size_t>{1, 2, 6, 10}));
    EXPECT_EQ(ends("1.000"), (std::vector<std::size_t>{1, 5}));
    // Four digits cannot be the first group of a spaced number, so nothing reaches past the space.
    EXPECT_EQ(ends("1234 567"), (std::vector<std::size_t>{1, 2, 3, 4}));
    // A leading zero is read alone, never as the start of a longer number.
    EXPECT_EQ(ends("007"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(ends("x1"), (std::vector<std::size_t>{}));
    // The 25th digit is left out: readings stop at 24 digits, the same length as the largest
    // number spelled above.
    EXPECT_EQ(ends(std::string(25, '9')).back(), 24u);
}

TEST(HungarianInflectedForms, CaseAndPluralParadigms)
{
    const FormPairs km = inflect("km", "kilométer", true);
    ASSERT_EQ(km.size(), 16u);
    EXPECT_EQ(km[0], (std::pair<std::string, std::string>{"km-t", "kilométert"}));
    EXPECT_EQ(km[1], (std::pair<std::string, std::string>{"km-nek", "kilométernek"}));
    // The "v" of "-vel" takes on the last consonant of the spoken word, "kilométerrel", and the
    // written suffix copies it as "-rel".
    EXPECT_EQ(km[2], (std::pair<std::string, std::string>{"km-rel", "kilométerrel"}));

    const FormPairs hour = inflect("ó", "óra", false);
    // The size is asserted before indexing, since a later index past the end would be undefined.
    // It adds 17 singular forms, with "-kor" last at index 16, the bare plural at 17, and 16
    // plural cases from 18 on.
    ASSERT_GE(hour.size(), 17u + 1 + 16);
    EXPECT_EQ(hour[0], (std::pair<std::string, std::string>{"ó-t", "órát"}));
    EXPECT_EQ(hour[16], (std::pair<std::string, std::string>{"ó-kor", "órakor"}));
    EXPECT_EQ(hour[17], (std::pair<std::string, std::string>{"ó-k", "órák"}));
    EXPECT_EQ(hour[18], (std::pair<std::string, std::string>{"ó-kat", "órákat"}));

    // Some words yield no forms at all, so a caller cannot count on a first pair.
    EXPECT_TRUE(inflect("x", "box", false).empty());
    // A written form with a hyphen gives both ways of writing the suffix.
    const FormPairs degree = inflect("°C", "Celsius-fok", true);
    EXPECT_EQ(degree[0].first, "°C-ot");
    const FormPairs place = inflect("D-DK", "dél-délkelet", true);
    ASSERT_GE(place.size(), 2u);
    // The first way keeps what stands before the written hyphen and hangs the suffix there, giving
    // "D-et"; the second adds it straight to the whole, "D-DKet". Both are spoken alike.
    EXPECT_EQ(place[0].first, "D-et");
    EXPECT_EQ(place[1].first, "D-DKet");
    EXPECT_EQ(place[0].second, "dél-délkeletet");
}

TEST(HungarianInflectedForms, InitialismsByTheNameOfTheirLastLetter)
{
    // Written and spoken suffixes part here. The written one agrees with the letter name "dé",
    // giving "-nek" and "-vel", while the spoken one agrees with "dollár", giving "-nak" and
    // "-ral".
    const FormPairs usd = inflect_by_letter_name("USD", "amerikai dollár", true);
    ASSERT_EQ(usd.size(), 16u);
    EXPECT_EQ(usd[0], (std::pair<std::string, std::string>{"USD-t", "amerikai dollárt"}));
    EXPECT_EQ(usd[1], (std::pair<std::string, std::string>{"USD-nek", "amerikai dollárnak"}));
    EXPECT_EQ(usd[2], (std::pair<std::string, std::string>{"USD-vel", "amerikai dollárral"}));
    for (std::string_view last : {"ABx", "ABq", "ABw", "ABy", "AB1", "ABe", "ABi", "ABm", ""})
        EXPECT_TRUE(inflect_by_letter_name(last, "forint", true).empty()) << last;
}

TEST(HungarianTables, FirstLetterAndRowCounts)
{
    // The rest of the word is lowered as well as the first letter raised. "é" and "ő" take two
    // bytes in UTF-8, so this has to work on whole characters.
    EXPECT_EQ(map_first_letter("éVA"), "Éva");
    EXPECT_EQ(map_first_letter("őRÜLT"), "Őrült");
    EXPECT_EQ(map_first_letter(""), "");
    // The counts are exact: a row added to or dropped from a table needs its number changed here.
    const std::pair<const Rows*, std::size_t> counts[] = {
        {&case_suffix_rows(), 76},        {&ordinal_ending_rows(), 23},     {&ending_paradigm_rows(), 79},
        {&plural_paradigm_rows(), 71},    {&word_paradigm_rows(), 6},       {&unit_rows(), 185},
        {&whitelist_plain_rows(), 55},    {&whitelist_inflected_rows(), 44}, {&whitelist_place_rows(), 14},
        {&roman_ruler_rows(), 37},        {&roman_noun_rows(), 23},         {&roman_foreign_name_rows(), 11},
        {&currency_rows(), 72},           {&currency_minor_rows(), 57},     {&quantity_word_rows(), 21},
        {&precision_word_rows(), 23},     {&stem_contraction_rows(), 26},   {&time_zone_rows(), 9},
        {&month_rows(), 12},              {&day_word_rows(), 31},           {&area_code_rows(), 71},
        {&country_code_rows(), 213},      {&service_number_rows(), 11},     {&known_top_level_domain_rows(), 25},
        {&money_per_unit_rows(), 48},
    };
    // The first cell of the table tells which one failed; the check for an empty table comes first
    // because front() on it would be undefined.
    for (const auto& [rows, count] : counts)
        EXPECT_EQ(rows->size(), count) << (rows->empty() ? std::string() : rows->front().front());
    EXPECT_EQ(symbol_names().entries.size(), 23u);
    EXPECT_EQ(domain_endings().entries.size(), 24u);
    EXPECT_EQ(domain_words().entries.size(), 16u);
}

// The mask as the reader-by-character table lists it, compared with the
// mask the tagger computes.
TEST(HungarianMask, MatchesTheTableByCharacter)
{
    // The whole text is passed, not just its first character, because the mask also depends on
    // what follows: "-5" and "-x" get different readers.
    const auto mask_of = [](std::u32string_view text) {
        const CodePoints chars(text.begin(), text.end());
        return sub_tagger_mask(chars, 0);
    };
    const auto bits = [](std::initializer_list<unsigned> indexes) {
        // Sets one bit for each reader index, so {0, 3} gives 1 + 8 = 9.
        std::uint32_t m = 0;
        for (unsigned i : indexes)
            m |= 1u << i;
        return m;
    };
    const std::uint32_t letter = bits({0, 2, 3, 7, 8, 10, 12, 13, 14});
    // A digit wakes every reader from 0 to 14 except 2.
    EXPECT_EQ(mask_of(U"5"), bits({0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(mask_of(U"-5"), bits({0, 3, 5, 6, 7, 9, 10, 12, 14}));
    EXPECT_EQ(mask_of(U"\u22125"), bits({0, 3, 5, 6, 7, 9, 10, 12, 14}));
    EXPECT_EQ(mask_of(U"b"), letter);
    EXPECT_EQ(mask_of(U"ő"), letter);
    for (std::u32string_view c : {U"A", U"f", U"t", U"h"})
        EXPECT_EQ(mask_of(c), letter | bits({11}));
    for (std::u32string_view c : {U"½", U"-½", U"\u2212⅓", U"\u2189"})
        EXPECT_EQ(mask_of(c), bits({0, 3, 5, 7, 10, 12, 14}));
    EXPECT_EQ(mask_of(U"("), bits({0, 7, 10, 11, 12, 14}));
    EXPECT_EQ(mask_of(U"+"), bits({0, 7, 10, 11, 12, 14}));
    EXPECT_EQ(mask_of(U"{"), bits({0, 7, 8, 10, 12, 14}));
    EXPECT_EQ(mask_of(U"μ"), bits({0, 7, 10, 12, 13, 14}));
    // These five readers are in every mask expected above, and here they stand alone. A dash with
    // no number after it falls back to them, and so do "ä" and "ß", which are not counted as
    // Hungarian letters.
    for (std::u32string_view c : {U"-", U"-x", U"ä", U"ß", U" ", U"."})
        EXPECT_EQ(mask_of(c), bits({0, 7, 10, 12, 14}));
    // With no character at the position the mask is empty, without even those five.
    EXPECT_EQ(sub_tagger_mask(CodePoints{}, 0), 0u);
}

// Proposes a whole text as the lattice does, from position 0 on.
std::vector<SpanCandidate> propose_text(const CodePoints& chars, std::size_t at)
{
    return testing::proposed_in_walk(hu_tagger(), chars, at);
}

TEST(HungarianTimeMemo, ServesTheTimesOfTheTextBeingTagged)
{
    // Positions count code points: the time starts at 6 and ends at 14, although each "ö" is two
    // bytes in UTF-8.
    const CodePoints chars = to_code_points("Jövök 9:30-kor");
    const auto proposed = propose_text(chars, 6);
    // Other readings may end at 14 too, so the rank is needed to pick out the one for the time.
    const auto time = std::find_if(proposed.begin(), proposed.end(),
                                   [](const SpanCandidate& c) { return c.rank == 4000 && c.end == 14; });
    ASSERT_NE(time, proposed.end());
    // Proposing alone has filled the memo, under the start and end of the span; nothing has been
    // rendered yet.
    EXPECT_EQ(time_memo_text(6, 14),
              "time { hours: \"kilenc\" minutes: \"harminc\" suffix: \"perckor\" preserve_order: true }");
    // Rendering writes into the candidate, so it works on a copy. It must give the very text the
    // memo holds.
    SpanCandidate chosen = *time;
    hu_tagger().render(chars, 6, chosen);
    EXPECT_EQ(chosen.text, *time_memo_text(6, 14));
    EXPECT_EQ(time_memo_text(0, 5), std::nullopt);
    // A new text starts with an empty memo.
    propose_text(to_code_points("nincs"), 0);
    EXPECT_EQ(time_memo_text(6, 14), std::nullopt);
}

TEST(HungarianMoneyVerbalizer, RefusesARepeatedKey)
{
    const auto field = [](std::string key, std::string value) {
        return TokenField{std::move(key), TokenField::Kind::text, std::move(value), {}};
    };
    const FieldList once{field("integer_part", "öt"), field("currency_maj", "forint")};
    EXPECT_EQ(hu_verbalize_money(once), "öt forint");
    // A second "integer_part" makes the verbaliser give no reading, rather than keep the first or
    // the last value.
    const FieldList twice{field("integer_part", "öt"), field("integer_part", "hat"), field("currency_maj", "forint")};
    EXPECT_EQ(hu_verbalize_money(twice), std::nullopt);
}

// The plain word ends at the whitespace after it from every start inside
// its run in a walk over the text; a text of the same length in the same
// place, led by a space, ends its words at its own whitespace, not where
// the text before kept its run's end.
TEST(HungarianWord, EndsAtItsOwnWhitespaceInAWalkAndInTheNextText)
{
    // Each start gets an empty list, and 0 stands for no reading. It cannot be mistaken for an
    // end, since a span from position 0 ends at 1 or later.
    const auto ends_in_walk = [](const std::u32string& chars) {
        std::vector<std::uint32_t> ends;
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            std::vector<SpanCandidate> out;
            ReadingSink sink = ReadingSink::collect(out);
            word_tag(chars, pos, sink);
            ends.push_back(out.empty() ? 0 : out.back().end);
        }
        return ends;
    };
    std::u32string chars = U"ab.cd.e";
    EXPECT_EQ(ends_in_walk(chars), (std::vector<std::uint32_t>{7, 7, 7, 7, 7, 7, 7}));
    // The same string is assigned again with seven characters, so neither its length nor, where
    // the buffer is reused, its address shows that the text is new. Were the old end kept, the
    // start at 1 would give 7 instead of 2.
    chars = U" b c.de";
    EXPECT_EQ(ends_in_walk(chars), (std::vector<std::uint32_t>{0, 2, 0, 7, 7, 7, 7}));
}

} // namespace
} // namespace tavro::normaliser::hu
