// Dates: "2020-01-05", "25.12.2020", "25/12/20", "25-12-2020 г.", "05.07",
// "5 мая", "25 декабря 2020 года", "500 до н.э.", "44 г. BC", "2020 год".
// The proposer and the writer run the same form tests in the same order.

#include "lang/ru/chars.h"
#include "lang/ru/classes.h"
#include "lang/ru/number.h"
#include "lang/ru/tables.h"
#include "lang/ru/unsigned_number.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ru {
namespace {

constexpr std::int64_t iso_weight = 1080000;
constexpr std::int64_t date_weight = 1090000;

constexpr std::array<std::string_view, 12> genitive_months{"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                                           "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

struct DateReading {
    bool iso = false;
    std::string day;
    std::string month;
    std::string year;
    bool has_day = false;
    bool has_year = false;
};

bool in_range(std::optional<std::uint64_t> value, std::uint64_t least, std::uint64_t most)
{
    return value && *value >= least && *value <= most;
}

std::string day_words(std::uint64_t day)
{
    return ru_ordinal_words(day, 2);
}

// The spoken year of its digits and optional year word; none when they
// are no year.
std::optional<std::string> year_words(std::string_view digits, std::optional<std::string_view> word)
{
    const bool four = digits.size() == 4 && all_ascii_digits(digits) && digits[0] != '0';
    const bool two = digits.size() == 2 && all_ascii_digits(digits);
    if (!four && !two)
        return std::nullopt;
    int form = 4;
    std::string_view spoken;
    if (word) {
        const TsvRow* row = ru_find_row(ru_year_words(), *word);
        if (row == nullptr || row->size() < 3)
            return std::nullopt;
        form = std::stoi((*row)[1]);
        spoken = (*row)[2];
    }
    std::string out = two && digits[0] == '0' ? "ноль " + ru_ordinal_words(static_cast<std::uint64_t>(digits[1] - '0'), form)
                                              : ru_ordinal_words(*ru_unsigned_number(digits), form);
    if (!spoken.empty())
        out += ' ' + std::string(spoken);
    return out;
}

// The first pieces of a text cut at a separator or at runs of whitespace,
// and how many there are in all.
struct Pieces {
    std::array<std::string_view, 4> first{};
    std::size_t count = 0;

    void add(std::string_view piece)
    {
        if (count < first.size())
            first[count] = piece;
        ++count;
    }
};

Pieces split(std::string_view text, char separator)
{
    Pieces pieces;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        pieces.add(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos)
            return pieces;
        at = next + 1;
    }
}

Pieces words_of(std::string_view text)
{
    Pieces words;
    std::size_t start = 0;
    bool in_word = false;
    for (std::size_t at = 0; at <= text.size();) {
        const bool white = at == text.size() || is_unicode_white_space(first_code_point(text.substr(at)));
        if (white && in_word)
            words.add(text.substr(start, at - start));
        if (!white && !in_word)
            start = at;
        in_word = !white;
        if (at == text.size())
            break;
        at += first_char_size(text.substr(at));
    }
    return words;
}

// The digits and year word of the third piece of a separated date.
std::optional<std::string> piece_year(std::string_view piece)
{
    piece = ru_trim(piece);
    if (const std::size_t space = piece.find(' '); space != std::string_view::npos)
        return year_words(piece.substr(0, space), piece.substr(space + 1));
    for (std::string_view word : {"год", "года", "году", "годом", "г.", "г"}) {
        if (!piece.ends_with(word))
            continue;
        const std::string_view digits = ru_trim_end(piece.substr(0, piece.size() - word.size()));
        if (digits.empty())
            break;
        return year_words(digits, word);
    }
    return year_words(piece, std::nullopt);
}

std::optional<DateReading> separated(std::string_view text)
{
    for (char separator : {'.', '/', '-'}) {
        const Pieces split_at = split(text, separator);
        const auto& pieces = split_at.first;
        if (split_at.count == 3) {
            const auto day = ru_unsigned_number(pieces[0]);
            const auto month = ru_unsigned_number(pieces[1]);
            if (!in_range(day, 1, 31) || !in_range(month, 1, 12))
                continue;
            const auto year = piece_year(pieces[2]);
            if (!year)
                continue;
            return DateReading{false, day_words(*day), std::string(genitive_months[*month - 1]), *year, true, true};
        }
        if (split_at.count == 2 && separator == '.') {
            const std::string_view m = pieces[1];
            const bool shaped = m.size() == 2 && (all_ascii_digits(m) || (m[0] == '+' && is_ascii_digit(static_cast<unsigned char>(m[1]))));
            const auto month = shaped ? ru_unsigned_number(m) : std::nullopt;
            const auto day = ru_unsigned_number(pieces[0]);
            if (in_range(month, 1, 12) && in_range(day, 1, 31))
                return DateReading{false, day_words(*day), std::string(genitive_months[*month - 1]), {}, true, false};
        }
    }
    return std::nullopt;
}

std::optional<DateReading> with_month_word(std::string_view text)
{
    const Pieces found = words_of(text);
    const auto& words = found.first;
    if (found.count < 2 || found.count > 4)
        return std::nullopt;
    const auto day = ru_unsigned_number(words[0]);
    const TsvRow* month = ru_find_row(ru_month_words(), words[1]);
    if (!in_range(day, 1, 31) || month == nullptr || month->size() < 2)
        return std::nullopt;
    DateReading r{false, day_words(*day), std::string(genitive_months[std::stoul((*month)[1]) - 1]), {}, true, false};
    if (found.count == 2)
        return r;
    const auto year = year_words(words[2], found.count == 4 ? std::optional(words[3]) : std::nullopt);
    if (!year)
        return std::nullopt;
    r.year = *year;
    r.has_year = true;
    return r;
}

std::optional<DateReading> with_era(std::string_view text)
{
    // The era's closing stop may be the sentence's, left after the span
    // ("в 500 г. до н.э." ends on "н.э").
    const bool stop_left = text.ends_with("н.э") || text.ends_with("н. э") || text.ends_with("B.C") ||
                           text.ends_with("B.C.E") || text.ends_with("A.D") || text.ends_with("C.E");
    const char last = text.empty() ? 0 : text.back();
    if (last != '.' && last != 'C' && last != 'D' && last != 'E' && !stop_left)
        return std::nullopt;
    for (const TsvRow& row : ru_era_words()) {
        if (row.size() < 2)
            continue;
        std::string_view key = row[0];
        if (stop_left && key.ends_with('.'))
            key.remove_suffix(1);
        if (!text.ends_with(key))
            continue;
        std::string_view year = ru_trim(text.substr(0, text.size() - key.size()));
        bool marked = false;
        for (std::string_view mark : {"г.", "г"})
            if (year.ends_with(mark)) {
                year = ru_trim(year.substr(0, year.size() - mark.size()));
                marked = true;
                break;
            }
        const auto value = ru_unsigned_number(year);
        if (!in_range(value, 1, 9999))
            continue;
        DateReading r;
        r.has_year = true;
        r.year = marked ? ru_ordinal_words(*value, 4) + " года " + row[1] : ru_cardinal_words(*value, false, false) + ' ' + row[1];
        return r;
    }
    return std::nullopt;
}

std::optional<DateReading> year_with_word(std::string_view text)
{
    if (text.find(' ') != 4)
        return std::nullopt;
    const auto year = year_words(text.substr(0, 4), text.substr(5));
    if (!year || !all_ascii_digits(text.substr(0, 4)) || text.substr(0, 4).size() != 4)
        return std::nullopt;
    DateReading r;
    r.has_year = true;
    r.year = *year;
    return r;
}

std::optional<DateReading> read_date(std::string_view text)
{
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' &&
        all_ascii_digits(text.substr(0, 4)) && all_ascii_digits(text.substr(5, 2)) && all_ascii_digits(text.substr(8, 2))) {
        const auto month = ru_unsigned_number(text.substr(5, 2));
        const auto day = ru_unsigned_number(text.substr(8, 2));
        if (in_range(month, 1, 12) && in_range(day, 1, 31)) {
            if (text[0] == '0')
                return std::nullopt;
            return DateReading{true, day_words(*day), std::string(genitive_months[*month - 1]),
                               *year_words(text.substr(0, 4), std::nullopt), true, true};
        }
    }
    if (auto r = separated(text))
        return r;
    if (auto r = with_month_word(text))
        return r;
    if (auto r = with_era(text))
        return r;
    return year_with_word(text);
}

std::string token_text(const DateReading& r)
{
    const auto field = [](std::string_view key, const std::string& value) {
        return std::string(key) + ": \"" + value + "\" ";
    };
    if (r.iso)
        return "date { " + field("year", r.year) + field("month", r.month) + field("day", r.day) + " }";
    std::string out = "date { ";
    if (r.has_day)
        out += field("day", r.day) + field("month", r.month);
    if (r.has_year)
        out += field("year", r.year);
    return out + "preserve_order: true }";
}

} // namespace

void ru_date_readings(std::string_view span, std::size_t end, ReadingSink& sink)
{
    const auto reading = read_date(span);
    if (!reading)
        return;
    sink.emit(end, reading->iso ? iso_weight : date_weight, reading->iso ? 1 : 0, [&] { return token_text(*reading); });
}

} // namespace tavro::normaliser::ru
