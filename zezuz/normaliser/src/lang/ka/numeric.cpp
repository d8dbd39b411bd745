/*
 * Turns the text of one numeric span into token fields with Georgian words: cardinals, ranges,
 * ordinals, fractions and decimals. The readers first take off a minus or a hyphenated case
 * ending, then cut the rest at its separators, and leave the number words to the graph_utils
 * functions. Text that does not fit gives an empty result. Some readers return several candidates
 * for the same text, with costs added up from the parts, and leave the choice to the caller. The
 * functions share no changing state, so they can be called in any order.
 */
#include "lang/ka/numeric.h"

#include "lang/common/numbers.h"
#include "lang/common/one_space.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ka {
namespace {

constexpr std::string_view minus_sign = "\u2212";
constexpr std::string_view nbsp = "\u00A0";
// Counted in code points, not in bytes; a Georgian letter takes three bytes in UTF-8.
constexpr std::size_t longest_ending_letters = 12;
constexpr std::size_t longest_grouped_digits = 15;
// The three fraction limits fit together: five leading zeros and six further digits make eleven.
// "00000123456" is the longest form accepted.
constexpr std::size_t longest_fraction_digits = 11;
constexpr std::size_t most_fraction_zeros = 5;
constexpr std::size_t most_fraction_significant = 6;
constexpr std::size_t longest_quantity_head = 6;
constexpr double ending_cost = 0.05;
// Below zero on purpose of ranking: "1990-იანები" also matches the general ending rule at 0.05,
// and the decade reading has to cost less than that.
constexpr double decade_cost = -0.3;
constexpr std::string_view colon_word = " ორწერტილი ";
constexpr std::string_view decade_word = "იანი";
constexpr std::string_view decade_years = " წლები";
constexpr std::array<std::string_view, 5> decade_endings{"იანი წლები", "იანები", "იანებში", "იანების", "იანებით"};

// rest is what remains of a marker after "ლ" or "ელ"; word is the full form of "first" in that
// case. For "ელს" the rest is "ს", which gives "პირველს".
struct FirstForm {
    std::string_view rest;
    std::string_view word;
};
constexpr std::array<FirstForm, 10> first_forms{{{"ი", "პირველი"},
                                                 {"ს", "პირველს"},
                                                 {"მა", "პირველმა"},
                                                 {"ის", "პირველის"},
                                                 {"ით", "პირველით"},
                                                 {"ად", "პირველად"},
                                                 {"ში", "პირველში"},
                                                 {"ზე", "პირველზე"},
                                                 {"იდან", "პირველიდან"},
                                                 {"ამდე", "პირველამდე"}}};

// The word for "first" that a marker ending ("ლი", "ელს", ...) chooses.
std::optional<std::string> first_form(std::string_view ending)
{
    std::string_view rest;
    if (ending.starts_with("ელ"))
        rest = ending.substr(std::string_view("ელ").size());
    else if (ending.starts_with("ლ"))
        rest = ending.substr(std::string_view("ლ").size());
    else
        return std::nullopt;
    // The rest must match a whole entry. An ending outside the table gives no ordinal instead of a
    // guessed form.
    for (const FirstForm& form : first_forms)
        if (form.rest == rest)
            return std::string(form.word);
    return std::nullopt;
}

// A marker is either a bare power of ten (6 for a million, 9 for a milliard, 12 for a trillion) or
// the written word for thousand. Both spellings of thousand lead to the same word.
struct Quantity {
    std::string_view marker;
    std::string_view words;
};
constexpr std::array<Quantity, 5> quantities{
    {{"6", "მილიონი"}, {"9", "მილიარდი"}, {"12", "ტრილიონი"}, {"ათას", "ათასი"}, {"ათასი", "ათასი"}}};

// The range stops before U+10FB, which is a punctuation mark in the Georgian block.
bool is_georgian_letter(char32_t c) { return c >= 0x10D0 && c <= 0x10FA; }


// The byte offset and length of the first (or last) hyphen, or npos.
std::pair<std::size_t, std::size_t> find_hyphen(std::string_view text, bool last)
{
    for (std::size_t n = 0; n < text.size(); ++n) {
        // Going backwards still finds a three-byte dash, because ka_hyphen_at matches at its first
        // byte and ignores the bytes inside it.
        const std::size_t i = last ? text.size() - 1 - n : n;
        if (const std::size_t length = ka_hyphen_at(text, i))
            return {i, length};
    }
    return {std::string_view::npos, 0};
}

// The quantity word after the last space, and the head before it.
std::optional<std::string_view> split_quantity(std::string_view& head)
{
    // Only a plain space separates the quantity. head is shortened solely on a match, so a caller
    // can go on with it in either case: "2,5 ათას" leaves "2,5", and "1 234" stays whole.
    const std::size_t space = head.rfind(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view marker = head.substr(space + 1);
    for (const Quantity& quantity : quantities)
        if (marker == quantity.marker) {
            head = head.substr(0, space);
            return quantity.words;
        }
    return std::nullopt;
}

// The head's digits with spaces skipped, for a quantity without separator.
std::optional<std::string> quantity_digits(std::string_view head)
{
    std::string digits;
    for (char c : head) {
        // Spaces are dropped wherever they stand, so "10 000" becomes "10000" without a check of
        // the group lengths.
        if (c == ' ')
            continue;
        if (!is_ascii_digit(c))
            return std::nullopt;
        digits.push_back(c);
    }
    // One to six digits, and a leading 0 only as the lone "0". This keeps the result within what
    // ka_cardinal_text accepts, and ka_decimal_fields relies on that when it dereferences the
    // words.
    if (digits.empty() || digits.size() > longest_quantity_head || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    return digits;
}

// The words of a fraction's digits; none when it breaks the limits.
std::optional<std::string> fraction_words(std::string_view fraction)
{
    if (!is_ascii_digits(fraction) || fraction.size() > longest_fraction_digits)
        return std::nullopt;
    // Leading zeros are spoken one by one and the rest as a single cardinal: "05" has one zero and
    // gives "ნული" and then the word for 5. A fraction of zeros alone is read only when it is a
    // single "0".
    const std::size_t zeros = fraction.find_first_not_of('0');
    if (zeros == std::string_view::npos)
        return fraction.size() == 1 ? std::optional<std::string>("ნული") : std::nullopt;
    if (zeros > most_fraction_zeros || fraction.size() - zeros > most_fraction_significant)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < zeros; ++i)
        out += "ნული ";
    // Safe to dereference: one to six digits remain and the first is not 0.
    out += *ka_cardinal_text(fraction.substr(zeros));
    return out;
}

std::string cardinal_token(bool negative, std::string_view words)
{
    std::string out = "cardinal { ";
    if (negative)
        out += "negative: \"true\" ";
    out += "integer: \"";
    out += words;
    out += "\" }";
    return out;
}

// Four digits from 1000 to 9990 that end in 0. "1990" passes, "1995" and "0990" do not.
bool is_decade_year(std::string_view year)
{
    return year.size() == 4 && is_ascii_digits(year) && year[0] != '0' && year[3] == '0';
}

// written is the one-character form; it stands at the end of the text, with or without a whole
// number before it.
struct VulgarFraction {
    std::string_view written;
    std::uint32_t numerator;
    std::uint32_t denominator;
};
constexpr std::array<VulgarFraction, 18> vulgar_fractions{{{"\u00BC", 1, 4}, {"\u00BD", 1, 2}, {"\u00BE", 3, 4},
                                                          {"\u2150", 1, 7}, {"\u2151", 1, 9}, {"\u2152", 1, 10},
                                                          {"\u2153", 1, 3}, {"\u2154", 2, 3}, {"\u2155", 1, 5},
                                                          {"\u2156", 2, 5}, {"\u2157", 3, 5}, {"\u2158", 4, 5},
                                                          {"\u2159", 1, 6}, {"\u215A", 5, 6}, {"\u215B", 1, 8},
                                                          {"\u215C", 3, 8}, {"\u215D", 5, 8}, {"\u215E", 7, 8}}};
constexpr std::string_view fraction_slash = "\u2044";

// One way to read a fraction. integer is empty when there is no whole part, and then no
// integer_part field is written.
struct FractionRecord {
    std::optional<std::string> integer;
    std::string numerator;
    std::string denominator;
    double cost = 0;
};

// A number that is not read digit by digit.
std::optional<NumberReading> readable_number(std::string_view text)
{
    auto reading = ka_read_number_text(text);
    // Exact comparison works because a single reading carries the constant itself. A sum of costs
    // can't be tested like this, so the check has to come before any adding.
    if (reading && reading->cost == leading_zero_cost)
        return std::nullopt;
    return reading;
}

// "მეოთხე" → "მეოთხედი".
std::string denominator_words(std::string_view ordinal)
{
    if (ordinal.ends_with("ე"))
        ordinal.remove_suffix(std::string_view("ე").size());
    return std::string(ordinal) + "ედი";
}

} // namespace

// The length of the hyphen that starts at byte i, or 0: "-", U+2013,
// U+2014 or U+058A.
std::size_t ka_hyphen_at(std::string_view text, std::size_t i)
{
    // Positions past the end read as 0, so a hyphen cut short at the end of the text neither
    // matches nor reads out of bounds.
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0U; };
    if (byte(i) == '-')
        return 1;
    if (byte(i) == 0xD6 && byte(i + 1) == 0x8A)
        return 2;
    if (byte(i) == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0x93 || byte(i + 2) == 0x94))
        return 3;
    return 0;
}

std::string_view ka_strip_minus(std::string_view text, bool& negative)
{
    // Written on every call, whatever the caller had in it. One sign is taken at most, and an en
    // dash is not a minus: "--5" gives "-5" with negative set.
    negative = false;
    if (text.starts_with('-')) {
        negative = true;
        return text.substr(1);
    }
    if (text.starts_with(minus_sign)) {
        negative = true;
        return text.substr(minus_sign.size());
    }
    return text;
}

StemAndEnding ka_split_hyphen_suffix(std::string_view text)
{
    // The last hyphen counts, so "2020-2021-ში" splits into "2020-2021" and "ში", and a caller can
    // split the stem again to reach an inner marker.
    const auto [at, length] = find_hyphen(text, true);
    if (at == std::string_view::npos)
        return {text, std::nullopt};
    const std::string_view ending = text.substr(at + length);
    std::size_t letters = 0;
    const bool georgian = every_code_point(ending, [&](char32_t c) {
        ++letters;
        return is_georgian_letter(c);
    });
    // An ending is 1 to 12 Georgian letters and nothing else. Otherwise the whole text comes back
    // as the stem, so "10-15" and "5-" are not split.
    if (!georgian || letters == 0 || letters > longest_ending_letters)
        return {text, std::nullopt};
    return {text.substr(0, at), ending};
}

bool ka_is_number_like(std::string_view text, bool allow_georgian)
{
    // Checks the characters only, not their order, so passing is no promise of a reading. The "s"
    // and the apostrophe are there for decades such as "1990's".
    return every_code_point(text, [allow_georgian](char32_t c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '\'' || c == ',' || c == '-' || c == '.' || c == ':' || c == 's' ||
               c == 0x00A0 || c == 0x058A || c == 0x2013 || c == 0x2014 || c == 0x2212 ||
               (allow_georgian && is_georgian_letter(c));
    });
}

std::optional<double> ka_is_grouped_integer(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // A plain string has at most 15 digits and no leading 0, except for "0" itself.
    if (is_ascii_digits(text)) {
        if (text.size() <= longest_grouped_digits && (text.size() == 1 || text[0] != '0'))
            return plain_cost;
        return std::nullopt;
    }
    std::size_t digits = 0;
    std::size_t group = 0;
    std::size_t separators = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t sep = (text[i] == ' ' || text[i] == ',' || text[i] == '.') ? 1 : 0;
        if (sep == 0 && text.substr(i).starts_with(nbsp))
            sep = nbsp.size();
        if (sep > 0) {
            // group is the run of digits just ended. An empty one means a leading or doubled
            // separator; the first may have 1 to 3 digits and later ones need exactly 3. "12 345"
            // passes, "1234 567" fails on its first group.
            if (group == 0 || (separators == 0 && group > 3) || (separators > 0 && group != 3))
                return std::nullopt;
            ++separators;
            group = 0;
            i += sep;
            continue;
        }
        // The first digit of a grouped number can't be 0; later groups may start with it, as in "1
        // 000".
        if (!is_ascii_digit(text[i]) || (digits == 0 && text[i] == '0'))
            return std::nullopt;
        ++digits;
        ++group;
        ++i;
    }
    // The last group has no separator after it, so its length is checked here: "1,23" ends with a
    // group of 2 and is refused. Separators need not be alike, so "1.234,567" counts as grouped.
    if (separators == 0 || group != 3 || digits > longest_grouped_digits)
        return std::nullopt;
    return grouped_cost;
}

std::optional<double> ka_is_decimal_number(std::string_view text)
{
    bool negative = false;
    std::string_view head = ka_strip_minus(text, negative);
    // Must run before the search for a separator, since it cuts the quantity word off head.
    const bool has_quantity = split_quantity(head).has_value();
    // The last separator starts the fraction and earlier ones group the integer: "1.234,5" is
    // 1.234 and 5 at the grouped cost. "1,234" counts as decimal here with fraction 234, although
    // ka_is_grouped_integer accepts it as well.
    const std::size_t separator = head.find_last_of(",.");
    if (separator == std::string_view::npos) {
        // Without a separator only a quantity makes the number a decimal, as in "5 ათას".
        if (has_quantity && quantity_digits(head))
            return plain_cost;
        return std::nullopt;
    }
    const auto integer_cost = ka_is_grouped_integer(head.substr(0, separator));
    if (!integer_cost || !fraction_words(head.substr(separator + 1)))
        return std::nullopt;
    return integer_cost;
}

std::optional<NumberReading> ka_range_words(std::string_view text)
{
    // The first hyphen divides the range, and each side must be a readable number by itself.
    const auto [at, length] = find_hyphen(text, false);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto left = ka_read_number_text(text.substr(0, at));
    const auto right = ka_read_number_text(text.substr(at + length));
    // A side such as "05" is refused before the costs are added, while its mark can still be seen.
    if (!left || !right || left->cost == leading_zero_cost || right->cost == leading_zero_cost)
        return std::nullopt;
    NumberReading out;
    // "10-15" becomes "from 10 to 15" in words: "დან" joins the left number and "მდე" the right
    // one.
    out.words = ka_attach_case_suffix(left->words, "დან");
    out.words += ' ';
    out.words += ka_attach_case_suffix(right->words, "მდე");
    out.cost = left->cost + right->cost;
    return out;
}

std::vector<TokenReading> ka_cardinal_candidates(std::string_view text)
{
    std::vector<TokenReading> out;
    bool negative = false;
    const std::string_view rest = ka_strip_minus(text, negative);
    // The rules below are independent, and each that fits adds a candidate; nothing is sorted or
    // dropped.
    if (const auto plain = ka_read_number_text(rest))
        out.push_back({cardinal_token(negative, plain->words), plain->cost});
    // After a minus only the plain number is read. Going on would take that sign for the hyphen of
    // a range or an ending.
    if (negative)
        return out;
    if (const auto range = ka_range_words(text))
        out.push_back({cardinal_token(false, range->words), range->cost});
    const StemAndEnding split = ka_split_hyphen_suffix(text);
    // Endings in "ე", and "ლ" after 1, mark ordinals such as "5-ე" and "1-ლი". They belong to
    // ka_ordinal_candidates and must not turn up as cardinals too.
    if (split.ending && !split.ending->starts_with("ე") && !(split.stem == "1" && split.ending->starts_with("ლ"))) {
        const auto stem = ka_read_number_text(split.stem);
        if (stem && stem->cost != leading_zero_cost)
            out.push_back({cardinal_token(false, ka_attach_case_suffix(stem->words, *split.ending)), stem->cost + ending_cost});
    }
    for (std::string_view suffix : {std::string_view("s"), std::string_view("'s")}) {
        // The exact length keeps the two suffixes apart: "1990's" also ends in "s", but has six
        // bytes where that suffix calls for five.
        if (text.size() == 4 + suffix.size() && text.ends_with(suffix) && is_decade_year(text.substr(0, 4))) {
            std::string words = ka_attach_case_suffix(*ka_cardinal_text(text.substr(0, 4)), decade_word);
            words += decade_years;
            out.push_back({cardinal_token(false, words), decade_cost});
        }
    }
    for (std::string_view ending : decade_endings) {
        // Takes the ASCII hyphen only. The ending "იანი წლები" holds a space, so
        // ka_split_hyphen_suffix refuses it and this rule alone reads it.
        if (text.size() == 5 + ending.size() && text[4] == '-' && text.ends_with(ending) && is_decade_year(text.substr(0, 4)))
            out.push_back({cardinal_token(false, ka_attach_case_suffix(*ka_cardinal_text(text.substr(0, 4)), ending)), decade_cost});
    }
    // Two or more commas may also separate a list. "1,2,3" is read as three numbers joined by ",
    // ", and "1,234,567" gets this reading beside the grouped one.
    if (std::count(text.begin(), text.end(), ',') >= 2) {
        std::string words;
        double cost = 0;
        bool read = true;
        std::size_t from = 0;
        while (read) {
            const std::size_t comma = text.find(',', from);
            const std::string_view piece = text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            // Pieces are limited to three bytes. A leading zero is allowed here and its cost is
            // simply added, so "1,05,7" costs 0.1.
            const auto reading = piece.size() <= 3 ? ka_read_number_text(piece) : std::nullopt;
            if (!reading) {
                read = false;
                break;
            }
            if (!words.empty())
                words += ", ";
            words += reading->words;
            cost += reading->cost;
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        if (read)
            out.push_back({cardinal_token(false, words), cost});
    }
    // Reads "3:2" with the word for colon between the numbers. A leading zero on either side rules
    // it out, so "10:05" gets no such reading.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const auto left = ka_read_number_text(text.substr(0, colon));
        const auto right = ka_read_number_text(text.substr(colon + 1));
        if (left && right && left->cost != leading_zero_cost && right->cost != leading_zero_cost)
            out.push_back({cardinal_token(false, left->words + std::string(colon_word) + right->words), left->cost + right->cost});
    }
    return out;
}

std::vector<std::string> ka_ordinal_candidates(std::string_view text)
{
    const StemAndEnding outer = ka_split_hyphen_suffix(text);
    if (!outer.ending)
        return {};
    // A second split tells an ordinal with a case ending from a bare one: "5-ე-ში" has the inner
    // marker "ე" and the outer ending "ში", while "5-ე" has no inner ending.
    const StemAndEnding inner = ka_split_hyphen_suffix(outer.stem);
    std::optional<std::string> words;
    if (inner.ending) {
        const auto ordinal = ka_ordinal_text(inner.stem);
        // The marker must suit the number: 1 takes "ლი" or "ელი", the others "ე". "5-ლი-ში"
        // therefore gives nothing.
        const bool marker = inner.stem == "1" ? (*inner.ending == "ლი" || *inner.ending == "ელი") : *inner.ending == "ე";
        if (ordinal && marker)
            words = ka_attach_case_suffix(*ordinal, *outer.ending);
    } else if (const auto ordinal = ka_ordinal_text(outer.stem)) {
        // With a single hyphen the ending holds the marker itself. For 1 the whole form is looked
        // up in first_forms; for the rest "ე" leaves the ordinal as it is, and "ეს", "ემ" and "ედ"
        // are joined on as case forms.
        const std::string_view ending = *outer.ending;
        if (outer.stem == "1")
            words = first_form(ending);
        else if (ending == "ე")
            words = ordinal;
        else if (ending == "ეს" || ending == "ემ" || ending == "ედ")
            words = ka_attach_case_suffix(*ordinal, ending);
    }
    if (!words)
        return {};
    return {"ordinal { integer: \"" + *words + "\" }"};
}

std::vector<TokenReading> ka_fraction_candidates(std::string_view text)
{
    bool negative = false;
    // The minus goes first and the case ending second. The ending is kept aside until the records
    // are written out: "3/4-ში" is parsed as "3/4".
    const StemAndEnding split = ka_split_hyphen_suffix(ka_strip_minus(text, negative));
    const std::string_view s = split.stem;
    std::vector<FractionRecord> records;
    // npos is the largest value, so the minimum is the first slash present, or npos when there is
    // neither kind.
    const std::size_t slash = std::min(s.find('/'), s.find(fraction_slash));
    if (slash != std::string_view::npos) {
        const std::string_view numerator = s.substr(0, slash);
        const std::string_view denominator = s.substr(slash + (s[slash] == '/' ? 1 : fraction_slash.size()));
        const auto ordinal = ka_ordinal_text(denominator);
        if (!ordinal)
            return {};
        std::vector<std::string> forms{denominator_words(*ordinal)};
        // Denominators from 1000 to 1999 get a second form with "ერთი" in front, which doubles the
        // records of the loop below.
        if (denominator.size() == 4 && denominator[0] == '1')
            forms.push_back("ერთი " + forms.front());
        for (const std::string& form : forms) {
            if (const auto plain = readable_number(numerator))
                records.push_back({std::nullopt, plain->words, form, plain->cost});
            // Looks for a whole number before the numerator by trying the cuts in turn. In "1 3/4"
            // the cut after the space leaves "1" and "3", giving the whole 1 with 3/4; each cut
            // with two readable halves adds a record.
            for (std::size_t q = 1; q < numerator.size(); ++q) {
                // A cut inside a multi-byte character, such as a no-break space, would leave
                // broken text on both sides.
                if (is_continuation_byte(numerator[q]))
                    continue;
                const std::string_view whole = numerator.substr(0, q);
                const auto integer = readable_number(drop_one_trailing_space(whole));
                const auto part = integer ? readable_number(numerator.substr(q)) : std::nullopt;
                if (part)
                    records.push_back({integer->words, part->words, form, integer->cost + part->cost});
            }
        }
    } else {
        // No slash, so the text must end in a one-character fraction.
        const auto vulgar = std::find_if(vulgar_fractions.begin(), vulgar_fractions.end(),
                                         [s](const VulgarFraction& f) { return s.ends_with(f.written); });
        if (vulgar == vulgar_fractions.end())
            return {};
        std::string_view whole = s.substr(0, s.size() - vulgar->written.size());
        if (whole.ends_with(' '))
            whole.remove_suffix(1);
        std::optional<NumberReading> integer;
        // Text before the sign must be a readable number: "2½" and "2 ½" both give 2 as the whole,
        // and anything else there rejects the span.
        if (!whole.empty() && !(integer = readable_number(whole)))
            return {};
        records.push_back({integer ? std::optional<std::string>(integer->words) : std::nullopt,
                           ka_cardinal_value_text(vulgar->numerator),
                           denominator_words(*ka_ordinal_value_text(vulgar->denominator)), integer ? integer->cost : 0});
    }
    std::vector<TokenReading> out;
    for (FractionRecord& record : records) {
        std::string text = negative ? "fraction { negative: \"true\" " : "fraction { ";
        if (record.integer)
            text += "integer_part: \"" + *record.integer + "\" ";
        // The case ending joins the denominator because that is the last word spoken.
        const std::string denominator = split.ending ? ka_attach_case_suffix(record.denominator, *split.ending) : record.denominator;
        text += "numerator: \"" + record.numerator + "\" denominator: \"" + denominator + "\" }";
        out.push_back({std::move(text), record.cost});
    }
    return out;
}

std::optional<TokenReading> ka_decimal_fields(std::string_view text)
{
    bool negative = false;
    std::string_view head = ka_strip_minus(text, negative);
    // Cuts the quantity off head, so it has to come before the separator is searched. "-2,5 ათას"
    // leaves "2,5" with the quantity "ათასი".
    const auto quantity = split_quantity(head);
    TokenReading out;
    if (negative)
        out.text = "negative: \"true\" ";
    // Splits as ka_is_decimal_number does, at the last separator. The two must stay in step, or a
    // span accepted there could yield no fields here.
    const std::size_t separator = head.find_last_of(",.");
    if (separator == std::string_view::npos) {
        if (!quantity)
            return std::nullopt;
        const auto digits = quantity_digits(head);
        if (!digits)
            return std::nullopt;
        out.text += "integer_part: \"" + *ka_cardinal_text(*digits) + "\"";
    } else {
        const std::string_view integer = head.substr(0, separator);
        const auto integer_words = ka_read_number_text(integer);
        const auto fraction = fraction_words(head.substr(separator + 1));
        if (!integer_words || integer_words->cost == leading_zero_cost || !fraction)
            return std::nullopt;
        out.text += "integer_part: \"" + integer_words->words + "\" fractional_part: \"" + *fraction + "\"";
        out.cost = integer_words->cost;
    }
    if (quantity) {
        out.text += " quantity: \"";
        out.text += *quantity;
        out.text += '"';
    }
    // Only the fields are returned, without an enclosing token name, unlike the cardinal and
    // fraction candidates.
    return out;
}

std::optional<std::uint32_t> ka_roman_value(std::string_view text)
{
    static constexpr RomanOptions options{true, 1, 100, LetterCase::upper};
    // The numeral must open with one of these five capitals; D and M can't start it, though this
    // test says nothing of later letters.
    if (text.empty() || std::string_view("IVXLC").find(text[0]) == std::string_view::npos)
        return std::nullopt;
    const CodePoints chars = to_code_points(text);
    const auto numeral = read_roman(chars, 0, options);
    // The numeral has to reach the end of the text, so a word that merely begins with Roman
    // letters has no value.
    if (!numeral || numeral->end != chars.size())
        return std::nullopt;
    return numeral->value;
}

std::string_view ka_strip_ordinal_marker(std::string_view text)
{
    // Drops one marker at most: "XX-ე" gives "XX". The longer markers are known only with the
    // ASCII hyphen, and "ე" also after an en or em dash.
    for (std::string_view marker : {"-ელი", "-ლი", "-ე", "\u2013ე", "\u2014ე"})
        if (text.ends_with(marker))
            return text.substr(0, text.size() - marker.size());
    return text;
}

} // namespace tavro::normaliser::ka
