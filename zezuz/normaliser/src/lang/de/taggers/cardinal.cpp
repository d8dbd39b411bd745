/*
 * Turns strings of ASCII digits into spoken German number words and proposes them as cardinals. A
 * long number is cut into groups of three digits; a three-digit builder, resting on a two-digit
 * one, speaks a group and a scale word follows it. The builders share one DeNumberWords filled
 * from the language tables. The tagger asks for the cost of a digit string first, which refuses
 * the same strings as the word builder, and then gives the sink a callback that writes the token
 * text.
 */
#include "lang/de/taggers/cardinal.h"

#include "built_once.h"
#include "lang/de/tables.h"
#include "lang/de/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <stdexcept>

namespace tavro::normaliser::de {
namespace {

constexpr std::size_t max_digits = de_max_digits;
constexpr std::size_t group_count = max_digits / 3;

// The plural ending is joined on whatever the count, so 2 gives "millionen". A scale's place in
// the array is the index of its group in groups_of, so the order from largest to smallest has to
// stay.
struct Scale {
    std::string_view word;
    std::string_view plural;
};
// 10^21 down to 10^6.
constexpr std::array<Scale, 6> scales{{{"trilliarde", "n"},
                                       {"trillion", "en"},
                                       {"billiarde", "n"},
                                       {"billion", "en"},
                                       {"milliarde", "n"},
                                       {"million", "en"}}};

// With the plural fixed, one million first comes out as "eins millionen"; a correction swaps that
// opening for "eine million".
struct LeadingOne {
    std::string_view from;
    std::string_view to;
};
constexpr std::array<LeadingOne, 5> leading_one_corrections{{{"eins tausend", "ein tausend"},
                                                              {"eins millionen", "eine million"},
                                                              {"eins billionen", "eine billion"},
                                                              {"eins milliarden", "eine milliarde"},
                                                              {"eins billiarden", "eine billiarde"}}};

// A row's slot is the digit that ends its spoken side: a row ending in 7 fills slot 7. Several
// rows may share a digit, and the first of them keeps the slot.
void words_by_digit(const WordTable& table, std::array<std::string, 10>& slots)
{
    for (const WordTableEntry& entry : table.entries) {
        const char last = entry.spoken.empty() ? '\0' : entry.spoken.back();
        if (last < '0' || last > '9')
            throw std::logic_error("number table row without a digit");
        std::string& slot = slots[static_cast<std::size_t>(last - '0')];
        if (slot.empty())
            slot = entry.written;
    }
}

DeNumberWords build_number_words()
{
    DeNumberWords words;
    words.zero = de_zero_table().entries.at(0).written;
    words_by_digit(de_digit_table(), words.digits);
    words_by_digit(de_teen_table(), words.teens);
    words_by_digit(de_tens_table(), words.tens);
    // The row with the lowest weight is taken, and of equal weights the earlier one, because the
    // comparison is strict.
    const WordTableEntry* one = nullptr;
    for (const WordTableEntry& entry : de_one_table().entries)
        if (one == nullptr || entry.weight < one->weight)
            one = &entry;
    words.one = one->written;
    words.one_weight = one->weight;
    return words;
}

// The digits right-aligned in 24 places, cut into eight groups of three.
std::array<std::array<unsigned, 3>, group_count> groups_of(Text digits)
{
    std::array<std::array<unsigned, 3>, group_count> groups{};
    // Needs at most 24 digits, which acceptable checks beforehand, or the subtraction would wrap.
    // For "1234" pad is 20, so 1 lands in group 6, place 2, and 2, 3, 4 fill group 7.
    const std::size_t pad = max_digits - digits.size();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t at = pad + i;
        groups[at / 3][at % 3] = static_cast<unsigned>(digits[i] - '0');
    }
    return groups;
}

bool acceptable(Text digits)
{
    if (digits.empty() || digits.size() > max_digits)
        return false;
    for (char32_t c : digits)
        if (!is_ascii_digit(c))
            return false;
    // "0" alone passes, "07" does not.
    return digits.size() == 1 || digits[0] != '0';
}

} // namespace

const DeNumberWords& de_number_word_set()
{
    return built_once<DeNumberWords, build_number_words>();
}

std::size_t digit_run_end(Text text, std::size_t start, std::size_t most)
{
    // A start past the end of the text makes stop equal to start, so no character is read and
    // start comes back.
    const std::size_t stop = start + std::min(most, text.size() - std::min(start, text.size()));
    std::size_t i = start;
    while (i < stop && is_ascii_digit(text[i]))
        ++i;
    return i;
}

bool de_two_digit_words(unsigned tens, unsigned ones, std::string& out)
{
    const DeNumberWords& w = de_number_word_set();
    if (tens == 0) {
        // 00 has no words at this level: out stays as it was, and false tells the caller.
        if (ones == 0)
            return false;
        out += ones == 1 ? w.one : w.digits[ones];
    } else if (tens == 1) {
        out += w.teens[ones];
    } else if (ones == 0) {
        out += w.tens[tens];
    } else {
        // The ones come before the tens, and one loses its ending there: 21 starts with "ein und",
        // while 01 takes the table's form above.
        out += ones == 1 ? std::string_view("ein") : std::string_view(w.digits[ones]);
        out += " und ";
        out += w.tens[tens];
    }
    return true;
}

bool de_three_digit_words(unsigned hundreds, unsigned tens, unsigned ones, std::string& out)
{
    if (hundreds == 0)
        return de_two_digit_words(tens, ones, out);
    out += hundreds == 1 ? std::string_view("ein") : std::string_view(de_number_word_set().digits[hundreds]);
    out += " hundert";
    // Without this test 300 would end in a stray space.
    if (tens != 0 || ones != 0) {
        out += ' ';
        de_two_digit_words(tens, ones, out);
    }
    return true;
}

bool de_number_words(Text digits, std::string& out)
{
    if (!acceptable(digits))
        return false;
    if (digits.size() == 1 && digits[0] == '0') {
        out += de_number_word_set().zero;
        return true;
    }
    const auto groups = groups_of(digits);
    // Built apart from out, which may already hold text such as the field name, so that the
    // corrections below look at the start of the number itself.
    std::string words;
    for (std::size_t g = 0; g < group_count; ++g) {
        const auto& [h, t, o] = groups[g];
        // A zero group drops its scale word too: 5000007 speaks groups 5 and 7 and no "tausend".
        if (h == 0 && t == 0 && o == 0)
            continue;
        if (!words.empty())
            words += ' ';
        de_three_digit_words(h, t, o, words);
        if (g < scales.size()) {
            words += ' ';
            words += scales[g].word;
            words += scales[g].plural;
        } else if (g == scales.size()) {
            words += " tausend";
        }
    }
    for (const LeadingOne& correction : leading_one_corrections) {
        if (words.starts_with(correction.from)) {
            words.replace(0, correction.from.size(), correction.to);
            break;
        }
    }
    out += words;
    return true;
}

std::optional<std::string> de_number_words(std::string_view ascii_digits)
{
    const CodePoints digits = to_code_points(ascii_digits);
    std::string out;
    if (!de_number_words(digits, out))
        return std::nullopt;
    return out;
}

bool de_small_number_words(Text digits, std::string& out)
{
    if (digits.empty() || digits.size() > 3 || !acceptable(digits) || (digits.size() > 1 && digits[0] == '0'))
        return false;
    if (digits.size() == 1 && digits[0] == '0')
        return false;
    // Places the digits do not reach count as 0: for "45", value(2) is 0, value(1) is 4 and
    // value(0) is 5.
    const auto value = [&](std::size_t from_end) {
        return from_end < digits.size() ? static_cast<unsigned>(digits[digits.size() - 1 - from_end] - '0') : 0u;
    };
    return de_three_digit_words(value(2), value(1), value(0), out);
}

std::optional<std::string> de_small_number_words(std::string_view ascii_digits)
{
    const CodePoints digits = to_code_points(ascii_digits);
    std::string out;
    if (!de_small_number_words(digits, out))
        return std::nullopt;
    return out;
}

std::string de_digit_words(Text digits)
{
    const DeNumberWords& w = de_number_word_set();
    std::string out;
    out.reserve(6 * digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out += ' ';
        // Callers pass ASCII digits; the difference serves as an index without a test.
        const auto d = static_cast<unsigned>(digits[i] - '0');
        out += d == 0 ? w.zero : d == 1 ? w.one : w.digits[d];
    }
    return out;
}

std::optional<std::int64_t> de_cardinal_cost(Text digits)
{
    if (!acceptable(digits))
        return std::nullopt;
    if (digits.size() == 1)
        return 0;
    const std::int64_t one_weight = de_number_word_set().one_weight;
    std::int64_t cost = 0;
    const auto groups = groups_of(digits);
    // For 2001000 the millions group 002 brings −100 and the thousands group 001 brings
    // one_weight. Thousands are no entry of scales, so they bring no −100.
    for (std::size_t g = 0; g < group_count; ++g) {
        const auto& [h, t, o] = groups[g];
        if (g < scales.size() && (h != 0 || t != 0 || o != 0))
            cost -= 100;
        if (t == 0 && o == 1)
            cost += one_weight;
    }
    return cost;
}

void de_cardinal_fields(Text text, std::size_t start, std::size_t end, std::string& out)
{
    if (text[start] == '-') {
        out += "negative: \"true\" ";
        ++start;
    }
    out += "integer: \"";
    // de_cardinal_cost refuses by the same test, so a span that tag has costed does not throw
    // here.
    if (!de_number_words(text.subspan(start, end - start), out))
        throw std::logic_error("fst span");
    out += '"';
}

bool DeCardinalTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c) || c == '-';
}

void DeCardinalTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    const std::size_t s = text[pos] == '-' ? pos + 1 : pos;
    if (!can_start(text[pos]))
        return;
    const std::size_t r = digit_run_end(text, s, max_digits);
    // Proposes the prefixes of the run: "123" gives 1, 12 and 123, but "012" gives just 0, as the
    // longer ones have a leading zero. A lone "-" leaves r at s and proposes nothing.
    for (std::size_t e = s + 1; e <= r; ++e) {
        const auto cost = de_cardinal_cost(text.subspan(s, e - s));
        if (!cost)
            continue;
        // The callback refers to e, which lives for one turn of the loop, so it may run only while
        // emit does.
        sink.emit(e, 1100000 + *cost, [&] {
            std::string out = "cardinal { ";
            de_cardinal_fields(text, pos, e, out);
            out += " }";
            return out;
        });
    }
}

} // namespace tavro::normaliser::de
