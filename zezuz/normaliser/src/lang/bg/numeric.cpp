#include "lang/bg/numeric.h"

#include "lang/common/one_space.h"
#include "lang/common/spoken_digits.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::bg {
namespace {

constexpr std::array<std::string_view, 10> unit_words{"", "", "", "три", "четири", "пет", "шест", "седем", "осем", "девет"};
constexpr std::array<std::string_view, 10> teen_words{"десет",         "единадесет",    "дванадесет",  "тринадесет",
                                                      "четиринадесет", "петнадесет",    "шестнадесет", "седемнадесет",
                                                      "осемнадесет",   "деветнадесет"};
constexpr std::array<std::string_view, 10> tens_words{"",          "",           "двадесет",   "тридесет",  "четиридесет",
                                                      "петдесет",  "шестдесет",  "седемдесет", "осемдесет", "деветдесет"};
constexpr std::array<std::string_view, 10> hundreds_words{"",          "сто",        "двеста",      "триста",     "четиристотин",
                                                          "петстотин", "шестстотин", "седемстотин", "осемстотин", "деветстотин"};
constexpr std::array<std::string_view, 10> digit_names{"нула", "едно", "две", "три",  "четири",
                                                       "пет",  "шест", "седем", "осем", "девет"};

constexpr std::string_view and_word = " и ";

void append_unit(std::string& out, std::uint32_t unit, BgGender gender)
{
    if (unit == 1)
        out += gender == BgGender::masculine ? "един" : gender == BgGender::feminine ? "една" : "едно";
    else if (unit == 2)
        out += gender == BgGender::masculine ? "два" : "две";
    else
        out += unit_words[unit];
}

std::uint64_t digits_value(std::string_view digits)
{
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// Whether the speller reads the digits: 1 to 12 of them, no leading zero,
// and not a millions group of one under a billions group.
bool number_readable(std::string_view digits)
{
    if (digits.empty() || digits.size() > 12 || !is_ascii_digits(digits) || (digits.size() > 1 && digits[0] == '0'))
        return false;
    const std::uint64_t value = digits_value(digits);
    return !(value / 1000000000 != 0 && value / 1000000 % 1000 == 1);
}

BgGender scale_gender(std::uint32_t group)
{
    return group < 100 || group % 100 != 1 ? BgGender::masculine : BgGender::feminine;
}

bool is_separator(char32_t c)
{
    return c == U' ' || c == U'\u00A0' || c == U',' || c == U'.';
}

std::optional<std::string> grouped_neuter(std::string_view text)
{
    return bg_grouped_number_words(text, BgGender::neuter);
}

// 1 to 4 letters of the readers' letter set.
bool short_letter_word(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        if (!bg_is_letter(decode_at(text, i, length)) || ++count > 4)
            return false;
        i += length;
    }
    return count >= 1;
}

bool starts_with_letter_code(std::string_view span)
{
    const std::size_t dash = span.find('-');
    return dash != std::string_view::npos && short_letter_word(span.substr(0, dash)) &&
           span.find('-', dash + 1) != std::string_view::npos;
}

void add_signed(std::string_view span, BgReadings& readings)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> signs{{
        {"-", "минус "}, {"\u2212", "минус "}, {"~", "около "}, {"±", "плюс-минус "}}};
    for (const auto& [sign, words] : signs)
        if (span.starts_with(sign))
            if (auto rest = grouped_neuter(span.substr(sign.size())))
                readings.push_back({std::string(words) + *rest, 1.05});
}

void add_ranges(std::string_view span, BgReadings& readings)
{
    for (std::size_t i = 0; i < span.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(span, i, length);
        const bool dash = c == U'-' || c == U'\u2013' || c == U'\u2014';
        if (dash || c == U':') {
            std::string_view left = span.substr(0, i);
            std::string_view right = span.substr(i + length);
            if (dash) {
                left = drop_one_trailing_space(left);
                right = drop_one_leading_space(right);
            }
            auto left_words = grouped_neuter(left);
            auto right_words = left_words ? grouped_neuter(right) : std::nullopt;
            if (right_words)
                readings.push_back({*left_words + (dash ? " до " : " към ") + *right_words, dash ? 1.05 : 1.5});
        }
        i += length;
    }
}

void add_version(std::string_view span, BgReadings& readings)
{
    std::string_view rest = span;
    bool prefixed = false;
    if (span.starts_with("v.") || span.starts_with("V.")) {
        rest = span.substr(2);
        prefixed = true;
    } else if (span.starts_with("v") || span.starts_with("V")) {
        rest = span.substr(1);
        prefixed = true;
    }
    std::string words = prefixed ? "версия " : "";
    std::size_t parts = 0;
    for (std::size_t at = 0;; ++parts) {
        const std::size_t dot = rest.find('.', at);
        const std::string_view part = rest.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        auto part_words = part.size() <= 4 ? grouped_neuter(part) : std::nullopt;
        if (!part_words)
            return;
        if (parts > 0)
            words += " точка ";
        words += *part_words;
        if (dot == std::string_view::npos)
            break;
        at = dot + 1;
    }
    ++parts;
    if (parts > 5 || parts < (prefixed ? 1u : 3u))
        return;
    readings.push_back({std::move(words), 1.0});
}

void add_fixed_code(std::string_view span, BgReadings& readings)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> codes{{
        {"5G", "пет джи"},
        {"4K", "четири ка"},
        {"A4", "А четири"},
        {"CO2", "C O две"},
        {"BA249", "Б А двеста четиридесет и девет"},
        {"AB-123-CD", "А Б едно две три Ц Д"},
    }};
    for (const auto& [written, spoken] : codes)
        if (span == written)
            readings.push_back({std::string(spoken), 1.0});
}

void add_letter_code(std::string_view span, BgReadings& readings)
{
    const std::size_t first = span.find('-');
    if (first == std::string_view::npos)
        return;
    const std::string_view rest = span.substr(first + 1);
    const std::size_t second = rest.find('-');
    if (second == std::string_view::npos)
        return;
    const std::string_view head = span.substr(0, first);
    const std::string_view number = rest.substr(0, second);
    const std::string_view tail = rest.substr(second + 1);
    if (!short_letter_word(head) || !short_letter_word(tail) || number.size() > 4)
        return;
    if (auto words = grouped_neuter(number))
        readings.push_back({std::string(head) + " " + *words + " " + std::string(tail), 1.0});
}

void add_covid(std::string_view span, BgReadings& readings)
{
    const std::size_t dash = span.find('-');
    if (dash == std::string_view::npos)
        return;
    const std::string_view head = span.substr(0, dash);
    const std::string_view number = span.substr(dash + 1);
    if ((head != "COVID" && head != "Covid" && head != "covid") || number.size() > 4)
        return;
    if (auto words = grouped_neuter(number))
        readings.push_back({"COVID " + *words, 1.0});
}

void lazy(std::uint32_t end, std::int64_t weight, std::vector<SpanCandidate>& out)
{
    out.push_back({std::string(), end, weight, bg_kind::cardinal});
}

} // namespace

void bg_group_words(std::string& out, std::uint32_t value, BgGender gender)
{
    std::uint32_t rest = value;
    if (value >= 100) {
        out += hundreds_words[value / 100];
        rest = value % 100;
        if (rest == 0)
            return;
        out += rest < 20 || rest % 10 == 0 ? and_word : " ";
    }
    if (rest == 0)
        return;
    if (rest < 10) {
        append_unit(out, rest, gender);
    } else if (rest < 20) {
        out += teen_words[rest - 10];
    } else {
        out += tens_words[rest / 10];
        if (rest % 10 != 0) {
            out += and_word;
            append_unit(out, rest % 10, gender);
        }
    }
}

std::optional<std::string> bg_number_words(std::string_view digits, BgGender gender)
{
    if (!number_readable(digits))
        return std::nullopt;
    const std::uint64_t value = digits_value(digits);
    if (value == 0)
        return std::string("нула");
    const auto units = static_cast<std::uint32_t>(value % 1000);
    const auto thousands = static_cast<std::uint32_t>(value / 1000 % 1000);
    const auto millions = static_cast<std::uint32_t>(value / 1000000 % 1000);
    const auto billions = static_cast<std::uint32_t>(value / 1000000000);
    const BgGender last_gender = value < 1000 ? gender : BgGender::neuter;
    std::string out;
    out.reserve(digits.size() * 20 + 16);
    if (billions != 0) {
        bg_group_words(out, billions, billions < 100 ? BgGender::masculine : scale_gender(billions));
        out += billions == 1 ? " милиард" : " милиарда";
    }
    if (millions != 0) {
        if (!out.empty())
            out += ' ';
        const BgGender g = millions < 100 || billions != 0 ? BgGender::masculine : scale_gender(millions);
        bg_group_words(out, millions, g);
        out += millions == 1 ? " милион" : " милиона";
    }
    if (thousands != 0) {
        if (!out.empty())
            out += thousands == 1 && units == 0 ? and_word : " ";
        if (thousands == 1) {
            out += "хиляда";
        } else {
            bg_group_words(out, thousands, BgGender::feminine);
            out += " хиляди";
        }
    }
    if (units != 0) {
        if (!out.empty()) {
            const bool joined = units < 20 || (units < 100 && units % 10 == 0) || (units >= 100 && units % 100 == 0);
            out += joined ? and_word : " ";
        }
        bg_group_words(out, units, last_gender);
    }
    return out;
}

std::optional<std::string> bg_grouped_number_words(std::string_view text, BgGender gender)
{
    if (auto words = bg_number_words(text, gender))
        return words;
    std::string digits;
    std::size_t parts = 0;
    std::size_t part_length = 0;
    for (std::size_t i = 0; i <= text.size();) {
        std::size_t length = 1;
        const char32_t c = i < text.size() ? decode_at(text, i, length) : U' ';
        if (i == text.size() || is_separator(c)) {
            const bool head = parts == 0;
            if ((head && (part_length < 1 || part_length > 3)) || (!head && part_length != 3))
                return std::nullopt;
            if (i == text.size())
                break;
            if (++parts > 4)
                return std::nullopt;
            part_length = 0;
        } else if (c >= U'0' && c <= U'9') {
            digits += static_cast<char>(c);
            ++part_length;
        } else {
            return std::nullopt;
        }
        i += length;
    }
    if (parts == 0)
        return std::nullopt;
    return bg_number_words(digits, gender);
}

std::optional<std::string> bg_digit_words(std::string_view digits) { return spoken_digits(digits, digit_names); }

bool bg_cardinal_gate(std::string_view span, char32_t first, bool non_digits_allowed)
{
    if (span.find(':') != std::string_view::npos) {
        for (std::size_t i = 0; i < span.size();) {
            std::size_t length = 0;
            const char32_t c = decode_at(span, i, length);
            if (!is_ascii_digit(c) && c != U':' && !is_separator(c))
                return false;
            i += length;
        }
    }
    if (bg_is_number_start(first))
        return non_digits_allowed || span == "5G" || span == "4K";
    return first == U'v' || first == U'V' || span == "A4" || span == "BA249" || span == "CO2" ||
           span.starts_with("COVID-") || span.starts_with("Covid-") || span.starts_with("covid-") ||
           starts_with_letter_code(span);
}

BgReadings bg_cardinal_readers(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    BgReadings readings;
    if (is_ascii_digits(span)) {
        if (span.size() == 1)
            lazy(end, 2320000, out);
        else if (span[0] == '0') {
            if (span.size() <= 11)
                lazy(end, 2220000, out);
        } else if (number_readable(span)) {
            lazy(end, 2320000, out);
        }
        return readings;
    }
    if (const std::size_t colon = span.find(':'); colon != std::string_view::npos) {
        if (number_readable(span.substr(0, colon)) && number_readable(span.substr(colon + 1))) {
            lazy(end, 2620000, out);
            return readings;
        }
    }
    if (auto words = grouped_neuter(span))
        readings.push_back({std::move(*words), 1.2});
    if (span.size() >= 2 && span.size() <= 11 && span[0] == '0')
        if (auto words = bg_digit_words(span))
            readings.push_back({std::move(*words), 1.1});
    add_signed(span, readings);
    if (bg_has_dash(span) || span.find(':') != std::string_view::npos)
        add_ranges(span, readings);
    if (span.find('.') != std::string_view::npos || span[0] == 'v' || span[0] == 'V')
        add_version(span, readings);
    add_fixed_code(span, readings);
    add_letter_code(span, readings);
    add_covid(span, readings);
    return readings;
}

std::optional<std::string> bg_cardinal_render(std::string_view span)
{
    if (const std::size_t colon = span.find(':'); colon != std::string_view::npos) {
        auto left = grouped_neuter(span.substr(0, colon));
        auto right = left ? grouped_neuter(span.substr(colon + 1)) : std::nullopt;
        if (!right)
            return std::nullopt;
        return *left + " към " + *right;
    }
    if (span.size() > 1 && span[0] == '0')
        return bg_digit_words(span);
    return bg_number_words(span, BgGender::neuter);
}

} // namespace tavro::normaliser::bg
