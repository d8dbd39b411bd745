#include "lang/ka/context.h"

#include "lang/ka/amount.h"
#include "lang/ka/datetime.h"
#include "lang/ka/graph_utils.h"
#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"
#include "tables/roman_numeral_tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace tavro::normaliser::ka {
namespace {

constexpr double abbreviation_weight = 1.01;
constexpr double lead_words_weight = 1.02;
constexpr double chapter_weight = 1.04;
constexpr double clock_weight = 1.1;
constexpr double decimal_weight = 1.1;
constexpr double number_weight = 1.1;
constexpr double ordinal_weight = 1.05;
constexpr double plain_word_weight = 100.0;
constexpr double ordinal_reading_cost = 0.05;
constexpr std::uint32_t last_ruler_numeral = 30;

struct SpanFeatures {
    bool whitespace = false;
    bool digit = false;
    bool space = false;
    bool hyphen = false;
    bool colon = false;
    bool comma_or_stop = false;
    bool other = false;
    int commas = 0;
};

SpanFeatures features_of(std::string_view span)
{
    SpanFeatures f;
    ka_all_chars(span, [&f](char32_t c) {
        const bool digit = c >= '0' && c <= '9';
        const bool white = ka_is_whitespace(c);
        const bool hyphen = c == '-' || c == 0x2013 || c == 0x2014 || c == 0x058A;
        f.whitespace |= white;
        f.digit |= digit;
        f.space |= c == ' ';
        f.hyphen |= hyphen;
        f.colon |= c == ':';
        f.comma_or_stop |= c == ',' || c == '.';
        f.commas += c == ',' ? 1 : 0;
        f.other |= !(digit || white || hyphen || c == ',' || c == '.' || c == 0x2212);
        return true;
    });
    return f;
}

bool starts_with_digit(std::string_view span) { return !span.empty() && span[0] >= '0' && span[0] <= '9'; }

bool starts_with_number_sign(std::string_view span)
{
    return starts_with_digit(span) || span.starts_with('-') || span.starts_with("\u2212");
}

std::string_view drop_one_leading_space(std::string_view text) { return text.starts_with(' ') ? text.substr(1) : text; }
std::string_view drop_one_trailing_space(std::string_view text) { return text.ends_with(' ') ? text.substr(0, text.size() - 1) : text; }
std::string_view drop_one_trailing_stop(std::string_view text) { return text.ends_with('.') ? text.substr(0, text.size() - 1) : text; }

// A list of phrases or token texts with their costs, pushed in order.
using Readings = std::vector<TokenReading>;

void push_all(const SpanPush& push, std::int32_t rank, double base, const Readings& readings, bool spaced)
{
    for (const TokenReading& reading : readings)
        push.push(rank, reading.cost + base, [&] { return spaced ? ka_spaced_name(reading.text) : reading.text; });
}

// №5, გვ. 34, 44 BC, 10:00-12:00.
void lead_word_readings(std::string_view span, const SpanPush& push)
{
    const auto& leads = ka_lead_words();
    // Cheap gates: every lead word starts with "№" or a Georgian letter
    // (0xE2 or 0xE1 in UTF-8) or "N"/"n"; every era word ends in C, D, E or ".".
    const auto first = static_cast<unsigned char>(span.front());
    bool lead = false;
    if (first == 0xE1 || first == 0xE2 || first == 'N' || first == 'n')
        for (const KaPair& row : leads)
            lead |= span.starts_with(row.written);
    bool era = false;
    if (std::string_view("CDE.").find(span.back()) != std::string_view::npos)
        for (const KaPair& row : ka_era_words())
            era |= span.size() > row.written.size() && span.ends_with(row.written) &&
                   span[span.size() - row.written.size() - 1] == ' ';
    const bool clock_range = span.find(':') != std::string_view::npos &&
                             (span.find('-') != std::string_view::npos || span.find("\u2013") != std::string_view::npos ||
                              span.find("\u2014") != std::string_view::npos || span.find("\u058A") != std::string_view::npos);
    if (!lead && !(starts_with_digit(span) && (clock_range || era)))
        return;
    Readings found;
    for (const KaPair& row : leads) {
        if (!span.starts_with(row.written))
            continue;
        const std::string_view rest = drop_one_leading_space(span.substr(row.written.size()));
        auto number = ka_read_number_text(rest);
        if (!number)
            number = ka_range_words(rest);
        if (number)
            found.push_back({row.words + " " + number->words, number->cost});
    }
    for (const KaPair& row : ka_era_words()) {
        if (span.size() <= row.written.size() || !span.ends_with(row.written))
            continue;
        const std::size_t digits = span.size() - row.written.size() - 1;
        if (digits > 4 || span[digits] != ' ')
            continue;
        if (const auto words = ka_cardinal_text(span.substr(0, digits)))
            found.push_back({row.words + " " + *words, 0});
    }
    for (std::size_t i = 0; i < span.size(); ++i) {
        std::size_t length = 0;
        for (std::string_view hyphen : {"-", "\u2013", "\u2014", "\u058A"})
            if (span.substr(i).starts_with(hyphen))
                length = hyphen.size();
        if (length == 0)
            continue;
        const std::string_view left = drop_one_trailing_space(span.substr(0, i));
        const std::string_view right = drop_one_leading_space(span.substr(i + length));
        if (std::count(left.begin(), left.end(), ':') != 1 || std::count(right.begin(), right.end(), ':') != 1)
            continue;
        const auto from = ka_clock_time(left);
        const auto to = ka_clock_time(right);
        if (from && to)
            found.push_back({ka_attach_case_suffix(from->phrase, "დან") + " " + ka_attach_case_suffix(to->phrase, "მდე"), 0});
    }
    push_all(push, rank::lead_words, lead_words_weight, found, true);
}

// თავი XIV, XX საუკუნე, დავით IV.
void chapter_readings(std::string_view span, const SpanPush& push)
{
    const std::size_t space = span.find(' ');
    const std::string_view first = span.substr(0, space);
    const std::string_view rest = span.substr(space + 1);
    Readings found;
    if (first == "§" || ka_chapter_words().contains(first)) {
        const std::string head = first == "§" ? std::string("პარაგრაფი") : std::string(first);
        const std::string_view cardinal = drop_one_trailing_stop(rest);
        const auto value = ka_roman_value(cardinal);
        if (value && cardinal != "C" && cardinal != "D" && cardinal != "L" && cardinal != "M")
            found.push_back({head + " " + ka_cardinal_value_text(*value), 0});
        if (const auto ordinal = ka_roman_value(ka_strip_ordinal_marker(rest)))
            found.push_back({head + " " + *ka_ordinal_value_text(*ordinal), ordinal_reading_cost});
    }
    std::string_view century;
    if (rest == "ს.")
        century = "საუკუნე";
    else if (rest == "სს.")
        century = "საუკუნეები";
    else if (ka_century_words().contains(rest))
        century = rest;
    if (!century.empty()) {
        if (const auto value = ka_roman_value(ka_strip_ordinal_marker(drop_one_trailing_stop(first))))
            found.push_back({*ka_ordinal_value_text(*value) + " " + std::string(century), 0});
    }
    if (ka_monarch_names().contains(first)) {
        const StemAndEnding numeral = ka_split_hyphen_suffix(ka_strip_ordinal_marker(drop_one_trailing_stop(rest)));
        const auto value = ka_roman_value(numeral.stem);
        if (value && *value <= last_ruler_numeral) {
            std::string words = *ka_ordinal_value_text(*value);
            if (numeral.ending)
                words = ka_attach_case_suffix(words, *numeral.ending);
            found.push_back({std::string(first) + " " + words, 0});
        }
    }
    push_all(push, rank::chapter, chapter_weight, found, true);
}

struct DayHalf {
    std::string_view mark;
    bool afternoon;
};
constexpr std::array<DayHalf, 10> day_halves{{{"am", false}, {"AM", false}, {"a.m.", false}, {"A.M.", false}, {"Am", false},
                                              {"pm", true}, {"PM", true}, {"p.m.", true}, {"P.M.", true}, {"Pm", true}}};
constexpr std::array<std::string_view, 7> zones{"UTC", "GMT", "EST", "PST", "CET", "EET", "MSK"};

std::string_view part_of_day(int hour, bool afternoon)
{
    if (hour >= 6 && hour <= 11)
        return afternoon ? "საღამოს" : "დილის";
    return afternoon ? "დღის" : "ღამის";
}

// The fields of T without its ":00" seconds, when those were written.
std::optional<std::string> zero_second_fields(std::string_view text)
{
    if (!text.ends_with(":00"))
        return std::nullopt;
    const std::string_view shorter = text.substr(0, text.size() - 3);
    const std::size_t colon = shorter.find(':');
    if (colon == std::string_view::npos || shorter.substr(colon + 1) == "00")
        return std::nullopt;
    const auto time = ka_clock_time(shorter);
    return time ? std::optional<std::string>(time->fields) : std::nullopt;
}

bool zone_tail_ok(std::string_view tail)
{
    if (tail.empty())
        return true;
    std::string_view digits;
    if (tail.starts_with('+') || tail.starts_with('-'))
        digits = tail.substr(1);
    else if (tail.starts_with("\u2212"))
        digits = tail.substr(3);
    else
        return false;
    return (digits.size() == 1 || digits.size() == 2) && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 10:30, 10:30:00, 10:30 pm, 10:30 GMT+4.
void clock_readings(std::string_view span, const SpanPush& push)
{
    std::vector<std::string> found;
    if (const auto time = ka_clock_time(span))
        found.push_back("time { " + time->fields + " }");
    if (const auto fields = zero_second_fields(span))
        found.push_back("time { " + *fields + " seconds: \"ნული\" }");
    for (const DayHalf& half : day_halves) {
        if (!span.ends_with(half.mark))
            continue;
        const std::string_view time_text = ka_trim_trailing_whitespace(span.substr(0, span.size() - half.mark.size()));
        if (ka_split_hyphen_suffix(time_text).ending)
            continue;
        const auto time = ka_clock_time(time_text);
        if (!time)
            continue;
        const std::string_view hour_text = time_text.substr(0, time_text.find(':'));
        const int hour = hour_text.size() == 1 ? hour_text[0] - '0' : (hour_text[0] - '0') * 10 + (hour_text[1] - '0');
        if (hour < 1 || hour > 12)
            continue;
        const std::string period = " period: \"" + std::string(part_of_day(hour, half.afternoon)) + "\" }";
        found.push_back("time { " + time->fields + period);
        if (const auto fields = zero_second_fields(time_text))
            found.push_back("time { " + *fields + " seconds: \"ნული\"" + period);
    }
    for (std::string_view zone : zones) {
        const std::size_t at = span.find(zone);
        if (at == std::string_view::npos)
            continue;
        const std::string_view time_text = ka_trim_trailing_whitespace(span.substr(0, at));
        if (!zone_tail_ok(span.substr(at + zone.size())) || ka_split_hyphen_suffix(time_text).ending)
            continue;
        const auto colons = std::count(time_text.begin(), time_text.end(), ':');
        if (colons != 1 && !(time_text.size() >= 6 && time_text.ends_with(":00:00")))
            continue;
        if (const auto time = ka_clock_time(time_text))
            found.push_back("time { " + time->fields + " zone: \"" + std::string(span.substr(at)) + "\" }");
    }
    for (const std::string& text : found)
        push.push(rank::clock, clock_weight, [&] { return text; });
}

void decimal_reading(std::string_view span, const SpanPush& push)
{
    if (const auto cost = ka_is_decimal_number(span))
        push.push(rank::decimal, *cost + decimal_weight, [&] { return "decimal { " + ka_decimal_fields(span)->text + " }"; });
}

void number_readings(std::string_view span, const SpanFeatures& features, const SpanPush& push)
{
    bool negative = false;
    const std::string_view unsigned_part = ka_strip_minus(span, negative);
    if (features.commas < 2 || negative) {
        if (const auto cost = ka_is_grouped_integer(unsigned_part)) {
            push.push(rank::number, *cost + number_weight, [&] { return ka_cardinal_candidates(span).front().text; });
            return;
        }
    }
    if (!ka_is_number_like(span, features.hyphen))
        return;
    for (const TokenReading& reading : ka_cardinal_candidates(span))
        push.push(rank::number, reading.cost + number_weight, [&] { return reading.text; });
}

} // namespace

bool ka_is_whitespace(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0x00A0; }

std::string ka_spaced_name(std::string_view words)
{
    auto field = name_field(words);
    return field ? std::move(*field) : std::string();
}

std::string ka_prefixed(std::string_view approximation, std::string text)
{
    if (approximation.empty())
        return text;
    return "name: \"" + std::string(approximation) + "\" } tokens { " + text;
}

void ka_tag_span(std::string_view span, const SpanPush& push)
{
    const TextMap& abbreviations = ka_abbreviation_map();
    if (const auto found = abbreviations.find(span); found != abbreviations.end()) {
        const std::string_view spoken = found->second;
        push.push(rank::abbreviation, abbreviation_weight, [spoken] { return ka_spaced_name(spoken); });
    }
    if (span.empty())
        return;
    const SpanFeatures features = features_of(span);
    if (features.digit)
        lead_word_readings(span, push);
    if (features.space && !starts_with_digit(span))
        chapter_readings(span, push);
    if (features.digit) {
        if (features.colon)
            clock_readings(span, push);
        if (features.comma_or_stop || features.whitespace)
            decimal_reading(span, push);
        if (features.other)
            ka_measure_readings(span, push);
        if (starts_with_number_sign(span)) {
            number_readings(span, features, push);
            if (features.hyphen)
                for (const std::string& text : ka_ordinal_candidates(span))
                    push.push(rank::ordinal, ordinal_weight, [&text] { return text; });
        }
    }
    if (!features.whitespace)
        push.push(rank::plain_word, plain_word_weight, [span] { return ka_spaced_name(span); });
}

} // namespace tavro::normaliser::ka
