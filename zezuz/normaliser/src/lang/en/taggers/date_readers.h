#pragma once
// The parts of a written English date at one position: four-digit years,
// decades, years with an era, two-digit years, day numbers and month names,
// and the writers of the day, month and year fields. In propose mode every
// reader finds the same ends but leaves its words empty.

#include "lang/en/text_scan.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::en {

using Accept = std::function<bool(std::size_t)>;

struct YearLength {
    std::size_t length;
    std::string words;
};
struct YearReading {
    std::size_t end;
    std::string words;
};

enum class YearKind : std::uint8_t { full = 0, two_digit = 1, none = 2 };

struct YearReference {
    std::uint32_t start = 0, end = 0;
    std::uint8_t separator = 0; // 0 after a space or nothing, 1 after ",", 2 after ", "
    YearKind kind = YearKind::none;
};

std::vector<YearLength> en_year_words(Chars chars, std::size_t pos, const Accept& accept);
std::vector<YearReading> en_year_readings(Chars chars, std::size_t pos, const Accept& accept);
std::optional<std::string> en_two_digit_year_words(Chars chars, std::size_t pos);
// Calls back (end, the year text with its leading space, reference).
void en_scan_year_after(Chars chars, std::size_t pos, const Accept& accept,
                        const std::function<void(std::size_t, const std::string&, const YearReference&)>& found);
// Calls back (end, words, value) for every day number at pos (or after "the ").
void en_scan_day_numbers(Chars chars, std::size_t pos, const Accept& accept,
                         const std::function<void(std::size_t, const std::string&, unsigned)>& found);
// Calls back (end, month name); at most eight different pairs.
void en_scan_month_names(Chars chars, std::size_t pos,
                         const std::function<void(std::size_t, const std::string&)>& found);
bool en_month_follows_day(Chars chars, std::size_t end);
bool en_month_number_follows(Chars chars, std::size_t index);

std::string en_year_reference_words(const YearReference& ref, Chars chars);
void en_write_day_field(std::string& out, unsigned day);
void en_write_month_field(std::string& out, std::string_view month);
void en_write_year_field(std::string& out, const YearReference& ref, Chars chars);

} // namespace tavro::normaliser::en
