/*
 * Recognises the number and year parts of Chinese dates and extends a date found into ranges.
 * Number tables are turned into slot arrays, so one or two digits lead straight to their word;
 * zh_parse_year_date uses these to collect the year, year-month and full date that start at one
 * place. zh_date_continue then takes one such date, emits it to the sink, and looks for a
 * connector and a second date after it. Positions index the whole text throughout, so both ends of
 * a range can be kept as they are.
 */
#include "lang/zh/taggers/date_reading.h"

#include "built_once.h"
#include "text/ascii_chars.h"

#include <stdexcept>

namespace tavro::normaliser::zh {
namespace {

ZhNumberSlots zh_date_number_slots(const WordTable& table)
{
    return zh_build_number_slots(table, false);
}

// Needs an ASCII digit: other characters give a value outside 0 to 9, which is then used as an
// array index.
std::size_t digit(char32_t c) { return static_cast<std::size_t>(c - U'0'); }

struct Connector {
    std::u32string_view written;
    std::string_view utf8;
    // Whether this connector can join two dates that no 从 opened.
    bool without_from;
};

// The empty connector lets a second date follow directly after 从. In 从2024年3月, the year alone is
// the first date and 3月 the second.
constexpr std::array<Connector, 7> connectors{{
    {U"", "", false},
    {U"到", "到", true},
    {U"至", "至", true},
    {U"-", "-", false},
    {U"~", "~", true},
    {U"——", "——", false},
    {U"—", "—", false},
}};

} // namespace

ZhNumberSlots zh_build_number_slots(const WordTable& table, bool time_keys)
{
    ZhNumberSlots slots;
    for (const WordTableEntry& e : table.entries) {
        for (char c : e.written)
            if (c < '0' || c > '9')
                throw std::logic_error("digit key");
        // Leading zeros stay distinct: "05" goes to slot 5, "5" to slot 105 and "12" to slot 12.
        // The slots hold views, so the words' storage must outlive them.
        std::size_t slot = 0;
        if (e.written.size() == 1)
            slot = 100 + static_cast<std::size_t>(e.written[0] - '0');
        else if (e.written.size() == 2)
            slot = 10 * static_cast<std::size_t>(e.written[0] - '0') + static_cast<std::size_t>(e.written[1] - '0');
        else
            throw std::logic_error(time_keys ? "time key longer than two digits" : "date key longer than two digits");
        if (!slots.words[slot].empty() && time_keys)
            throw std::logic_error("duplicate time key");
        if (slots.words[slot].empty())
            slots.words[slot] = e.spoken;
    }
    return slots;
}

const ZhNumberSlots& zh_month_slots()
{
    static const BuiltOnce<ZhNumberSlots> slots([] { return zh_date_number_slots(zh_month_number_table()); });
    return slots.get();
}

const ZhNumberSlots& zh_day_slots()
{
    static const BuiltOnce<ZhNumberSlots> slots([] { return zh_date_number_slots(zh_day_number_table()); });
    return slots.get();
}

std::string_view zh_month_word(ZhText digits)
{
    if (digits.size() == 2)
        return zh_month_slots().two(digit(digits[0]), digit(digits[1]));
    if (digits.size() == 1)
        return zh_month_slots().one(digit(digits[0]));
    // No digits or more than two give an empty word, the same answer as for a number whose slot
    // was never filled.
    return {};
}

std::optional<ZhNumberMatch> zh_match_number_with_suffix(ZhText text, std::size_t start, const ZhNumberSlots& slots,
                                                         std::u32string_view suffixes, std::size_t kind)
{
    const std::size_t i = zh_digit_run_end(text, start);
    // A longer run is refused whole, so 123月 is not read as 23月. The size test also guards the
    // read of the suffix character below.
    if (i == start || i >= text.size() || i - start > 2)
        return std::nullopt;
    // Here kind counts how many suffixes, from the front, are accepted: 3 takes in all of 号號日,
    // while 1 would accept 号 alone.
    if (suffixes.substr(0, kind).find(text[i]) == std::u32string_view::npos)
        return std::nullopt;
    const std::string_view word =
        i - start == 2 ? slots.two(digit(text[start]), digit(text[start + 1])) : slots.one(digit(text[start]));
    if (word.empty())
        return std::nullopt;
    return ZhNumberMatch{i + 1, word};
}

ZhYearDates zh_parse_year_date(ZhText text, std::size_t start)
{
    ZhYearDates out;
    const std::size_t i = zh_digit_run_end(text, start);
    // At least two digits are needed, with no upper limit: 24年 is a year here, 4年 is not.
    if (i >= text.size() || i - start < 2 || text[i] != U'年')
        return out;
    ZhDateItem year;
    year.has_year = true;
    year.year_start = static_cast<std::uint32_t>(start);
    year.year_end = static_cast<std::uint32_t>(i);
    year.end = static_cast<std::uint32_t>(i + 1);
    // Each longer date copies the shorter one and moves its end. For 2024年3月5日 at position 0 the
    // ends are 5, 7 and 9. A later item is set only if those before it are.
    out.items[0] = year;
    const auto month = zh_match_number_with_suffix(text, i + 1, zh_month_slots(), zh_month_suffixes, 1);
    if (!month)
        return out;
    ZhDateItem year_month = year;
    year_month.month = month->word;
    year_month.end = static_cast<std::uint32_t>(month->end);
    out.items[1] = year_month;
    const auto day = zh_match_number_with_suffix(text, month->end, zh_day_slots(), zh_day_suffixes, 3);
    if (!day)
        return out;
    ZhDateItem full = year_month;
    full.day = day->word;
    full.end = static_cast<std::uint32_t>(day->end);
    out.items[2] = full;
    return out;
}

void zh_date_continue(ZhCandidateSink& sink, bool from_prefix, const ZhDateItem& item)
{
    const ZhText text = sink.text();
    if (!from_prefix) {
        sink.emit_record(item.end, -2000000, ZhRenderRecord(item));
        // These must stay the same connectors as those marked without_from in the table; one
        // marked there but missing here would never be tried without 从.
        const bool ranges = zh_at(text, item.end, U'~') || zh_at(text, item.end, U'到') || zh_at(text, item.end, U'至');
        if (!ranges)
            return;
    }
    // Trying goes on after a match. For —— the single — matches as well, but the character after
    // it is another dash, so it yields no date.
    for (const Connector& connector : connectors) {
        if (!(connector.without_from || from_prefix) || !zh_starts_with(text, item.end, connector.written))
            continue;
        const std::size_t m = item.end + connector.written.size();
        if (m >= text.size())
            continue;
        // Called for each reading of the second date: 3月5日到8月9日 gives one range ending after 8月
        // and one ending after 9日.
        auto emit_range = [&](const ZhDateItem& second) {
            sink.emit_record(second.end, 0, ZhRenderRecord(ZhDateRange{item, second, connector.utf8, from_prefix}));
        };
        const char32_t c = text[m];
        if (is_ascii_digit(c)) {
            zh_dates_at_digits(text, m, emit_range);
        } else if (c == U'公' || c == U'纪' || c == U'西') {
            // No prefix ends the search. In 公元前221年, 公元 matches first but finds 前 where digits
            // should be and gives no items; 公元前 then reads the year.
            for (std::size_t w = 0; w < zh_era_prefixes.size(); ++w) {
                if (!zh_starts_with(text, m, zh_era_prefixes[w]))
                    continue;
                const ZhYearDates years = zh_parse_year_date(text, m + zh_era_prefixes[w].size());
                for (const auto& second : years.items) {
                    if (!second)
                        continue;
                    ZhDateItem with = *second;
                    with.era = zh_era_prefix_words[w];
                    // Makes the writer put the era before the year. The end needs no change, as
                    // the prefix lies ahead of the year.
                    with.era_first = true;
                    emit_range(with);
                }
            }
        }
    }
}

} // namespace tavro::normaliser::zh
