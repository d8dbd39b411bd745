/*
 * Offers readings for a phone number that starts at a given position, leaving the choice among
 * them to the caller. ko_telephone_candidates looks at the first character and tries a country
 * code, a national number and a four-plus-four service number. The helpers return lists whose
 * items hold an end position, the written field text and a weight of 0, and these are merged into
 * one result. Digits go through ko_read_phone_digits, which fails on anything but ASCII digits, so
 * a block with a stray character gives no reading.
 */
#include "lang/common/letters.h"
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ko {
namespace {

bool is_phone_separator(char32_t c) { return c == U'-' || c == U'.'; }

// The national number at a: a three-digit area code or Seoul's "02"
// (each plain or in parentheses), a middle block of three or four digits and a
// last block of four, read digit by digit. After a country code the area
// code drops its leading zero ("+82 10-1234-5678", "+82 2-123-4567").
KoList national_number(Chars text, std::size_t a, bool after_country = false)
{
    const std::size_t n = text.size();
    // Gives 0 past the end, which matches no digit, separator or bracket, so the lookahead below
    // needs no bounds checks of its own.
    auto at = [&](std::size_t i) { return i < n ? text[i] : char32_t{0}; };
    // Pairs the position where the middle block would start with the spoken area code. Several
    // entries can come from one spelling, and all are tried below.
    std::vector<std::pair<std::size_t, std::string>> areas;
    // For "10-1234-5678" the separator is found at length 2, for "2-123-4567" at length 1. A
    // leading zero is left to the plain forms below.
    if (after_country && is_ascii_digit(at(a)) && at(a) != U'0')
        for (const std::size_t length : {1u, 2u})
            if (is_phone_separator(at(a + length)))
                if (const auto area = ko_read_phone_digits(text, a, length))
                    areas.emplace_back(a + length + 1, *area);
    if (a + 3 < n && is_phone_separator(text[a + 3]))
        if (const auto area = ko_read_phone_digits(text, a, 3))
            areas.emplace_back(a + 4, *area);
    // Both digits have just been matched, so the optional holds a value and can be dereferenced.
    if (at(a) == U'0' && at(a + 1) == U'2' && is_phone_separator(at(a + 2)))
        areas.emplace_back(a + 3, *ko_read_phone_digits(text, a, 2));
    // In parentheses: three digits, or Seoul's "02" ("(02) 123-4567").
    for (const std::size_t length : {2u, 3u}) {
        // For "(02)" at a = 0 this is 0 + 2 + 1 = 3, the index of the closing bracket.
        const std::size_t close = a + length + 1;
        if (at(a) != U'(' || at(close) != U')' || (length == 2 && (at(a + 1) != U'0' || at(a + 2) != U'2')))
            continue;
        if (const auto area = ko_read_phone_digits(text, a + 1, length)) {
            // The middle block may follow the bracket at once or after one space, with or without
            // a separator: "(02)123", "(02) 123", "(02)-123".
            for (std::size_t q : {close + 1, close + 2}) {
                if (q == close + 2 && at(close + 1) != U' ')
                    break;
                areas.emplace_back(q, *area);
                if (is_phone_separator(at(q)))
                    areas.emplace_back(q + 1, *area);
            }
        }
    }
    KoList result;
    for (const auto& [q, area] : areas) {
        for (const std::size_t middle_length : {3u, 4u}) {
            // For "010-1234-5678" q is 4. With a middle of 4 the separator is at 8, last is 9 and
            // the end is 13; with a middle of 3, index 7 holds a digit and the try is dropped.
            const std::size_t last = q + middle_length + 1;
            const auto middle = ko_read_phone_digits(text, q, middle_length);
            const auto last_block = is_phone_separator(at(q + middle_length)) ? ko_read_phone_digits(text, last, 4)
                                                                                : std::nullopt;
            if (!middle || !last_block)
                continue;
            std::string inner;
            ko_write_field(inner, "number_part", area + " " + *middle + " " + *last_block);
            ko_add_candidate(result, last + 4, std::move(inner), 0);
        }
    }
    return result;
}

// A nationwide service number: four digits led by 15, 16 or 18, a dash and
// four more ("1588-1234"), read digit by digit.
KoList service_number(Chars text, std::size_t p)
{
    KoList result;
    const std::size_t n = text.size();
    // The length test comes first, so indexes up to p + 8 are valid afterwards. A digit or dash on
    // either side means a longer number, so "1588-1234-5" is refused.
    if (p + 9 > n || text[p] != U'1' || (text[p + 1] != U'5' && text[p + 1] != U'6' && text[p + 1] != U'8') ||
        text[p + 4] != U'-' || (p + 9 < n && (is_ascii_digit(text[p + 9]) || text[p + 9] == U'-')) ||
        (p > 0 && (is_ascii_digit(text[p - 1]) || text[p - 1] == U'-')))
        return result;
    // Before a counter or a unit ("1500-1600명") they are amounts: only the
    // text's end, a space, a mark or a particle may follow.
    if (p + 9 < n && is_letter_any_script(text[p + 9])) {
        static constexpr std::u32string_view particles = U"로으번에이가은는을를와과도입";
        if (particles.find(text[p + 9]) == std::u32string_view::npos)
            return result;
    }
    const auto first = ko_read_phone_digits(text, p, 4);
    const auto second = ko_read_phone_digits(text, p + 5, 4);
    if (!first || !second)
        return result;
    std::string inner;
    ko_write_field(inner, "number_part", *first + " " + *second);
    ko_add_candidate(result, p + 9, std::move(inner), 0);
    return result;
}

} // namespace

std::optional<std::string> ko_read_phone_digits(Chars text, std::size_t position, std::size_t count)
{
    // Testing position first keeps the unsigned subtraction from wrapping round.
    if (position > text.size() || text.size() - position < count)
        return std::nullopt;
    std::string words;
    for (std::size_t i = position; i < position + count; ++i) {
        if (!is_ascii_digit(text[i]))
            return std::nullopt;
        words += ko_spoken_digit(text[i]);
    }
    return words;
}

KoList ko_telephone_candidates(Chars text, std::size_t p)
{
    KoList result;
    if (p >= text.size())
        return result;
    if (text[p] == U'+') {
        // A country code has one to three digits. For "+82" at p = 0 this is 3, so e takes 2 ("8")
        // and 3 ("82"); with no digit after the plus the loop does not run.
        const std::size_t digits_end = std::min(ko_digit_run_end(text, p + 1), p + 4);
        for (std::size_t e = p + 2; e <= digits_end; ++e) {
            const auto country = ko_read_phone_digits(text, p + 1, e - p - 1);
            // The national number may start right after the code or past one dash or space, and
            // ko_skip_space then allows more spaces. After a space both starts reach the same r,
            // so one reading can be added twice.
            std::vector<std::size_t> separators{e};
            if (e < text.size() && (text[e] == U'-' || text[e] == U' '))
                separators.push_back(e + 1);
            for (const std::size_t s : separators) {
                const std::size_t last = ko_skip_space(text, s);
                for (std::size_t r = s; r <= last; ++r) {
                    for (KoListCandidate& item : national_number(text, r, true)) {
                        std::string inner;
                        ko_write_field(inner, "country_code", *country);
                        // The country code goes before number_part, the order
                        // ko_verbalize_telephone reads them in.
                        ko_add_candidate(result, item.end, inner + " " + item.text, item.weight);
                    }
                }
            }
        }
    }
    if (text[p] == U'(' || is_ascii_digit(text[p]))
        for (KoListCandidate& item : national_number(text, p))
            ko_add_candidate(result, item.end, std::move(item.text), item.weight);
    // service_number tests its own first character, so it needs no guard beyond p being inside the
    // text.
    for (KoListCandidate& item : service_number(text, p))
        ko_add_candidate(result, item.end, std::move(item.text), item.weight);
    return result;
}

} // namespace tavro::normaliser::ko
