#include "lang/gu/gu_language.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/span_white.h"
#include "lang/gu/gujarati.h"
#include "make_language.h"
#include "permute.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/whitespace.h"

#include <algorithm>

namespace tavro::normaliser::gu {
namespace {

bool in(std::u32string_view set, char32_t c)
{
    return set.find(c) != std::u32string_view::npos;
}

bool is_vulgar_fraction(char32_t c)
{
    return c >= 0x2150 && c <= 0x215E;
}

bool is_alphanumeric(char32_t c)
{
    return (c < 0x80 && (is_ascii_letter(c) || (c >= U'0' && c <= U'9'))) || is_alphabetic(c) || is_numeric(c);
}

// The tagger's word boundaries: blanks and marks that are no letter or digit.
bool is_boundary(const CharSet& boundaries, char32_t c)
{
    return (is_span_white(c) || char_set_contains(boundaries, c)) && !is_alphanumeric(c);
}

// Signs that end a plain word where they stand.
constexpr std::u32string_view word_stops = U"\t\n\r \u00A0#$%¢£¥§©®°±²³¼½¾‰₦₨₩₪₫€₱₴₹₺₽℃℉™\u2126\u03A9֏৳฿";

bool plain_word_stop(char32_t c)
{
    return in(word_stops, c) || (c >= 0x2150 && c <= 0x215E);
}

// The most characters the word reader can read from the start: a sign with
// a number after it, dotted capitals, or one sign.
std::size_t word_reader_reach(std::u32string_view t)
{
    std::size_t reach = 0;
    for (const auto& [sign, spoken] : gu_prefix_signs().rows()) {
        const std::u32string s = code_point_string(sign);
        if (t.substr(0, s.size()) != s)
            continue;
        std::size_t at = s.size();
        if (at < t.size() && (t[at] == U' ' || t[at] == 0x00A0 || t[at] == 0x202F))
            ++at;
        while (at < t.size() && (gu_is_digit(t[at]) || t[at] == U','))
            ++at;
        reach = std::max(reach, at);
    }
    std::size_t at = 0;
    while (at < t.size() && gu_is_capital(t[at])) {
        ++at;
        if (at < t.size() && t[at] == U'.') {
            ++at;
            if (at < t.size() && t[at] == U' ')
                ++at;
        } else {
            break;
        }
    }
    reach = std::max(reach, at);
    if (!t.empty() && in(U"©®™", t[0]))
        reach = std::max<std::size_t>(reach, 1);
    return reach;
}

bool starts_with_any(std::string_view text, const GuWordIndex& index, char32_t first)
{
    for (std::string_view word : index.bucket(first))
        if (text.starts_with(word))
            return true;
    return false;
}

bool ends_with_currency_or_rate(std::string_view prefix)
{
    const char32_t last = last_code_point(prefix);
    for (std::uint32_t i : gu_currency_last_index().bucket(last))
        if (prefix.ends_with(gu_currencies()[i].written))
            return true;
    for (const auto& [written, spoken] : gu_per_unit_index().bucket(last))
        if (prefix.ends_with(written))
            return true;
    return false;
}

bool ends_with_numeric_word(std::string_view prefix)
{
    if (gu_english_ordinal_shape(prefix))
        return true;
    for (const GuTable* table : {&gu_ordinal_suffixes(), &gu_scale_words(), &gu_ordinal_words(), &gu_fraction_words()})
        for (const auto& [written, spoken] : table->rows())
            if (prefix.ends_with(written))
                return true;
    return false;
}

// The longest ordinal ending or scale word at byte b, and the longest
// written ordinal or fraction the text begins with: how far a number with
// a word after it may reach, in bytes from the start.
std::optional<std::size_t> numeric_limit(std::string_view text, std::size_t b)
{
    std::optional<std::size_t> limit;
    const std::string_view at = text.substr(b);
    for (std::string_view word : gu_suffix_scale_index().bucket(first_code_point(at)))
        if (at.starts_with(word))
            limit = std::max(limit.value_or(0), b + word.size());
    for (std::string_view word : gu_ordinal_fraction_index().bucket(first_code_point(text)))
        if (text.starts_with(word))
            limit = std::max(limit.value_or(0), word.size());
    // "25th", "42nd": digits and an English ordinal ending.
    std::size_t digits = 0;
    while (digits < text.size() && is_ascii_digit(text[digits]))
        ++digits;
    if (digits > 0 && gu_english_ordinal_shape(text.substr(0, digits + 2)))
        limit = std::max(limit.value_or(0), digits + 2);
    return limit;
}

bool phone_lead(char32_t c)
{
    return gu_is_digit(c) || in(U"\t\n\r (+\u00A0", c);
}

bool phone_char(char32_t c)
{
    return gu_is_digit(c) || in(U"\t\n\r ()+-.\u00A0", c);
}

bool electronic_char(char32_t c)
{
    return (c < 0x80 && (is_ascii_letter(c) || (c >= U'0' && c <= U'9'))) ||
           (c >= gujarati_zero && c <= gujarati_zero + 9) || (c >= 0x2080 && c <= 0x2089) ||
           in(U" .-_/$\\()+\u2013#?&=%:@", c);
}

bool code_letter(char32_t c)
{
    return is_ascii_letter(c) || gu_is_letter(c);
}

bool code_boundary(char32_t p, char32_t c)
{
    return (code_letter(p) && gu_is_digit(c)) || (gu_is_digit(p) && code_letter(c));
}

bool serial_start(std::u32string_view t)
{
    std::size_t end = 0;
    while (end < t.size() && !is_whitespace(t[end]))
        ++end;
    const std::u32string_view word = t.substr(0, end);
    std::size_t dots = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (in(U"-/^²³", word[i]) || (i > 0 && code_boundary(word[i - 1], word[i])))
            return true;
        dots += word[i] == U'.' ? 1 : 0;
    }
    return dots >= 2 || (dots == 1 && (word[0] == U'V' || word[0] == U'v'));
}

// What the walk from one start has seen so far.
struct Walk {
    bool date = false;
    bool colon = false;
    bool time = false;
    bool date_separator = false;
    bool number_seen = false;
    std::size_t digits = 0;
    bool phone_chars = true;
    bool measure = false;
    bool dimension = false;
    bool money = false;
    bool numeric = false;
    bool all_numeric = true;
    std::optional<std::size_t> numeric_limit;
    bool electronic = true;
    bool spaced_path = false; // "C:\" or "\" leads the text
    bool electronic_mark = false;
    bool serial = false;
    bool serial_sign = false;
    bool roman = false;
    bool roman_letter = false;
    bool quote = false;
    bool whitespace = false;
    bool letter_or_digit = false; // a code or an electronic address holds one
    std::size_t length = 0; // characters
    std::size_t full_stops = 0, slashes = 0, en_dashes = 0, commas = 0, hyphens = 0;
    std::size_t without_number = 0; // characters before the first digit or fraction
    std::size_t blanks = 0;
    std::size_t words = 0; // runs of characters other than blanks
    bool in_word = false;
    // The two longest runs of digits: a telephone reading needs ten digits
    // in at most two runs, or a run of four beside a context word.
    std::size_t digit_run = 0;
    std::size_t longest_run = 0;
    std::size_t second_run = 0;
};

// No reading of these kinds holds more: a numeric form or a date at most
// four blanks ("~ 1 2 / 3", "15 ઑગ., 1947 B.C."), a clock time or an amount
// of money six ("10:30 a.m. IST - 11:30 p.m. IST", "~ Rs. 10 - Rs. 20 /kg"),
// a measure five words ("~ 10 - 20 km").
constexpr std::size_t most_numeric_blanks = 4;
// A number's first digit follows at most a sign and a space ("~ 5"); an
// amount's at most a sign, a space, a currency and a space ("± NZ$ 5").
constexpr std::size_t most_before_number = 2;
constexpr std::size_t most_before_amount = 7;
// The longest date ("૦૩૧ સપ્ટેમ્બર, 1947 ઈ.સ.પૂર્વે"), clock time range
// ("10:30:15 a.m. AEST - 11:30:15 p.m. AEST") and code
// ("ABCDE-12345-FGHIJ-67890-KLMNO") hold fewer characters than these.
constexpr std::size_t longest_date = 32;
// Three grouped numbers of thirteen digits (a whole, a numerator and a
// denominator) hold fifteen commas.
constexpr std::size_t most_numeric_commas = 15;
constexpr std::size_t longest_time = 48;
constexpr std::size_t longest_code = 32;
constexpr std::size_t most_time_blanks = 6;
constexpr std::size_t most_measure_words = 5;

struct StartFeatures {
    std::optional<std::pair<std::size_t, std::size_t>> address;
    std::size_t place_match = 0; // bytes; 0: none
    std::vector<std::size_t> abbreviations; // bytes of the forms the text begins with
    bool word_start = false;
    std::size_t word_reach = 0;
    bool telephone_like = false;
    bool phone_context_searched = false;
    std::optional<std::size_t> phone_context;
    bool digit_start = false;
    bool number_start = false;
    bool money_first = false;
    std::optional<GuStreetCosts> street_costs; // of the whole window, once asked
};

StartFeatures start_features(std::u32string_view t, std::string_view text)
{
    StartFeatures f;
    const char32_t c = t[0];
    f.address = gu_find_street_keyword(text);
    if (f.address && gu_holds_time_or_year(text))
        f.address.reset();
    for (std::string_view name : gu_place_names_by_initial().bucket(c))
        if (auto length = gu_match_keyword_pin(text, name))
            f.place_match = std::max(f.place_match, *length);
    for (std::string_view form : gu_abbreviation_index().bucket(c))
        if (text.starts_with(form))
            f.abbreviations.push_back(form.size());
    f.word_start = gu_is_capital(c) || in(U"§©®№™", c);
    for (std::string_view lead : {"no.", "n°", "nº", "ક્ર.", "નં."})
        f.word_start = f.word_start || text.starts_with(lead);
    f.word_reach = f.word_start ? word_reader_reach(t) : 0;
    if (phone_lead(c)) {
        std::size_t digits = 0;
        for (char32_t x : t) {
            if (!phone_char(x))
                break;
            digits += gu_is_digit(x) ? 1 : 0;
        }
        f.telephone_like = digits >= 4;
    } else {
        f.telephone_like = starts_with_any(text, gu_number_context_words(), c);
    }
    f.digit_start = gu_is_digit(c);
    const bool numeric_start = f.digit_start || in(U"-~±¼½¾\u2212", c) || is_vulgar_fraction(c);
    const std::string_view unsigned_text = gu_split_sign_prefix(text).rest;
    for (std::uint32_t i : gu_currency_first_index().bucket(first_code_point(unsigned_text)))
        f.money_first = f.money_first || unsigned_text.starts_with(gu_currencies()[i].written);
    const bool money_start = f.digit_start || in(U"-~±\u2212", c) || f.money_first;
    const bool date_start = f.digit_start || c == U'\'' || starts_with_any(text, gu_date_word_index(), c);
    f.number_start = date_start || numeric_start || f.telephone_like || money_start;
    return f;
}

Walk start_walk(std::u32string_view t, std::string_view text, const StartFeatures& f)
{
    Walk w;
    const char32_t c = t[0];
    w.date = f.digit_start || c == U'\'' || starts_with_any(text, gu_date_word_index(), c);
    w.time = f.digit_start;
    w.measure = f.digit_start || in(U"-~±\u2212", c);
    w.money = f.digit_start || in(U"-~±\u2212", c) || f.money_first;
    w.numeric = f.digit_start || in(U"-~±¼½¾\u2212", c) || is_vulgar_fraction(c);
    w.serial = serial_start(t);
    w.roman = std::any_of(t.begin(), t.end(), [](char32_t x) { return in(U"CDILMVX", x); });
    w.spaced_path = c == U'\\' || (t.size() >= 3 && is_ascii_letter(c) && t[1] == U':' && t[2] == U'\\');
    return w;
}

void grow(Walk& w, char32_t c, std::string_view text, std::size_t prefix_bytes, std::size_t last_bytes)
{
    const bool digit = gu_is_digit(c);
    if (w.date && !digit && !char_set_contains(gu_date_char_set(), c))
        w.date = false;
    if (c == U':' && (w.date || w.time))
        w.colon = true;
    if (w.time && !(digit || is_ascii_letter(c) || in(U" -.:\u2013", c)))
        w.time = false;
    if (w.date && in(U" '-./\u2013s", c))
        w.date_separator = true;
    if (digit || is_vulgar_fraction(c) || in(U"¼½¾", c))
        w.number_seen = true;
    w.digits += digit ? 1 : 0;
    if (digit) {
        ++w.digit_run;
    } else if (w.digit_run > 0) {
        w.second_run = std::max(w.second_run, std::min(w.digit_run, w.longest_run));
        w.longest_run = std::max(w.longest_run, w.digit_run);
        w.digit_run = 0;
    }
    w.phone_chars = w.phone_chars && phone_char(c);
    if (w.measure && !(gu_is_numeric_char(c) || in(U"\t\n\r*Xx\u00A0\u2014", c) ||
                       char_set_contains(gu_measure_char_set(), c)))
        w.measure = false;
    if (w.measure && in(U"*xX", c))
        w.dimension = true;
    if (w.money && !digit && !char_set_contains(gu_money_chars(), c))
        w.money = false;
    if (w.numeric && w.all_numeric && !gu_is_numeric_char(c)) {
        w.all_numeric = false;
        w.numeric_limit = numeric_limit(text, prefix_bytes - last_bytes);
        if (!w.numeric_limit)
            w.numeric = false;
    }
    if (w.numeric && w.numeric_limit && prefix_bytes > *w.numeric_limit)
        w.numeric = false;
    // Only a Windows path or one led by a backslash holds a space.
    w.electronic = w.electronic && electronic_char(c) && (c != U' ' || w.spaced_path);
    w.electronic_mark = w.electronic_mark || in(U"./@\\", c) || (c >= 0x2080 && c <= 0x2089);
    if (w.serial && is_whitespace(c))
        w.serial = false;
    w.roman = w.roman && char_set_contains(gu_roman_chars(), c);
    w.roman_letter = w.roman_letter || in(U"CDILMVX", c);
    w.quote = w.quote || c == U'"';
    w.letter_or_digit = w.letter_or_digit || is_ascii_letter(c) || gu_is_letter(c) || digit ||
                        (c >= 0x2080 && c <= 0x2089);
    w.whitespace = w.whitespace || is_whitespace(c);
    if (is_span_white(c)) {
        ++w.blanks;
        w.in_word = false;
    } else if (!w.in_word) {
        ++w.words;
        w.in_word = true;
    }
    if (!w.number_seen && ++w.without_number > most_before_number)
        w.numeric = w.measure = false;
    if (!w.number_seen && w.without_number > most_before_amount)
        w.money = false;
    // Marks no numeric form or date holds so often: a sign past the start,
    // a second full stop, slash or en dash; a third hyphen or slash, a
    // fifth full stop in a date.
    const std::size_t position = w.length;
    if (in(U"-\u2212~±", c) && position > 0)
        w.numeric = false;
    if (c == U'.' && ++w.full_stops > 1)
        w.numeric = false;
    if (c == U'/' && ++w.slashes > 1)
        w.numeric = false;
    if (c == 0x2013 && ++w.en_dashes > 1)
        w.numeric = false;
    if (c == U',' && ++w.commas > most_numeric_commas)
        w.numeric = false;
    if ((c == U'-' && ++w.hyphens > 2) || w.slashes > 2 || w.full_stops > 4)
        w.date = false;
    if (++w.length > longest_date)
        w.date = false;
    if (w.length > longest_code)
        w.serial = false;
    if (w.length > longest_time)
        w.time = false;
    if (w.blanks > most_numeric_blanks)
        w.numeric = w.date = false;
    if (w.blanks > most_time_blanks)
        w.time = w.money = false;
    if (w.words > most_measure_words)
        w.measure = false;
}

bool date_gate(std::string_view prefix)
{
    if (prefix.ends_with("s") || prefix.ends_with("નો દાયકો") || prefix.ends_with("ના દાયકામાં"))
        return true;
    std::size_t run = 0;
    while (run < prefix.size()) {
        const char32_t c = first_code_point(prefix.substr(run));
        if (!gu_is_digit(c))
            break;
        run += c < 0x80 ? 1 : 3;
    }
    std::string_view after = prefix.substr(run);
    if (after.starts_with(" "))
        after.remove_prefix(1);
    if (run > 0 && run < prefix.size())
        for (std::string_view mark : {"-", ".", "/", "\u2013"})
            if (after.starts_with(mark))
                return true;
    return !after.empty() && starts_with_any(after, gu_date_word_index(), first_code_point(after));
}

bool has_times_sign(std::string_view text)
{
    return text.find_first_of("*xX") != std::string_view::npos;
}

bool all_phone_chars(std::string_view text)
{
    const std::u32string t = code_point_string(text);
    return std::all_of(t.begin(), t.end(), phone_char);
}

// Runs the readers the walk's gates let through on one prefix.
void read_prefix(std::string_view prefix, Walk& w, StartFeatures& f, std::string_view text, ReadingSink& sink,
                 std::size_t end)
{
    GuSink out(sink, end);
    const std::size_t bytes = prefix.size();
    const bool word_gate = (f.word_start && code_point_count(prefix) <= f.word_reach) ||
                           std::find(f.abbreviations.begin(), f.abbreviations.end(), bytes) != f.abbreviations.end();
    if (word_gate)
        gu_read_word(prefix, out);
    if (w.number_seen) {
        if (w.numeric && (w.all_numeric || ends_with_numeric_word(prefix)))
            gu_numeric_candidates(prefix, out);
        if (w.date && !w.colon && (!f.digit_start || w.date_separator) && date_gate(prefix))
            gu_date_candidates(prefix, out);
        if (w.colon && w.time)
            gu_read_time(prefix, out);
        // The last character is tested before the currency and rate lists.
        if (w.money && (f.money_first || (char_set_contains(gu_money_last_chars(), last_code_point(prefix)) &&
                                          ends_with_currency_or_rate(prefix))))
            gu_money_candidates(prefix, out);
        const std::size_t run = w.digit_run;
        const std::size_t longest = std::max(w.longest_run, run);
        const std::size_t second = std::max(w.second_run, std::min(w.longest_run, run));
        const bool telephone_runs = text[0] == '+' || longest >= 4 || longest + second >= 10;
        if (f.telephone_like && w.digits >= 4 && telephone_runs) {
            if (w.phone_chars) {
                gu_read_telephone(prefix, out, true);
            } else {
                if (!f.phone_context_searched) {
                    f.phone_context = gu_find_phone_context(text);
                    f.phone_context_searched = true;
                    f.telephone_like = f.phone_context.has_value();
                }
                if (f.phone_context && *f.phone_context <= bytes)
                    gu_read_telephone(prefix, out, false);
            }
        }
    }
    const bool place = f.place_match > 0 && bytes <= f.place_match;
    const bool address = f.address && bytes >= f.address->first && bytes <= f.address->second;
    if (address && !f.street_costs)
        f.street_costs = gu_street_costs(code_point_string(text));
    if (w.measure || place || address)
        gu_address_measure_candidates(prefix, out, place, address, w.dimension,
                                      f.street_costs ? &*f.street_costs : nullptr);
    if (w.electronic && w.electronic_mark && w.letter_or_digit)
        gu_electronic_candidates(prefix, out);
    if (w.serial && !w.whitespace && w.letter_or_digit &&
        (prefix.find_first_of("-./^") != std::string_view::npos || prefix.find("²") != std::string_view::npos ||
         prefix.find("³") != std::string_view::npos || [&] {
             const std::u32string t = code_point_string(prefix);
             for (std::size_t i = 1; i < t.size(); ++i)
                 if (code_boundary(t[i - 1], t[i]))
                     return true;
             return false;
         }()))
        gu_read_serial(prefix, out);
    if (w.roman && w.roman_letter)
        gu_roman_candidates(prefix, out);
}

bool walk_open(const Walk& w, const StartFeatures& f, std::size_t bytes, std::size_t chars)
{
    if (w.date || w.numeric || w.time || w.measure || w.money || f.telephone_like || w.serial || w.electronic ||
        w.roman)
        return true;
    if (f.place_match >= bytes || (f.address && f.address->second >= bytes))
        return true;
    if (f.word_start && chars <= f.word_reach)
        return true;
    return std::any_of(f.abbreviations.begin(), f.abbreviations.end(), [&](std::size_t b) { return b >= bytes; });
}

void propose_plain_word(std::span<const char32_t> chars, std::size_t pos, const CharSet& boundaries, ReadingSink& sink)
{
    const std::size_t n = chars.size();
    if (plain_word_stop(chars[pos]) || char_set_contains(boundaries, chars[pos]))
        return;
    std::int64_t letters = 0;
    for (std::size_t i = pos; i < n; ++i) {
        const char32_t c = chars[i];
        if (plain_word_stop(c))
            return;
        letters += gu_is_letter(c) ? 1 : 0;
        if (i + 1 == n || is_boundary(boundaries, chars[i + 1])) {
            const std::span<const char32_t> word = chars.subspan(pos, i + 1 - pos);
            if (!quotable(word))
                return;
            sink.emit(i + 1, plain_word_weight - 100 * letters, class_plain_word,
                      [&] { return *name_field(word); });
            return;
        }
    }
}

void run_class(std::int32_t order, std::string_view span, GuSink& out)
{
    switch (order) {
    case class_cardinal:
        gu_read_word(span, out);
        gu_numeric_candidates(span, out);
        break;
    case class_decimal:
    case class_fraction:
    case class_ordinal:
        gu_numeric_candidates(span, out);
        break;
    case class_date:
        gu_date_candidates(span, out);
        break;
    case class_time:
        gu_read_time(span, out);
        break;
    case class_measure:
        gu_address_measure_candidates(span, out, true, gu_find_street_keyword(span).has_value(), has_times_sign(span));
        break;
    case class_money:
        gu_money_candidates(span, out);
        break;
    case class_telephone:
        if (all_phone_chars(span))
            gu_read_telephone(span, out, true);
        else if (gu_find_phone_context(span))
            gu_read_telephone(span, out, false);
        break;
    case class_electronic:
        gu_electronic_candidates(span, out);
        break;
    case class_serial:
        gu_read_serial(span, out);
        break;
    case class_roman:
        gu_roman_candidates(span, out);
        break;
    default:
        break;
    }
}

std::optional<std::string> gu_verbalize_sentence(const Language&, const TokenItems& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        if (item.size() != 1 || item[0].key != "tokens" || item[0].kind != TokenField::Kind::nested)
            return std::nullopt;
        const FieldList& token = item[0].children;
        if (i > 0)
            out += ' ';
        if (token.size() == 1 && token[0].key == "cardinal" && token[0].kind == TokenField::Kind::nested &&
            token[0].children.size() == 1 && token[0].children[0].key == "integer" &&
            token[0].children[0].kind == TokenField::Kind::text &&
            token[0].children[0].value.find('"') == std::string::npos) {
            out += token[0].children[0].value;
            continue;
        }
        if (token.size() == 1 && token[0].key == "name" && token[0].kind == TokenField::Kind::text) {
            const std::string& value = token[0].value;
            if (value.empty() || value.find(' ') != std::string::npos)
                return std::nullopt;
            out += nbsp_to_space(value);
            continue;
        }
        const auto spoken = permute_verbalize(token, gu_verbalize_token);
        if (!spoken)
            return std::nullopt;
        out += *spoken;
    }
    return out;
}

// "તા." before a number is the date's "તારીખ" ("તા. 15/08/2023", "તા.૧૫
// ઓગસ્ટ"), where before a name it is "તાલુકો" ("તા. ધોળકા").
std::optional<CodePoints> date_abbreviation(std::span<const char32_t> chars)
{
    static constexpr std::u32string_view abbreviation = U"\u0AA4\u0ABE.";
    static constexpr std::u32string_view date_word = U"\u0AA4\u0abe\u0AB0\u0AC0\u0A96";
    const auto is_digit = [](char32_t c) { return (c >= U'0' && c <= U'9') || (c >= 0x0AE6 && c <= 0x0AEF); };
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(abbreviation); at != std::u32string_view::npos;
         at = text.find(abbreviation, at + abbreviation.size())) {
        // A word of its own: no letter or sign of a word before it.
        if (at > 0 && (is_alphabetic(chars[at - 1]) || (chars[at - 1] >= 0x0A81 && chars[at - 1] <= 0x0AFF)))
            continue;
        std::size_t next = at + abbreviation.size();
        while (next < chars.size() && (chars[next] == U' ' || chars[next] == U'\u00A0'))
            ++next;
        if (next == chars.size() || !is_digit(chars[next]))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(at));
        out->insert(out->end(), date_word.begin(), date_word.end());
        out->push_back(U' ');
        copied = next;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

LanguageDescription describe_gu()
{
    LanguageDescription gu("gu", {0, 0}, gu_verbalize_token);
    auto matcher = std::make_unique<SpanMatcher>(span_matcher_new_with_table(gu_punctuation, span_matcher_weight));
    gu.taggers.push_back(std::make_unique<GujaratiTagger>(*matcher));
    gu.span_matcher = std::move(matcher);
    gu.verbalize_sentence = gu_verbalize_sentence;
    gu.preprocess = date_abbreviation;
    return gu;
}

} // namespace

void GujaratiTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    if (pos >= n)
        return;
    const CharSet& boundaries = boundaries_.members();
    if (pos > 0 && !is_boundary(boundaries, chars[pos - 1]))
        return;
    const ReadingModeScope proposing(true, std::nullopt, 0);
    ReadingSink sink = ReadingSink::collect(out);
    const std::size_t limit = std::min(n, pos + longest_reading);
    const std::u32string_view t(chars.data() + pos, limit - pos);
    const std::string text = gu_utf8(t);
    StartFeatures features = start_features(t, text);
    Walk walk = start_walk(t, text, features);
    std::size_t bytes = 0;
    for (std::size_t e = pos + 1; e <= limit; ++e) {
        const char32_t c = chars[e - 1];
        const std::size_t width = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        bytes += width;
        grow(walk, c, text, bytes, width);
        if (!walk_open(walk, features, bytes, e - pos))
            break;
        if (e < n && !is_boundary(boundaries, chars[e]))
            continue;
        // A value holds no double quote: no reader's text could be written.
        if (!walk.quote)
            read_prefix(std::string_view(text).substr(0, bytes), walk, features, text, sink, e);
    }
    propose_plain_word(chars, pos, boundaries, sink);
}

void GujaratiTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::u32string_view span(chars.data() + start, candidate.end - start);
    if (candidate.rank == class_plain_word) {
        candidate.text = name_field(std::span<const char32_t>(span.data(), span.size())).value_or("");
        return;
    }
    const std::string text = gu_utf8(span);
    const ReadingModeScope rendering(false, std::nullopt, 0);
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        GuSink out(sink, candidate.end);
        run_class(candidate.rank, text, out);
    });
}

const Language& gu_language() { return built_language<describe_gu>(); }

const Tagger& gu_tagger() { return first_tagger(gu_language()); }

} // namespace tavro::normaliser::gu
