#include "lang/bg/ordinal.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::bg {
namespace {

constexpr std::array<std::string_view, 10> stems{"", "първ", "втор", "трет", "четвърт", "пет", "шест", "седм", "осм", "девет"};
constexpr std::array<std::string_view, 10> hundred_stems{"",         "стот",     "двестот",   "тристот",   "четиристот",
                                                         "петстот",  "шестстот", "седемстот", "осемстот",  "деветстот"};
constexpr std::array<std::string_view, 22> romans{"I",   "II",   "III",   "IV",  "V",   "VI",   "VII", "VIII",
                                                  "IX",  "X",    "XI",    "XII", "XIII", "XIV", "XV",  "XVI",
                                                  "XVII", "XVIII", "XIX", "XX",  "XXI", "XXII"};

std::string_view ending(BgGender gender)
{
    return gender == BgGender::neuter ? "о" : gender == BgGender::masculine ? "и" : "а";
}

std::string_view hundred_ending(BgGender gender)
{
    return gender == BgGender::neuter ? "но" : gender == BgGender::masculine ? "ен" : "на";
}

std::string_view thousand_word(BgGender gender)
{
    return gender == BgGender::neuter ? "хилядно" : gender == BgGender::masculine ? "хиляден" : "хилядна";
}

// The cardinal word of 10 to 99 that is a teen or a whole ten.
std::string plain_words(std::uint32_t value)
{
    std::string out;
    bg_group_words(out, value, BgGender::neuter);
    return out;
}

// Below a hundred: the stem or cardinal word with the ending.
std::string below_hundred(std::uint32_t value, BgGender gender)
{
    if (value < 10)
        return std::string(stems[value]) + std::string(ending(gender));
    if (value < 20 || value % 10 == 0)
        return plain_words(value) + std::string(ending(gender));
    return plain_words(value / 10 * 10) + " и " + std::string(stems[value % 10]) + std::string(ending(gender));
}

std::uint32_t value_of(std::string_view digits)
{
    std::uint32_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

struct Decade {
    std::string_view written;
    std::string_view spoken;
};

constexpr std::string_view nineties = "деветдесетте години";
constexpr std::string_view twenties = "двадесетте години на двадесет и първи век";
constexpr std::array<Decade, 18> decades{{
    {"90-те", nineties},           {"1990-те", nineties},       {"1990-те години", nineties}, {"1990s", nineties},
    {"1990's", nineties},          {"2020-те", twenties},       {"2020-те години", twenties}, {"2020s", twenties},
    {"2020's", twenties},          {"80-те", "осемдесетте години"}, {"1980-те", "осемдесетте години"},
    {"1980s", "осемдесетте години"}, {"70-те", "седемдесетте години"}, {"1970-те", "седемдесетте години"},
    {"1970s", "седемдесетте години"}, {"60-те", "шестдесетте години"}, {"1960-те", "шестдесетте години"},
    {"1960s", "шестдесетте години"},
}};

// The spoken decade of a written one. A "-те" decade followed by "години"
// takes that word into its reading, which already says it.
std::optional<std::string_view> decade_words(std::string_view span)
{
    for (const Decade& decade : decades)
        if (span == decade.written)
            return decade.spoken;
    constexpr std::string_view years = " години";
    if (!span.ends_with(years))
        return std::nullopt;
    const std::string_view decade_only = span.substr(0, span.size() - years.size());
    if (!decade_only.ends_with("-те"))
        return std::nullopt;
    for (const Decade& decade : decades)
        if (decade_only == decade.written)
            return decade.spoken;
    return std::nullopt;
}

struct WrittenEnding {
    std::string_view text;
    BgGender gender;
};

constexpr std::array<WrittenEnding, 18> written_endings{{
    {"ви", BgGender::masculine}, {"ри", BgGender::masculine}, {"ти", BgGender::masculine},
    {"ми", BgGender::masculine}, {"тен", BgGender::masculine}, {"ен", BgGender::masculine},
    {"ва", BgGender::feminine},  {"ра", BgGender::feminine},  {"та", BgGender::feminine},
    {"ма", BgGender::feminine},  {"тна", BgGender::feminine}, {"на", BgGender::feminine},
    {"во", BgGender::neuter},    {"ро", BgGender::neuter},    {"то", BgGender::neuter},
    {"мо", BgGender::neuter},    {"тно", BgGender::neuter},   {"но", BgGender::neuter},
}};

// The masculine ordinal with the article, short or full, after the number
// alone or with the consonant before the ending, as the plain endings are
// written ("4-ия", "4-ият", "1-вия", "2-рият": "четвъртия", "четвъртият",
// "първия", "вторият").
constexpr std::array<std::string_view, 10> definite_endings{"ия",  "ият",  "вия", "вият", "рия",
                                                             "рият", "тия", "тият", "мия", "мият"};

std::optional<std::string> definite_masculine(std::string_view number, std::string_view written)
{
    const std::string_view ending = written.ends_with("ият") ? "ият" : "ия";
    auto words = bg_ordinal_words(number, BgGender::masculine);
    if (!words)
        return std::nullopt;
    if (words->ends_with("ен"))
        words->erase(words->size() - std::string_view("ен").size()).append("н");
    else if (words->ends_with("и"))
        words->erase(words->size() - std::string_view("и").size());
    else
        return std::nullopt;
    return *words + std::string(ending);
}

} // namespace

std::string bg_ordinal_group_words(std::uint32_t value, BgGender gender)
{
    if (value < 100)
        return below_hundred(value, gender);
    const std::uint32_t hundreds = value / 100;
    const std::uint32_t rest = value % 100;
    if (rest == 0)
        return std::string(hundred_stems[hundreds]) + std::string(hundred_ending(gender));
    std::string out;
    bg_group_words(out, hundreds * 100, BgGender::neuter);
    if (rest < 20 || rest % 10 == 0)
        return out + " и " + below_hundred(rest, gender);
    return out + " " + below_hundred(rest, gender);
}

std::optional<std::string> bg_ordinal_words(std::string_view digits, BgGender gender)
{
    if (digits.size() > 4 || !is_ascii_digits(digits) || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    const std::uint32_t value = value_of(digits);
    if (value == 0)
        return std::nullopt;
    if (value < 1000)
        return bg_ordinal_group_words(value, gender);
    const std::uint32_t thousands = value / 1000;
    const std::uint32_t rest = value % 1000;
    const std::string count = *bg_number_words(std::to_string(thousands), BgGender::feminine);
    if (rest == 0)
        return thousands == 1 ? std::string(thousand_word(gender)) : count + " " + std::string(thousand_word(gender));
    const std::string head = thousands == 1 ? std::string("хиляда") : count + " хиляди";
    const bool joined = rest < 20 || (rest < 100 && rest % 10 == 0) || (rest >= 100 && rest % 100 == 0);
    return head + (joined ? " и " : " ") + bg_ordinal_group_words(rest, gender);
}

std::optional<std::string> bg_day_ordinal_words(std::string_view digits)
{
    if (digits.size() > 2 || !is_ascii_digits(digits))
        return std::nullopt;
    const std::uint32_t day = value_of(digits);
    if (day < 1 || day > 31)
        return std::nullopt;
    return bg_ordinal_words(std::to_string(day), BgGender::masculine);
}

std::optional<std::string> bg_roman_ordinal_words(std::string_view text, BgGender gender)
{
    for (std::size_t i = 0; i < romans.size(); ++i)
        if (romans[i] == text)
            return bg_ordinal_words(std::to_string(i + 1), gender);
    return std::nullopt;
}

bool bg_ordinal_gate(char32_t first, char32_t last, bool non_digits_allowed)
{
    const bool last_ok = last == U'а' || last == U'е' || last == U'и' || last == U'н' || last == U'о' || last == U'.' ||
                         last == U's' || last == U'я' || last == U'т';
    return non_digits_allowed && bg_is_number_start(first) && last_ok;
}

BgReadings bg_ordinal_readers(std::string_view span)
{
    BgReadings readings;
    if (auto spoken = decade_words(span))
        readings.push_back({std::string(*spoken), 1.0});
    for (const WrittenEnding& written : written_endings) {
        if (span.size() <= written.text.size() || !span.ends_with(written.text))
            continue;
        std::string_view number = span.substr(0, span.size() - written.text.size());
        if (number.ends_with("-"))
            number.remove_suffix(1);
        if (auto words = bg_ordinal_words(number, written.gender))
            readings.push_back({std::move(*words), 1.05});
    }
    for (const std::string_view ending : definite_endings) {
        if (span.size() <= ending.size() || !span.ends_with(ending))
            continue;
        std::string_view number = span.substr(0, span.size() - ending.size());
        if (number.ends_with("-"))
            number.remove_suffix(1);
        if (auto words = definite_masculine(number, ending))
            readings.push_back({std::move(*words), 1.05});
    }
    if (span.ends_with("."))
        if (auto words = bg_ordinal_words(span.substr(0, span.size() - 1), BgGender::masculine))
            readings.push_back({std::move(*words), 1.1});
    return readings;
}

} // namespace tavro::normaliser::bg
