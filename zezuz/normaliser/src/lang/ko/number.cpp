/*
 * Spells a run of ASCII digits as one Sino-Korean number. read splits the digits at the units 만,
 * 억, 조 and 경, calling itself for what stands above the unit and, through read_rest, for what
 * stands below it. Each word goes to an emitter, so Appender and Counter follow the same path and
 * the counted length agrees with the written text. ko_read_cardinal_digits checks its input before
 * entering this path; the two ko_sino functions check nothing.
 */
#include "lang/ko/number.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ko {
namespace {

constexpr std::array<std::string_view, 10> digit_words{"", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};
constexpr std::array<std::string_view, 10> tens_words{"", "십", "이십", "삼십", "사십", "오십", "육십", "칠십", "팔십", "구십"};

// Every word is Hangul, three UTF-8 bytes a syllable.
struct Appender {
    std::string& out;
    void operator()(std::string_view word) const { out += word; }
};
struct Counter {
    std::size_t& count;
    void operator()(std::string_view word) const { count += word.size() / 3; }
};

template <class Emit>
void read(std::string_view d, const Emit& emit);

// The digits after a unit: leading zeros dropped, nothing when all are zero.
template <class Emit>
void read_rest(std::string_view rest, const Emit& emit)
{
    // The length of the string picks the unit, so zeros must go first: for 20045 the rest 0045
    // becomes 45, where four digits would say 천.
    const std::size_t first = rest.find_first_not_of('0');
    if (first != std::string_view::npos)
        read(rest.substr(first), emit);
}

// The digit 1 is left out before 십, 백, 천 and the 만 of five digits.
template <class Emit>
void digit_before_unit(char digit, std::string_view unit, const Emit& emit)
{
    if (digit != '1')
        emit(digit_words[digit - '0']);
    emit(unit);
}

// Needs 1 to 17 digits: d[0] is read at once, and the default case knows no unit above 조.
template <class Emit>
void read(std::string_view d, const Emit& emit)
{
    const std::size_t n = d.size();
    const auto head = static_cast<std::size_t>(d[0] - '0');
    switch (n) {
    case 1: emit(digit_words[head]); return;
    case 2: emit(tens_words[head]); emit(digit_words[static_cast<std::size_t>(d[1] - '0')]); return;
    case 3: digit_before_unit(d[0], "백", emit); break;
    case 4: digit_before_unit(d[0], "천", emit); break;
    case 5: digit_before_unit(d[0], "만", emit); break;
    // From 억 upwards a leading 1 is spoken: 100000000 reads 일억, but 10000 reads 만.
    case 9: emit(digit_words[head]); emit("억"); break;
    case 13: emit(digit_words[head]); emit("조"); break;
    case 17: emit(digit_words[head]); emit("경"); break;
    // Several digits stand above the unit here. 1234567 has n = 7, so group is 4: 123 gives 백이십삼,
    // then comes 만, then 4567 gives 사천오백육십칠.
    default: {
        const std::size_t group = n < 9 ? 4 : n < 13 ? 8 : 12;
        read(d.substr(0, n - group), emit);
        emit(group == 4 ? "만" : group == 8 ? "억" : "조");
        read_rest(d.substr(n - group), emit);
        return;
    }
    }
    read_rest(d.substr(1), emit);
}

} // namespace

void ko_sino_reading(std::string_view digits, std::string& out) { read(digits, Appender{out}); }

void ko_sino_reading_length(std::string_view digits, std::size_t& count) { read(digits, Counter{count}); }

std::size_t ko_digit_run_end(Chars text, std::size_t pos)
{
    return kept_run_end<KoDigitRunEnd>(text, pos, [&](std::size_t at) { return is_ascii_digit(text[at]); });
}

void ko_read_cardinal_digits(Chars text, std::size_t start, std::size_t end, std::string& out)
{
    const std::size_t n = end - start;
    if (n == 0 || n > ko_longest_number)
        return;
    std::array<char, ko_longest_number> buffer{};
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_ascii_digit(text[start + i]))
            return;
        buffer[i] = static_cast<char>(text[start + i]);
    }
    // A lone 0 is handled here because its entry in digit_words is empty; 007 appends nothing.
    if (buffer[0] == '0') {
        if (n == 1)
            out += "영";
        return;
    }
    ko_sino_reading(std::string_view(buffer.data(), n), out);
}

} // namespace tavro::normaliser::ko
