/*
 * Decides which classes can read a span and proposes a candidate for each reading, then builds the
 * words of the chosen one. Flags folded from the span's characters gate the readers, so that a
 * reader runs only on spans it might accept. The cascade's order matters: some classes end it once
 * they read the span, while others add candidates and let it go on. The writer calls the same
 * reader again and picks by variant, so the order in which candidates are pushed must match the
 * order of the reader's list.
 */
#include "lang/sk/cascade.h"

#include "lang/common/letters.h"
#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "lang/sk/classes.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/whitespace.h"

#include <array>

namespace tavro::normaliser::sk {
namespace {

constexpr std::u32string_view currency_signs = U"$¢£¥֏৳฿₦₩₪₫€₱₴₹₺₽";

// Base costs by class; a list reading adds its own weight to its class's base. A bare cardinal
// costs 2.21, above the other numeric readings but far below a plain word's 100.
constexpr double weight_whitelist = 1.01;
constexpr double weight_date = 1.02;
constexpr double weight_electronic = 1.025;
constexpr double weight_roman = 1.03;
constexpr double weight_telephone = 1.04;
constexpr double weight_time = 1.05;
constexpr double weight_money = 1.06;
constexpr double weight_measure = 1.07;
constexpr double weight_fraction = 1.08;
constexpr double weight_decimal = 1.09;
constexpr double weight_ordinal = 1.10;
constexpr double weight_numeric = 1.11;
constexpr double weight_plain_cardinal = 2.21;

// The class sits in the thousands, leaving room for a serial below 1000: the fourth candidate of a
// span, if a date, ranks 1003.
constexpr std::int32_t code(SkClass c)
{
    return static_cast<std::int32_t>(c) * 1000;
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> words)
{
    for (std::string_view w : words)
        if (text == w)
            return true;
    return false;
}

void propose_list(CandidateSink& sink, SkClass c, double base, const Alternatives& list)
{
    // Pushing in list order makes the variant equal the index in the list. A class's readings must
    // be pushed in one unbroken run, since push restarts the variant when the class changes.
    for (const Alternative& alternative : list)
        sink.push(code(c), base + alternative.weight);
}

// The whitelist step runs for a digit-led span only when it ends like a
// power or a "5G"/"4K" code, or holds a caret.
bool whitelist_gate(std::string_view text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return true;
    return text.ends_with("²") || text.ends_with("³") || text.back() == 'G' || text.back() == 'K' ||
           text.find('^') != std::string_view::npos;
}

} // namespace

// Flags are set and never cleared, so a span may grow but not shrink on the same object. The
// currency_bits field is not touched here; the caller must fill it, as money is read only when it
// is nonzero.
void SpanFeatures::fold(char32_t c)
{
    const bool digit = c >= '0' && c <= '9';
    // "$" is the only ASCII currency sign; other signs are looked up only
    // above ASCII.
    const bool currency = c < 0x80 ? c == '$' : currency_signs.find(c) != std::u32string_view::npos;
    const bool letter = is_letter_any_script(c);
    has_digit = has_digit || digit;
    has_non_digit = has_non_digit || !digit;
    has_letter_or_currency = has_letter_or_currency || letter || currency;
    // A currency sign counts as a non-letter whatever its character class, so a span holding one
    // does not take the shortcut for pure letter words.
    has_non_letter = has_non_letter || !letter || currency;
    has_space = has_space || is_whitespace(c);
    has_date_char = has_date_char || c == ' ' || c == '-' || c == '.' || c == '/' || c == 0x2013 || c == 0x2014 ||
                    c == 's';
    has_dot = has_dot || c == '.';
    has_comma = has_comma || c == ',';
    has_at = has_at || c == '@';
    has_slash = has_slash || c == '/';
    has_colon = has_colon || c == ':';
    has_hyphen = has_hyphen || c == '-';
    has_fraction_char = has_fraction_char || is_vulgar_fraction(c);
}

void CandidateSink::push(std::int32_t class_code, double weight)
{
    // The variant restarts with each new class while the serial runs on. Two dates and then an ISO
    // date get the ranks 1000, 1001 and 2002 with the variants 0, 1 and 0.
    if (class_code != last_class_) {
        variant_ = 0;
        last_class_ = class_code;
    }
    const std::int32_t rank = class_code + serial_;
    // Plain words stay out of the cache: their token text comes from the span alone and needs no
    // variant.
    if (class_code != code(class_plain_word))
        cache_.push_back({start_, end_, rank, variant_});
    out_.push_back({std::string(), end_, weight_from_cost(weight), rank});
    ++variant_;
    ++serial_;
}

void sk_push_plain_word(CandidateSink& sink)
{
    sink.push(code(class_plain_word), sk_plain_word_cost);
}

void sk_propose_number_list(bool read, CandidateSink& sink)
{
    if (read)
        sink.push(code(class_numeric), weight_numeric + sk_weight_list);
    else
        sk_push_plain_word(sink);
}

void sk_propose_long_unnumbered(std::size_t addresses, CandidateSink& sink)
{
    if (addresses == 0)
        sk_push_plain_word(sink);
    // The variants run from 0 to addresses - 1, so the count must equal the number of readings
    // sk_electronic_readings gives for the same span.
    for (std::size_t i = 0; i < addresses; ++i)
        sink.push(code(class_electronic), weight_electronic);
}

void sk_propose_for_span(std::string_view text, const SpanFeatures& f, CandidateSink& sink)
{
    if (!f.has_non_digit) {
        // Ten digits are proposed as a telephone number only and never reach the cardinal test.
        if (text.size() == 10)
            sink.push(code(class_telephone), weight_telephone);
        else if (sk_cardinal_words(text))
            sink.push(code(class_numeric), weight_plain_cardinal);
        else
            sk_push_plain_word(sink);
        return;
    }
    // Money is read first but pushed late: whether it was read decides if the whitelist is tried
    // and if an ISO date or an address may end the cascade.
    Alternatives money;
    if (f.has_digit && f.has_letter_or_currency && f.currency_bits != 0)
        money = sk_money_readings(text, f.currency_bits);
    const bool money_held = !money.empty();
    const bool letter_group = is_one_of(text, {"XL", "CD", "DJ", "MIX"});
    // Words of letters alone leave here, which spares them the readers below. The listed
    // exceptions go on, the first group to the Roman reader and the others to the whitelist.
    if (!f.has_digit && !f.has_non_letter && !letter_group && !is_one_of(text, {"Dr", "dr", "pani"})) {
        sk_push_plain_word(sink);
        return;
    }
    if (!money_held && !letter_group && whitelist_gate(text)) {
        const Alternatives list = sk_whitelist_alternatives(text);
        propose_list(sink, class_whitelist, weight_whitelist, list);
        if (!list.empty())
            return;
    }
    if (f.has_digit && f.has_date_char) {
        // Date readings do not end the cascade, so a dotted or hyphenated span can still gain
        // candidates from other classes.
        propose_list(sink, class_date, weight_date, sk_date_alternatives(text));
        if (f.has_hyphen && sk_iso_date_token_text(text)) {
            // An ISO date has a class of its own because its token text comes whole from a
            // separate function, not from the list of dates.
            sink.push(code(class_iso_date), weight_date);
            if (!money_held)
                return;
        }
    }
    if (f.has_dot || f.has_at || text.starts_with("http://") || text.starts_with("https://")) {
        const Alternatives addresses = sk_electronic_readings(text);
        propose_list(sink, class_electronic, weight_electronic, addresses);
        if (!addresses.empty() && !money_held)
            return;
    }
    bool time_read = false;
    if (f.has_digit) {
        // The length is in bytes. A telephone reading does not end the cascade either.
        if (text.size() >= 7 && sk_telephone_words(text))
            sink.push(code(class_telephone), weight_telephone);
        if (f.has_colon) {
            const Alternatives times = sk_time_alternatives(text);
            propose_list(sink, class_time, weight_time, times);
            time_read = !times.empty();
        }
    } else if ((f.has_space || letter_group) && sk_roman_words(text)) {
        sink.push(code(class_roman), weight_roman);
    }
    // Once money is held, the measure, fraction and number readers are not tried.
    if (money_held) {
        propose_list(sink, class_money, weight_money, money);
        return;
    }
    // A span with digits must end in something else, as "5 kg" does, or in "m2" or "m3", whose
    // last digit belongs to the unit. Without digits only the three bare signs pass.
    const bool measure_gate = f.has_digit ? (text.back() < '0' || text.back() > '9' || text.ends_with("m2") ||
                                             text.ends_with("m3"))
                                          : is_one_of(text, {"%", "°", "‰"});
    if (measure_gate) {
        const Alternatives measures = sk_measure_alternatives(text);
        propose_list(sink, class_measure, weight_measure, measures);
        if (!measures.empty())
            return;
    }
    // This must come before the exit for spans without digits, because "½" holds no ASCII digit.
    if (((f.has_digit && f.has_slash) || f.has_fraction_char) && sk_fraction_words(text)) {
        sink.push(code(class_fraction), weight_fraction);
        return;
    }
    if (!f.has_digit) {
        // A span with a space is never proposed as a plain word from here on, so it may end with
        // no candidate at all.
        if (!f.has_space)
            sk_push_plain_word(sink);
        return;
    }
    if ((f.has_comma || f.has_dot || f.has_letter_or_currency) && sk_decimal_words(text)) {
        sink.push(code(class_decimal), weight_decimal);
        return;
    }
    if ((f.has_dot || f.has_hyphen) && sk_ordinal_words(text)) {
        sink.push(code(class_ordinal), weight_ordinal);
        return;
    }
    // A clock time is read as one; a colon pair of numbers that is no time
    // (a score, a ratio) is read with "dvojbodka".
    if (f.has_colon && !time_read) {
        // The split is at the first colon: "3:2" gives "3" and "2", and both sides must read as
        // numbers.
        const std::size_t colon = text.find(':');
        if (sk_number_words(text.substr(0, colon)) && sk_number_words(text.substr(colon + 1))) {
            sink.push(code(class_numeric), weight_numeric);
            return;
        }
    } else if (!f.has_colon) {
        const Alternatives readings = sk_numeric_readings(text);
        propose_list(sink, class_numeric, weight_numeric, readings);
        if (!readings.empty())
            return;
    }
    // A span already read as a clock time also arrives here, since neither branch above takes it,
    // and gets a plain word beside the time.
    if (!f.has_space)
        sk_push_plain_word(sink);
}

// The reader runs again on the same text, so the variant must be the one recorded when the span
// was proposed. Classes pushed at most once per span ignore it.
std::optional<std::string> sk_class_token_text(std::string_view text, std::uint32_t class_index, std::uint64_t variant)
{
    // Dictated addresses hold doubled and edge spaces: one between words.
    const auto pick = [&](const Alternatives& list) -> std::optional<std::string> {
        // A variant past the end of the rebuilt list gives no text instead of reading out of
        // bounds.
        if (variant >= list.size())
            return std::nullopt;
        return name_field(collapse_spaces(trim_whitespace(list[variant].text)));
    };
    const auto named = [](const std::optional<std::string>& words) -> std::optional<std::string> {
        return words ? name_field(*words) : std::nullopt;
    };
    switch (class_index) {
    case class_whitelist:
        return pick(sk_whitelist_alternatives(text));
    case class_date:
        return pick(sk_date_alternatives(text));
    case class_iso_date:
        return sk_iso_date_token_text(text);
    case class_electronic:
        return pick(sk_electronic_readings(text));
    case class_roman:
        return named(sk_roman_words(text));
    case class_telephone:
        return named(sk_telephone_words(text));
    case class_time:
        return pick(sk_time_alternatives(text));
    case class_money:
        // The writer has no currency bits, so money is found again from the text and the variant
        // alone.
        return named(sk_money_alternative(text, variant));
    case class_measure:
        return pick(sk_measure_alternatives(text));
    case class_fraction:
        return named(sk_fraction_words(text));
    case class_decimal:
        return named(sk_decimal_words(text));
    case class_ordinal:
        return named(sk_ordinal_words(text));
    case class_numeric:
        return pick(sk_numeric_readings(text));
    case class_plain_word:
        return quoted_field(field_key::name, text);
    default:
        return std::nullopt;
    }
}

} // namespace tavro::normaliser::sk
