/*
 * Turns digit text into Hebrew words and offers the weighted cardinal readings of a span.
 * he_cardinal_words checks the shape, strips thousands commas and passes the digits to
 * words_of_digits, which splits off billions, millions and thousands, each level handing its
 * remainder to the next smaller one. The gender asked for reaches just the part below one
 * thousand. he_cardinal_readings tests each number with he_is_plain_number and then uses its words
 * unchecked, so that test and he_cardinal_words must accept the same texts in the feminine. No
 * state is kept between calls.
 */
#include "lang/he/cardinal.h"

#include "lang/common/spoken_digits.h"
#include "lang/he/tables.h"
#include "lang/he/text_helpers.h"

#include <algorithm>
#include <cstdint>

namespace tavro::normaliser::he {
namespace {

// Twelve digits keep the count of billions at 999 or less, the most that below_thousand can say.
constexpr std::size_t longest_number = 12;
constexpr std::int64_t plain_weight = 2'050'000;
constexpr std::int64_t negative_weight = 1'950'000;
constexpr std::int64_t cardinal_range_weight = 2'000'000;
constexpr std::int64_t ratio_weight = 3'050'000;
constexpr std::int64_t list_weight = 2'250'000;
constexpr std::string_view vav = " ו";

std::string below_thousand(unsigned n, bool masculine)
{
    // Zero to nineteen come straight from the table, so zero has a word here. The callers above
    // pass a remainder only when it is not zero.
    if (n <= 19)
        return he_ones(masculine)[n];
    const unsigned h = n / 100;
    const unsigned r = n % 100;
    std::string out = h > 0 ? he_hundreds()[h] : std::string();
    if (r == 0)
        return out;
    if (h > 0)
        out += vav;
    if (r <= 19)
        return out + he_ones(masculine)[r];
    out += he_tens()[r / 10];
    if (r % 10 > 0)
        out += std::string(vav) + he_ones(masculine)[r % 10];
    return out;
}

// A remainder after a thousands, millions or billions head.
void join_remainder(std::string& out, std::uint64_t r, const std::string& words)
{
    // A remainder up to 19 or a round ten takes the vav, the rest a plain space: in 1,020 the 20
    // is joined by the vav, in 1,021 the 21 by a space, its vav standing between twenty and one.
    out += (r <= 19 || (r < 100 && r % 10 == 0)) ? vav : std::string_view(" ");
    out += words;
}

std::string below_million(std::uint64_t n, bool masculine)
{
    if (n < 1000)
        return below_thousand(static_cast<unsigned>(n), masculine);
    const unsigned k = static_cast<unsigned>(n / 1000);
    // One to ten thousand are whole table entries, so 10,999 takes entry 10. From 11,000 on the
    // count is said in the masculine before the singular: 25,000 is 25 and then "אלף".
    std::string out = n < 11'000 ? he_thousands()[k] : below_thousand(k, true) + " אלף";
    if (const std::uint64_t r = n % 1000; r > 0)
        join_remainder(out, r, below_thousand(static_cast<unsigned>(r), masculine));
    return out;
}

// The head of a count of millions or billions: one, two, or a masculine count.
std::string scale_head(std::uint64_t count, std::string_view scale)
{
    // One is the bare scale word and two takes the short "שני" in place of the table's form.
    // Counts from 3 to 999 go through below_thousand.
    if (count == 1)
        return std::string(scale);
    if (count == 2)
        return "שני " + std::string(scale);
    return below_thousand(static_cast<unsigned>(count), true) + " " + std::string(scale);
}

std::string below_billion(std::uint64_t n, bool masculine)
{
    if (n < 1'000'000)
        return below_million(n, masculine);
    std::string out = scale_head(n / 1'000'000, "מיליון");
    if (const std::uint64_t r = n % 1'000'000; r > 0)
        join_remainder(out, r, below_million(r, masculine));
    return out;
}

std::optional<std::string> words_of_digits(std::string_view text, bool masculine)
{
    // A lone "0" passes but "05" does not. The length limit is checked before the value is summed
    // up, so the 64-bit sum cannot overflow.
    if (text.empty() || !is_ascii_digits(text) || (text.size() >= 2 && (text[0] == '0' || text.size() > longest_number)))
        return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : text)
        v = v * 10 + static_cast<unsigned>(c - '0');
    if (v < 1'000'000'000)
        return below_billion(v, masculine);
    std::string out = scale_head(v / 1'000'000'000, "מיליארד");
    if (const std::uint64_t r = v % 1'000'000'000; r > 0)
        join_remainder(out, r, below_billion(r, masculine));
    return out;
}

// Thousands written with commas: one to three digits, then groups of three.
bool comma_grouped(std::string_view text, std::size_t& digits)
{
    digits = 0;
    bool first = true;
    return each_piece(text, ",", [&](std::string_view group) {
        // "1,234" passes, while "12,34" fails on its second group and ",123" on its empty first
        // one.
        const bool ok = is_ascii_digits(group) && (first ? !group.empty() && group.size() <= 3 : group.size() == 3);
        first = false;
        digits += group.size();
        return ok;
    });
}

std::string spaced_join(std::string_view left, std::string_view word, std::string_view right)
{
    std::string out(left);
    out += word;
    out += right;
    return out;
}

} // namespace

// The result is a length in bytes, since the text is UTF-8: one for the hyphen, two for the maqaf,
// three for the en and em dashes, and zero where no dash begins.
std::size_t he_dash_length(std::string_view text, std::size_t i)
{
    if (text[i] == '-')
        return 1;
    for (const std::string_view dash : {std::string_view("\u05BE"), std::string_view("\u2013"), std::string_view("\u2014")})
        if (text.substr(i, dash.size()) == dash)
            return dash.size();
    return 0;
}

std::size_t he_sign_length(std::string_view text)
{
    if (text.starts_with("-"))
        return 1;
    // The minus sign U+2212 takes three bytes. En and em dashes do not count as signs, only as
    // range dashes.
    return text.starts_with("\u2212") ? 3 : 0;
}

std::optional<std::string> he_cardinal_words(std::string_view text, bool masculine)
{
    if (text.find(',') != std::string_view::npos) {
        std::size_t digits = 0;
        // The grouping is checked before the commas go, or "1,2" would be read as twelve.
        if (!comma_grouped(text, digits))
            return std::nullopt;
        std::string joined;
        each_piece(text, ",", [&](std::string_view group) {
            joined += group;
            return true;
        });
        return words_of_digits(joined, masculine);
    }
    // Only the feminine reads leading zeros. In the masculine "05" falls through to
    // words_of_digits and gives none, which he_cardinal_readings uses to fall back to the
    // feminine.
    if (!masculine && text.size() >= 2 && text[0] == '0' && is_ascii_digits(text))
        return spoken_digits(text, he_ones(false));
    return words_of_digits(text, masculine);
}

bool he_is_plain_number(std::string_view text)
{
    if (text.find(',') != std::string_view::npos) {
        std::size_t digits = 0;
        // The leading zero is refused because "0,123" would join to "0123", which has no words.
        // The limit counts digits without commas, so "123,456,789,012" still passes.
        return text[0] != '0' && comma_grouped(text, digits) && digits <= longest_number;
    }
    // A text with leading zeros may be longer than twelve digits, as it is read digit by digit and
    // never becomes a value.
    return !text.empty() && is_ascii_digits(text) && (text.size() <= longest_number || text[0] == '0');
}

bool he_is_plural_shape(std::u32string_view noun)
{
    // A word that is nothing but the ending is no plural, hence the minimum of three letters. The
    // ending with a double yod is left out.
    return noun.size() > 2 && (noun.ends_with(U"\u05D9\u05DD") || noun.ends_with(U"\u05D5\u05EA")) &&
           !noun.ends_with(U"\u05D9\u05D9\u05DD");
}

bool he_noun_is_masculine(std::u32string_view noun)
{
    // Feminine nouns whose plural ends in -ים, masculine ones whose plural
    // ends in -ות, and singulars counted after a number.
    static constexpr std::u32string_view feminine_im[] = {
        U"שנים", U"נשים", U"ערים", U"מילים", U"ביצים", U"פעמים", U"אבנים", U"יונים", U"דבורים", U"עזים", U"תאנים"};
    static constexpr std::u32string_view masculine_ot[] = {
        U"חלונות", U"שולחנות", U"מקומות", U"לילות", U"קולות", U"אבות", U"רחובות", U"דורות", U"כוחות", U"חובות",
        U"ארונות", U"שבועות", U"כסאות", U"כיסאות", U"מוסדות", U"אוצרות", U"זוגות", U"חלומות", U"לוחות", U"סודות",
        U"קירות", U"שמות", U"עורות", U"צבאות"};
    static constexpr std::u32string_view masculine_singular[] = {U"איש", U"אחוז"};
    const auto in = [&](const auto& list) { return std::find(std::begin(list), std::end(list), noun) != std::end(list); };
    // The lists come before the ending: "שנים" would pass for masculine by its -ים, and "שולחנות"
    // would fall through to feminine.
    if (in(masculine_singular) || in(masculine_ot))
        return true;
    if (in(feminine_im) || noun.ends_with(U"\u05D9\u05D9\u05DD"))
        return false;
    return noun.size() > 2 && noun.ends_with(U"\u05D9\u05DD");
}

void he_cardinal_readings(std::string_view t, bool with_words, HeReadings& out)
{
    // With an empty noun neither gender rule applies, so all the readings come out feminine.
    he_cardinal_readings(t, std::u32string_view(), with_words, out);
}

bool he_singular_is_masculine(std::u32string_view noun)
{
    // Feminine singulars end in ה or ת, but for a few masculine ones; a few
    // feminine ones have neither ending.
    static constexpr std::u32string_view masculine_in_feminine_ending[] = {
        U"בית", U"זית", U"צוות", U"שירות", U"מוות", U"לילה", U"מורה", U"קו"};
    static constexpr std::u32string_view feminine_without_ending[] = {
        U"עיר", U"ארץ", U"אם", U"דרך", U"רגל", U"יד", U"עין", U"אבן", U"שמש", U"נפש", U"כוס", U"פעם",
        U"אוזן", U"בטן", U"כף", U"ציפור", U"חצר", U"סכין"};
    const auto in = [&](const auto& list) { return std::find(std::begin(list), std::end(list), noun) != std::end(list); };
    // Exceptions are settled before the ending is looked at: "לילה" would otherwise be feminine by
    // its ה, and "עיר" masculine for lack of one.
    if (in(masculine_in_feminine_ending))
        return true;
    if (in(feminine_without_ending))
        return false;
    return !noun.ends_with(U"\u05D4") && !noun.ends_with(U"\u05EA");
}

void he_cardinal_readings(std::string_view t, std::u32string_view noun, bool with_words, HeReadings& out)
{
    // One counts a singular noun, whose gender its ending shows ("אחד עט",
    // "אחת מחברת"); other numbers a plural.
    const bool singular = with_words && t == "1" && noun.size() >= 2 && !he_is_plural_shape(noun);
    const bool masculine = singular ? he_singular_is_masculine(noun)
                                    : with_words && !noun.empty() && he_noun_is_masculine(noun);
    const bool before_plural = with_words && he_is_plural_shape(noun);
    // Call this only with text that he_is_plain_number has accepted, because the last line
    // dereferences the optional without a test.
    const auto words = [&](std::string_view number) {
        if (!with_words)
            return std::string();
        if (number == "2" && before_plural)
            return std::string(masculine ? "שני" : "שתי");
        // Leading zeros are said digit by digit, in the feminine only.
        if (masculine)
            if (auto agreeing = he_cardinal_words(number, true))
                return *std::move(agreeing);
        return *he_cardinal_words(number, false);
    };
    if (he_is_plain_number(t))
        out.push_back({words(t), plain_weight});
    if (const std::size_t sign = he_sign_length(t); sign > 0 && he_is_plain_number(t.substr(sign)))
        out.push_back({with_words ? "מינוס " + words(t.substr(sign)) : std::string(), negative_weight});
    // Every dash or colon is tried as the split, and both sides must be plain numbers. "1-2-3"
    // thus gives nothing, and neither does the sign of "-5", whose left side is empty.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool colon = t[i] == ':';
        const std::size_t length = colon ? 1 : he_dash_length(t, i);
        if (length == 0)
            continue;
        const std::string_view left = t.substr(0, i);
        const std::string_view right = t.substr(i + length);
        if (!he_is_plain_number(left) || !he_is_plain_number(right))
            continue;
        out.push_back({with_words ? spaced_join(words(left), colon ? " ל" : " עד ", words(right)) : std::string(),
                       colon ? ratio_weight : cardinal_range_weight});
    }
    // A text can be both a grouped number and a list: "1,234" gets the plain reading and also one
    // as 1 and 234, with the higher list weight.
    if (t.find(',') != std::string_view::npos &&
        each_piece(t, ",", [](std::string_view part) { return he_is_plain_number(part); })) {
        std::string list;
        if (with_words)
            each_piece(t, ",", [&](std::string_view part) {
                list += list.empty() ? "" : ", ";
                list += words(part);
                return true;
            });
        out.push_back({std::move(list), list_weight});
    }
}

} // namespace tavro::normaliser::he
