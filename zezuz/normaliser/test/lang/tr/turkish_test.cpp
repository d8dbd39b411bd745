// The Turkish readers one by one: the number words, each class's list of
// readings, the tagger's spans, ranks and plain words. Whole sentences and
// the lattice's choices are in the golden tables (sentences.tsv,
// readers.tsv).

#include "lang/tr/classes.h"
#include "lang/tr/tr_language.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "registry.h"
#include "text/utf8.h"

#include "support/reader_cases.h"

#include "support/language_row.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::normaliser::tr {
namespace {

using testing::expect_cases;
using testing::Reader;

// The readings of a class for a text, joined by " | "; none for no reading.
// The count the tagger proposes by must be the length of the list.
Reader readings_of(unsigned cls)
{
    // The class is captured by value because the returned reader outlives this call.
    return [cls](std::string_view text) -> std::optional<std::string> {
        // The two modes run the same class reader: the first keeps the texts, the second just
        // counts. The tagger's ranks carry a reading's number, so a count that differed from the
        // list would let a rank point at no reading or at the wrong one.
        Readings listed(true), counted(false);
        tr_class_readings(cls, text, listed);
        tr_class_readings(cls, text, counted);
        EXPECT_EQ(counted.size(), listed.items().size()) << text;
        // No reading is reported as nullopt and not as an empty string, so the tables can tell a
        // refusal from a reading.
        if (listed.empty())
            return std::nullopt;
        std::string out;
        for (const TrReading& r : listed.items())
            out += (out.empty() ? "" : " | ") + r.text;
        return out;
    };
}

// The comparable part of a candidate, without its text, which render fills in later. The defaulted
// equality lets a test compare whole lists, and thereby also the order of the offers.
struct Proposal {
    std::uint32_t end;
    std::int64_t cost;
    std::int32_t rank;
    bool operator==(const Proposal&) const = default;
};

std::vector<SpanCandidate> proposed_at(const CodePoints& chars, std::size_t pos)
{
    return testing::proposed_in_walk(tr_tagger(), chars, pos);
}

// Start and ends are counted in code points, not in bytes of the UTF-8 text. This matters for
// texts with Turkish letters or signs such as "±".
std::vector<Proposal> proposals(std::string_view text, std::size_t pos)
{
    std::vector<Proposal> out;
    for (const SpanCandidate& c : proposed_at(to_code_points(text), pos))
        out.push_back({c.end, c.weight, c.rank});
    return out;
}

// The token text of the candidate with this end and rank, rendered.
std::optional<std::string> rendered(std::string_view text, std::uint32_t end, std::int32_t rank)
{
    // The span is taken to begin at the start of the text. The candidate is picked by end and rank
    // together, since several can share an end, and render then fills its text in place. If the
    // tagger offers no such candidate the result is nullopt, which fails the comparison in the
    // test.
    const CodePoints chars = to_code_points(text);
    for (SpanCandidate& c : proposed_at(chars, 0))
        if (c.end == end && c.rank == rank) {
            tr_tagger().render(chars, 0, c);
            return c.text;
        }
    return std::nullopt;
}

TEST(TurkishLanguage, IsOneObjectWithProfileTwoOneTaggerAndPunctuation)
{
    const Language& language = tr_language();
    // A fatal failure inside the helper returns from the helper alone; the wrapper makes it end
    // this test too, before the language object is used further.
    ASSERT_NO_FATAL_FAILURE(testing::expect_language_row(
        tr_language, {.code = "tr", .profile = 2, .taggers = 1, .span_matcher = true, .word_separator = " "}));
    std::vector<SpanCandidate> punctuation;
    // A run of marks is offered at each length: "!!a" gives the ends 1 and 2 and stops before the
    // letter.
    language.span_matcher()->propose(to_code_points("!!a"), 0, punctuation);
    // The size is checked fatally because the next lines index both entries.
    ASSERT_EQ(punctuation.size(), 2u);
    EXPECT_EQ(punctuation[0].end, 1u);
    EXPECT_EQ(punctuation[1].end, 2u);
    EXPECT_EQ(punctuation[1].weight, tr_punctuation_cost);
}

TEST(TurkishTables, HoldTheirRowsWithSharedCurrenciesBehindTheirOwn)
{
    // The counts pin the tables, so adding or dropping a row has to be matched here.
    EXPECT_EQ(tr_currency_symbol_count(), 47u);
    EXPECT_EQ(tr_currency_code_count(), 45u);
    EXPECT_EQ(tr_extension_marker_rows().size(), 6u);
    // The space after "telefon" and those around "ankn." are part of the rows. The front rows are
    // pinned too, so the order of both tables matters to this test.
    EXPECT_EQ(tr_telephone_prefix_rows().front().spoken, "telefon ");
    EXPECT_EQ(tr_extension_marker_rows().front().written, " ankn. ");
    // "₺" is the own row's "lira", not the shared "türk lirası".
    const auto& lira = tr_symbols_by_first_byte()[static_cast<unsigned char>("₺"[0])];
    // Different symbols can begin with the same byte, so the row is looked up by its full written
    // form.
    const auto row = std::find_if(lira.begin(), lira.end(), [](const WordRow& r) { return r.written == "₺"; });
    ASSERT_NE(row, lira.end());
    EXPECT_EQ(row->spoken, "lira");
    // The entry under 'T' holds whole letter sequences, so "TL" is found as one item.
    const auto& letters = tr_code_letter_prefixes()[static_cast<unsigned char>('T')];
    EXPECT_NE(std::find(letters.begin(), letters.end(), "TL"), letters.end());
}

TEST(TurkishNumberWords, SpellGroupedDigitsWithoutLeadingZeros)
{
    // One is not spoken before hundred or thousand but is before million: 1001000 is "bir milyon
    // bin". It stays when it belongs to a larger group, as in 101000, "yüz bir bin". Full stop,
    // space and the narrow no-break space separate groups, and what follows a separator must be
    // three digits. The digits before the first separator may be more than three: "1234.567" is
    // read as 1234567. Fifteen digits are read, sixteen are not.
    expect_cases([](std::string_view t) { return tr_cardinal_words(t); },
                 {{"0", "sıfır"},
                  {"00", std::nullopt},
                  {"0123", std::nullopt},
                  {"123", "yüz yirmi üç"},
                  {"100", "yüz"},
                  {"1000", "bin"},
                  {"1001", "bin bir"},
                  {"1100", "bin yüz"},
                  {"2000", "iki bin"},
                  {"11000", "on bir bin"},
                  {"101000", "yüz bir bin"},
                  {"1000000", "bir milyon"},
                  {"1001000", "bir milyon bin"},
                  {"1000001", "bir milyon bir"},
                  {"1.000.000.000.000", "bir trilyon"},
                  {"999999999999999", "dokuz yüz doksan dokuz trilyon dokuz yüz doksan dokuz milyar dokuz yüz doksan "
                                      "dokuz milyon dokuz yüz doksan dokuz bin dokuz yüz doksan dokuz"},
                  {"1000000000000000", std::nullopt},
                  {"1.234", "bin iki yüz otuz dört"},
                  {"1 234 567", "bir milyon iki yüz otuz dört bin beş yüz altmış yedi"},
                  {"1234.567", "bir milyon iki yüz otuz dört bin beş yüz altmış yedi"},
                  {"12\u202F345", "on iki bin üç yüz kırk beş"},
                  {"1.23", std::nullopt},
                  {".123", std::nullopt},
                  {"123.", std::nullopt},
                  {"1..234", std::nullopt},
                  {"", std::nullopt}});
    std::string out = "iki";
    // The words are appended to what out already holds, with no separator in front, hence "ikion".
    // The given separator goes between the new words, so a caller has to add its own space before
    // the call.
    EXPECT_TRUE(tr_spell_cardinal("12", "\u00A0", out));
    EXPECT_EQ(out, "ikion\u00A0iki");
    // A refused number leaves out as it was, so a caller can go on with the same string after a
    // failure.
    EXPECT_FALSE(tr_spell_cardinal("1.2", " ", out));
    EXPECT_EQ(out, "ikion\u00A0iki");
    // Digit by digit reading takes leading zeros, unlike the cardinal words.
    expect_cases([](std::string_view t) { return tr_spell_digits(t); },
                 {{"007", "sıfır sıfır yedi"}, {"", std::nullopt}, {"1a", std::nullopt}});
    // The last word alone takes the ending, which follows its vowels: "birinci", "yüzüncü",
    // "altmışıncı". "dört" also softens to "dörd" before it. Zero has an ordinal, a leading zero
    // has none.
    expect_cases([](std::string_view t) { return tr_spell_ordinal(t); },
                 {{"21", "yirmi birinci"}, {"100", "yüzüncü"}, {"1000", "bininci"}, {"0", "sıfırıncı"},
                  {"4", "dördüncü"}, {"60", "altmışıncı"}, {"05", std::nullopt}});
}

TEST(TurkishCardinals, ReadSignsSuffixesAndRanges)
{
    // A sign must touch its number, and signs can stack, so "±-5" reads both. "00" is read digit
    // by digit, but "-05" is refused. The ending after a straight or curly apostrophe is joined to
    // the last word, which may change for it: "4'ün" becomes "dördün" and "4'e" "dörde", while
    // "5'te" leaves "beş" as it is. An ending in capitals or an empty one is refused. A range may
    // have spaces around its hyphen, the colon form may not, and a range takes no ending.
    expect_cases(readings_of(cardinal_class),
                 {{"00", "sıfır sıfır"},
                  {"-5", "eksi beş"},
                  {"\u22125", "eksi beş"},
                  {"-05", std::nullopt},
                  {"~5", "yaklaşık beş"},
                  {"~-5", "yaklaşık eksi beş"},
                  {"~ 5", std::nullopt},
                  {"±5", "artı eksi beş"},
                  {"±-5", "artı eksi eksi beş"},
                  {"5'te", "beşte"},
                  {"4'ün", "dördün"},
                  {"4'e", "dörde"},
                  {"6'ncı", "altıncı"},
                  {"2'nci", "ikinci"},
                  {"10'u", "onu"},
                  {"5’te", "beşte"},
                  {"5'TE", std::nullopt},
                  {"5'", std::nullopt},
                  {"5'abcdefghijk", std::nullopt},
                  {"3-5", "üç ila beş"},
                  {"3 - 5", "üç ila beş"},
                  {"3–5", "üç ila beş"},
                  {"10:15", "on iki nokta üst üste on beş"},
                  {"3 : 5", std::nullopt},
                  {"5-10'a", std::nullopt}});
}

TEST(TurkishFractionalNumbers, ReadOrdinalsDecimalsAndFractions)
{
    // The last full stop marks the ordinal and earlier ones group digits, so "1.000." is the
    // thousandth. Letters after a colon mark an ordinal but are not spoken themselves: "1:a" and
    // "2:nci" both get the regular ending. "kap" and "kısım" are both spoken "bölüm" and need a
    // space before them. The apostrophe form "5'inci" has no reading in this class; the cardinal
    // class takes such endings.
    expect_cases(readings_of(ordinal_class), {{"5.", "beşinci"},
                                              {"0.", "sıfırıncı"},
                                              {"05.", std::nullopt},
                                              {"1.000.", "bininci"},
                                              {"2:nci", "ikinci"},
                                              {"1:a", "birinci"},
                                              {"3:üncü", "üçüncü"},
                                              {"3. kap", "üçüncü bölüm"},
                                              {"3 kap.", "üçüncü bölüm"},
                                              {"5. kısım", "beşinci bölüm"},
                                              {"5kısım", std::nullopt},
                                              {"5'inci", std::nullopt}});
    // A fraction part can be read as a number or digit by digit, in that order. Its leading zeros
    // are spoken singly either way, so "1,050" gives "sıfır elli" and "sıfır beş sıfır", while
    // "1,05" gives the same words both ways and is listed once. Four digits, as in "1,1234", are
    // read singly. A full stop can be the decimal mark too, unless it groups three digits as in
    // "1.234". A scale word lets a whole number in, as in "5 milyon".
    expect_cases(readings_of(decimal_class),
                 {{"1,5", "bir virgül beş"},
                  {"1,25", "bir virgül yirmi beş | bir virgül iki beş"},
                  {"1,05", "bir virgül sıfır beş"},
                  {"1,005", "bir virgül sıfır sıfır beş"},
                  {"1,050", "bir virgül sıfır elli | bir virgül sıfır beş sıfır"},
                  {"1,1234", "bir virgül bir iki üç dört"},
                  {"1,000", "bir virgül sıfır sıfır sıfır"},
                  {"-0,5", "eksi sıfır virgül beş"},
                  {"1,", std::nullopt},
                  {",5", std::nullopt},
                  {"1.234,5", "bin iki yüz otuz dört virgül beş"},
                  {"1.234", std::nullopt}, // a grouped thousand, no decimal
                  {"1.5", "bir virgül beş"},
                  {"1.234.567", std::nullopt},
                  {"1,234,5", std::nullopt},
                  {"5 milyon", "beş milyon"},
                  {"1,5 milyar", "bir virgül beş milyar"},
                  {"2 biljoner", "iki biljon"},
                  {"milyon", std::nullopt}});
    // A half is "yarım" alone and "buçuk" after a whole number. Other mixed numbers say "tam"
    // between the two parts, and "1 2/3" names the denominator first: "üçte iki". Written with a
    // slash, "11/2" is ambiguous: it may be one and a half or eleven over two, and both are
    // listed. Readings with equal words keep their separate places in the list, as "−3/4" shows,
    // and the count includes them.
    expect_cases(readings_of(fraction_class), {{"½", "yarım"},
                                               {"-¼", "eksi çeyrek"},
                                               {"2½", "iki buçuk"},
                                               {"2 ¼", "iki tam çeyrek"},
                                               {"1 2/3", "bir tam üçte iki"},
                                               {"3 1/2", "üç buçuk"},
                                               {"1/2", "yarım | bir bölü iki"},
                                               {"5/7", "beş bölü yedi"},
                                               {"11/2", "bir buçuk | on bir bölü iki"},
                                               {"−3/4", "eksi üç bölü dört | eksi üç bölü dört"},
                                               {"5/", std::nullopt},
                                               {"/5", std::nullopt}});
}

TEST(TurkishWhitelist, ReadsAbbreviationsSymbolsRatiosPowersAndCodes)
{
    // The percent sign may stand on either side, but the word comes first. In a range its place
    // matters: "%5-10" repeats "yüzde" before the second number, "5-10%" says it once. A square of
    // a letter has two readings, while "2^10" has just the general one. In codes the letters
    // become small, the hyphens are dropped and the digits are read as a number, so "F-16-A" is "f
    // on altı a". A text that matches no entry or pattern, such as "abc", has no reading.
    expect_cases(readings_of(whitelist_class),
                 {{"Dr.", "doktor"},
                  {"S:t Erik", "sankt erik"},
                  {"etc", "ve saire"},
                  {"&", "ve"},
                  {"©", "telif hakkı"},
                  {"H2O", "h iki o"},
                  {"No. 5", "numara beş"},
                  {"#12", "numara on iki"},
                  {"%5", "yüzde beş"},
                  {"5%", "yüzde beş"},
                  {"5‰", "binde beş"},
                  {"%5-10", "yüzde beş ila yüzde on"},
                  {"5-10%", "yüzde beş ila on"},
                  {"x^2", "x kare | x üzeri iki"},
                  {"2^10", "iki üzeri on"},
                  {"x^n", "x üzeri n"},
                  {"2+3", "iki artı üç"},
                  {"2x3", "iki çarpı üç"},
                  {"3 eşittir 3", "üç eşittir üç"},
                  {"2+3=5", "iki artı üç eşittir beş"},
                  {"1.2.3", "bir nokta iki nokta üç"},
                  {"1.2.345", std::nullopt},
                  {"4K", "dört k"},
                  {"3D", "üç d"},
                  {"F-16-A", "f on altı a"},
                  {"abc", std::nullopt}});
}

TEST(TurkishRomanNumerals, ReadNamesCenturiesWarsAndDivisions)
{
    // A numeral is read for what stands beside it: "IV" alone has no reading. Before a ruler's
    // name or a century it is an ordinal, with or without its full stop for the century. After a
    // name it may be ordinal or cardinal, in that order, as in "Louis XV". After "Madde" or
    // "Chapter" it is a cardinal. Capitals matter: "iv." and "dünya savaşı" in small letters are
    // refused. Centuries also take ordinary digits, but "Madde 5" does not belong to this class.
    expect_cases(readings_of(roman_class), {{"IV", std::nullopt},
                                            {"iv. Mehmed", std::nullopt},
                                            {"XXII. yüzyıl", std::nullopt},
                                            {"22. yüzyıl", "yirmi ikinci yüzyıl"},
                                            {"XX yüzyıl", "yirminci yüzyıl"},
                                            {"XX. yüzyıl", "yirminci yüzyıl"},
                                            {"XX.. yüzyıl", std::nullopt},
                                            {"19. yy.", "on dokuzuncu yüzyıl"},
                                            {"21. yüzyılda", "yirmi birinci yüzyılda"},
                                            {"II. Mehmed", "ikinci mehmed"},
                                            {"Mehmed II", std::nullopt},
                                            {"Mehmet II", "mehmet ikinci | mehmet iki"},
                                            {"V. Karl", std::nullopt},
                                            {"II. Dünya Savaşı", "ikinci dünya savaşı"},
                                            {"II. dünya savaşı", std::nullopt},
                                            {"Madde 5", std::nullopt},
                                            {"Madde V", "madde beş"},
                                            {"Chapter XII", "bölüm on iki"},
                                            {"XV. Louis", "on beşinci louis"},
                                            {"Louis XV", "louis on beşinci | louis on beş"}});
}

TEST(TurkishElectronicAddresses, ReadAddressesDomainsAndMail)
{
    // The comparison is exact, so the spacing counts: the slash leaves a space at the end of
    // "site.com/", and digits in a path join the letters before them, giving "abir". Capitals in a
    // name are kept, but the ending must be small. "com" is a word, while "tr" and the protocol
    // are spelled out. A port is read as a number and is refused with a leading zero or six
    // digits. A mail address spells the part before "@" and takes neither port nor path. Four
    // numbers without leading zeros make an address; three or five do not.
    expect_cases(readings_of(electronic_class),
                 {{"ornek.com", "ornek nokta com"},
                  {"Ornek.com", "Ornek nokta com"},
                  {"ornek.COM", std::nullopt},
                  {"a.b.com", std::nullopt},
                  {"www.ornek.com", "v v v nokta ornek nokta com"},
                  {"ornek.com.tr", "ornek nokta com nokta t r"},
                  {"http://www.ornek.com", std::nullopt},
                  {"http://ornek", "h t t p iki nokta üst üste bölü bölü ornek"},
                  {"ornek", std::nullopt},
                  {"https://site.com:8080/a-b",
                   "h t t p s iki nokta üst üste bölü bölü site nokta com iki nokta sekiz bin seksen bölü a tire b"},
                  {"https://site.com:808080/a", std::nullopt},
                  {"https://site.com:080/a", std::nullopt},
                  {"site.com/a1", "site nokta com bölü abir"},
                  {"site.com/", "site nokta com bölü "},
                  {"ad.soyad@site.com", "a d  nokta  s o y a d et site nokta com"},
                  {"ad@site.com/x", std::nullopt},
                  {"ad@site.com:80", std::nullopt},
                  {"a#d@site.com", std::nullopt},
                  {"192.168.1.1", "yüz doksan iki nokta yüz altmış sekiz nokta bir nokta bir"},
                  {"10.0.0.1", "on nokta sıfır nokta sıfır nokta bir"},
                  {"10.00.0.1", std::nullopt},
                  {"1.2.3", std::nullopt},
                  {"1.2.3.4.5", std::nullopt}});
}

TEST(TurkishMoney, ReadsSymbolsCodesScalesUnitsAndRanges)
{
    // With lira, two decimals become kuruş: "12,05" gives "beş kuruş", "12,00" drops the kuruş,
    // "0,50" drops the lira, and one decimal is refused. The written form decides the name: "TL"
    // and "₺" say "lira", "TRY" says "türk lirası". A scale word or "k" is read after an amount
    // that begins with its symbol, but not together with a sign. In a range the currency is spoken
    // as often as it is written.
    expect_cases(readings_of(money_class),
                 {{"₺100", "yüz lira"},
                  {"100 TL", "yüz lira"},
                  {"5 TRY", "beş türk lirası"},
                  {"5 USD", "beş amerikan doları"},
                  {"$5", "beş dolar"},
                  {"12,50 TL", "on iki lira elli kuruş"},
                  {"12,05 TL", "on iki lira beş kuruş"},
                  {"0,50 TL", "elli kuruş"},
                  {"12,00 TL", "on iki lira"},
                  {"1.250,50 TL", "bin iki yüz elli lira elli kuruş"},
                  {"12,5 TL", std::nullopt},
                  {"-5 TL", "eksi beş lira"},
                  {"−₺5", "eksi beş lira"},
                  {"₺5 bin", "beş bin lira"},
                  {"₺5k", "beş bin lira"},
                  {"₺5 k", "beş bin lira"},
                  {"-₺5 bin", std::nullopt},
                  {"5 bin TL", std::nullopt},
                  {"100 TL/saat", "yüz lira bölü saat"},
                  {"100 TL / kg", "yüz lira bölü kilogram"},
                  {"5-10 TL", "beş ila on lira"},
                  {"5 TL - 10 TL", "beş lira ila on lira"},
                  {"US$5", "beş amerikan doları"},
                  {"US$5,5", "US beş virgül beş dolar"},
                  {"05 TL", std::nullopt}});
}

TEST(TurkishMeasures, ReadNumbersAndRangesBeforeUnits)
{
    // The space before the unit may be missing, and a full stop after it is dropped. Capitals tell
    // units apart: "MB" is "megabayt", "Mb" is "megabit". A scale word may stand between number
    // and unit, an unknown word such as "xy" may not. Both the hyphen and the minus sign make the
    // number negative, while between two numbers the hyphen makes a range with the unit spoken
    // once, at the end.
    expect_cases(readings_of(measure_class), {{"5 km", "beş kilometre"},
                                              {"5km", "beş kilometre"},
                                              {"5 km.", "beş kilometre"},
                                              {"-3 °C", "eksi üç derece"},
                                              {"−3 °C", "eksi üç derece"},
                                              {"2,5 kg", "iki virgül beş kilogram"},
                                              {"10-20 m²", "on ila yirmi metrekare"},
                                              {"10 - 20 km", "on ila yirmi kilometre"},
                                              {"5 milyon km", "beş milyon kilometre"},
                                              {"5 xy km", std::nullopt},
                                              {"100 MB", "yüz megabayt"},
                                              {"100 Mb", "yüz megabit"},
                                              {"60 km/s", "altmış kilometre bölü saat"}});
}

TEST(TurkishDates, ReadMonthNamesNumbersErasDecadesAndYearRanges)
{
    // Numeric dates put the day first with full stops, slashes or hyphens. The form with the year
    // first returns a date token with its fields instead of plain words, which is why these two
    // rows look different. Zeros before a day or month are not spoken. A month above twelve is
    // refused, so "15.13" is no date. Month names may be shortened or small, but not in capitals.
    // The era is spoken before the year wherever it is written. A range of years needs four digits
    // on both sides, so "990-2000" has no reading here.
    expect_cases(readings_of(date_class), {{"15 Mart", "on beş mart"},
                                           {"15 Mart 2024", "on beş mart iki bin yirmi dört"},
                                           {"1 Oca. 2000", "bir ocak iki bin"},
                                           {"15 mart", "on beş mart"},
                                           {"15 MART", std::nullopt},
                                           {"15.03.2024", "on beş mart iki bin yirmi dört"},
                                           {"15/03/2024", "on beş mart iki bin yirmi dört"},
                                           {"15-3-2024", "on beş mart iki bin yirmi dört"},
                                           {"2024-03-15", "date { year: \"iki bin yirmi dört\" month: \"mart\" day: \"on beş\" }"},
                                           {"15.03", "on beş mart"},
                                           {"15.03.", "on beş mart"},
                                           {"15.13", std::nullopt},
                                           {"05.03.2024", "beş mart iki bin yirmi dört"},
                                           {"05 Mart", "beş mart"},
                                           {"2024-03-01", "date { year: \"iki bin yirmi dört\" month: \"mart\" day: \"bir\" }"},
                                           {"35.03.2024", "otuz beş mart iki bin yirmi dört"},
                                           {"40.03.2024", std::nullopt},
                                           {"MÖ 500", "milattan önce beş yüz"},
                                           {"500 MÖ", "milattan önce beş yüz"},
                                           {"1453 MS", "milattan sonra bin dört yüz elli üç"},
                                           {"M.Ö. 500", "milattan önce beş yüz"},
                                           {"1980s", "bin dokuz yüz seksenler"},
                                           {"80s", "seksenler"},
                                           {"1970s", std::nullopt},
                                           {"1990-2000", "bin dokuz yüz doksan ila iki bin"},
                                           {"1990 – 2000", "bin dokuz yüz doksan ila iki bin"},
                                           {"990-2000", std::nullopt},
                                           {"15 Mart 0999", std::nullopt}});
}

TEST(TurkishTimes, ReadClockTimesZonesPrefixesAndRanges)
{
    // Minutes of "00" are silent unless seconds follow: "14:00" is "on dört", but "14:00:00"
    // speaks the zeros. A minute below ten keeps its zero. An hour such as "07" loses it, while
    // "00" is spoken as two zeros. Minutes need two digits and stop at 59, and hour 24 is refused.
    // A zone needs a space before it and is spelled out. After "saat" or "kl." a bare hour is
    // enough, and both are spoken "saat". Each end of a range follows the same rules.
    expect_cases(readings_of(time_class), {{"14:30", "on dört otuz"},
                                           {"14:05", "on dört sıfır beş"},
                                           {"14:00", "on dört"},
                                           {"14:00:00", "on dört sıfır sıfır sıfır sıfır"},
                                           {"0:30", "sıfır otuz"},
                                           {"00:30", "sıfır sıfır otuz"},
                                           {"07:15", "yedi on beş"},
                                           {"24:00", std::nullopt},
                                           {"14:60", std::nullopt},
                                           {"14:3", std::nullopt},
                                           {"1:30:15:10", std::nullopt},
                                           {"14:30 UTC", "on dört otuz u t c"},
                                           {"3:15 ö.s.", "üç on beş öğleden sonra"},
                                           {"14:30UTC", std::nullopt},
                                           {"saat 5", "saat beş"},
                                           {"saat 14:30", "saat on dört otuz"},
                                           {"Saat 9:00", "saat dokuz"},
                                           {"kl. 8", "saat sekiz"},
                                           {"09:00-17:30", "dokuz ila on yedi otuz"},
                                           {"09:00 – 17:30", "dokuz ila on yedi otuz"}});
}

TEST(TurkishTelephoneNumbers, ReadEveryGroupingAndExtension)
{
    // A group can be read as a number or digit by digit, and the readings list the combinations
    // with the last group changing fastest. "555 12 34" therefore has 2 x 2 x 2 = 8, but needs a
    // prefix or an extension to be taken at all. The extension is read as a number and adds no
    // choices: "55 12 ankn. 12" has four. It is refused with five digits or a leading zero, and
    // after a single group. For groups of one digit both ways agree, so "5-6" is listed once.
    expect_cases(readings_of(telephone_class),
                 {{"tel: 112", "telefon bir bir iki"},
                  {"555 12 34", std::nullopt},
                  {"tel: 555 12 34",
                   "telefon beş yüz elli beş on iki otuz dört | telefon beş yüz elli beş on iki üç dört | "
                   "telefon beş yüz elli beş bir iki otuz dört | telefon beş yüz elli beş bir iki üç dört | "
                   "telefon beş beş beş on iki otuz dört | telefon beş beş beş on iki üç dört | "
                   "telefon beş beş beş bir iki otuz dört | telefon beş beş beş bir iki üç dört"},
                  {"555 12 34 dahili 123", "beş yüz elli beş on iki otuz dört dahili yüz yirmi üç | "
                                           "beş yüz elli beş on iki üç dört dahili yüz yirmi üç | "
                                           "beş yüz elli beş bir iki otuz dört dahili yüz yirmi üç | "
                                           "beş yüz elli beş bir iki üç dört dahili yüz yirmi üç | "
                                           "beş beş beş on iki otuz dört dahili yüz yirmi üç | "
                                           "beş beş beş on iki üç dört dahili yüz yirmi üç | "
                                           "beş beş beş bir iki otuz dört dahili yüz yirmi üç | "
                                           "beş beş beş bir iki üç dört dahili yüz yirmi üç"},
                  {"55 12 ankn. 12", "elli beş on iki dahili on iki | elli beş bir iki dahili on iki | "
                                     "beş beş on iki dahili on iki | beş beş bir iki dahili on iki"},
                  {"55 12 ankn 12", "elli beş on iki dahili on iki | elli beş bir iki dahili on iki | "
                                    "beş beş on iki dahili on iki | beş beş bir iki dahili on iki"},
                  {"555 12 34 dahili 12345", std::nullopt},
                  {"555 12 34 dahili 012", std::nullopt},
                  {"555 dahili 12", std::nullopt},
                  {"tel: 5551234", std::nullopt},
                  {"tel: 1 2 3 4 5 6 7", std::nullopt},
                  {"tel: 5-6", "telefon beş altı"},
                  {"tel: 5 - 6", "telefon beş altı"},
                  {"tel: 5  6", "telefon beş altı"}});
    // Costs: a group read digit by digit adds 500,000 to the candidate.
    std::vector<std::int64_t> extras;
    // The counting mode can note the added cost of each reading without building its text. The
    // vector is handed over by address, so it has to live as long as the counting goes on.
    Readings counted(false);
    counted.record_extra_costs(&extras);
    tr_class_readings(telephone_class, "(0212) 555 12 34", counted);
    ASSERT_FALSE(extras.empty());
    // The first reading takes its groups as numbers and costs nothing extra, so it is the one
    // preferred within the class.
    EXPECT_EQ(extras.front(), 0);
    Readings listed(true);
    tr_class_readings(telephone_class, "(0212) 555 12 34", listed);
    const auto& items = listed.items();
    // In this reading "212" alone is spoken digit by digit. The zero before it is spoken
    // separately in the first reading as well, "sıfır iki yüz on iki", and so adds no cost.
    const auto digits_first = std::find_if(items.begin(), items.end(), [](const TrReading& r) {
        return r.text == "sıfır iki bir iki beş yüz elli beş on iki otuz dört";
    });
    ASSERT_NE(digits_first, items.end());
    // The position in the list is used as index into the costs, which works because both modes
    // produce the readings in the same order. One group read singly means the added cost is
    // charged once.
    EXPECT_EQ(extras[static_cast<std::size_t>(digits_first - items.begin())], tr_digit_by_digit_cost);
    EXPECT_EQ(items.front().text, "sıfır iki yüz on iki beş yüz elli beş on iki otuz dört");
    // A country code of one digit comes before the two-digit one.
    const auto plus = readings_of(telephone_class)("+90 212 555 12 34").value();
    EXPECT_LT(plus.find("artı dokuz sıfır iki yüz on iki beş yüz elli beş on iki otuz dört"),
              plus.find("artı doksan iki yüz on iki beş yüz elli beş on iki otuz dört"));
}

TEST(TurkishTagger, StartsSpansOnlyAfterCharactersThatAreNoLettersOrDigits)
{
    EXPECT_TRUE(proposals("abc", 1).empty());
    EXPECT_TRUE(proposals("abc", 2).empty());
    // A rank is the class number times 1000 plus the number of the reading, so this plain word is
    // reading 0 of the name class.
    EXPECT_EQ(proposals("abc", 0), (std::vector<Proposal>{{3, tr_name_cost, name_class * 1000}}));
    // The hyphen follows a letter and starts nothing, while the "b" after it does.
    EXPECT_TRUE(proposals("a-b", 1).empty());
    EXPECT_EQ(proposals("a-b", 2), (std::vector<Proposal>{{3, tr_name_cost, name_class * 1000}}));
    // A word with a mark inside is offered up to the mark and also whole, at the same cost.
    EXPECT_EQ(proposals("foo.bar", 0),
              (std::vector<Proposal>{{3, tr_name_cost, name_class * 1000}, {7, tr_name_cost, name_class * 1000}}));
    // A signed word: as written, and as "yaklaşık" and the word.
    EXPECT_EQ(proposals("~abc", 0), (std::vector<Proposal>{{4, tr_name_cost, name_class * 1000},
                                                           {4, tr_name_cost, name_class * 1000 + 1}}));
    EXPECT_EQ(rendered("~abc", 4, name_class * 1000), "name: \"~abc\"");
    // The text closes one token and opens the next, so a single candidate yields two tokens; the
    // outermost braces are not part of it.
    EXPECT_EQ(rendered("~abc", 4, name_class * 1000 + 1), "name: \"yaklaşık\" } tokens { name: \"abc\"");
    // With a space between, the sign can stand alone and end at 1. The spoken form over the whole
    // text is then reading 0 and not 1, since no form as written is offered for that span.
    EXPECT_EQ(proposals("~ abc", 0), (std::vector<Proposal>{{1, tr_name_cost, name_class * 1000},
                                                            {5, tr_name_cost, name_class * 1000}}));
    EXPECT_EQ(rendered("~ abc", 5, name_class * 1000), "name: \"yaklaşık\" } tokens { name: \"abc\"");
    // The no-break space keeps the two words of the sign inside one name.
    EXPECT_EQ(rendered("±abc", 4, name_class * 1000 + 1), "name: \"artı\u00A0eksi\" } tokens { name: \"abc\"");
}

TEST(TurkishTagger, RanksByClassAndReadingAndRendersTheReadingNumberBack)
{
    // "5" alone: one cardinal, and no plain word where the cardinal is cheaper.
    EXPECT_EQ(proposals("5", 0), (std::vector<Proposal>{{1, 1080000, cardinal_class * 1000}}));
    // The class readings use ordinary spaces; in the rendered token they become no-break spaces,
    // so several words stay one name.
    EXPECT_EQ(rendered("42", 2, cardinal_class * 1000), "name: \"kırk\u00A0iki\"");
    EXPECT_EQ(rendered("007", 3, cardinal_class * 1000), "name: \"sıfır\u00A0sıfır\u00A0yedi\"");
    EXPECT_TRUE(proposals("1234567890123456", 0).size() == 1); // only the plain word
    // "Louis XV": reading 1 of the Roman class has rank 7001.
    const CodePoints chars = to_code_points("Louis XV");
    std::vector<SpanCandidate> out;
    tr_tagger().propose(chars, 0, out);
    // The search goes by rank and not by place in the list, which also holds the candidates of
    // other classes and ends.
    const auto second = std::find_if(out.begin(), out.end(), [](const SpanCandidate& c) { return c.rank == 7001; });
    ASSERT_NE(second, out.end());
    EXPECT_EQ(second->weight, 1060000);
    // Rendering recovers the reading from the rank: 7001 is class 7, reading 1, the cardinal "on
    // beş" after the ordinal "on beşinci". The rank must stay unchanged by it.
    tr_tagger().render(chars, 0, *second);
    EXPECT_EQ(second->rank, 7001);
    EXPECT_EQ(second->text, "name: \"louis\u00A0on\u00A0beş\"");
    // "~5": its own reading, then "yaklaşık" and the reading of "5".
    EXPECT_EQ(rendered("~5", 2, cardinal_class * 1000), "name: \"yaklaşık\u00A0beş\"");
    EXPECT_EQ(rendered("~5", 2, cardinal_class * 1000 + 1), "name: \"yaklaşık\" } tokens { name: \"beş\"");
}

TEST(TurkishTagger, StaysLinearOnLongRuns)
{
    // A plain run longer than a piece is still offered whole.
    const std::string letters(300, 'a');
    // Two hundred times "a." and a last letter make 401 characters with a possible break at each
    // full stop, the case in which offers could pile up.
    const std::string dotted = [] {
        std::string s;
        for (int i = 0; i < 200; ++i)
            s += "a.";
        return s + "a";
    }();
    const auto whole = [](std::string_view text) {
        // The end is compared with the length in code points, the unit in which candidates count.
        const auto at_zero = proposals(text, 0);
        return std::any_of(at_zero.begin(), at_zero.end(),
                           [&](const Proposal& p) { return p.end == to_code_points(text).size(); });
    };
    EXPECT_TRUE(whole(letters));
    EXPECT_TRUE(whole(dotted));
    // The offers at one start stay within a fixed bound although the text has 200 full stops. With
    // a bound per start, the offers over a whole text grow with its length and not with its
    // square.
    EXPECT_LE(proposals(dotted, 0).size(), tr_longest_plain_piece);
}

} // namespace
} // namespace tavro::normaliser::tr
