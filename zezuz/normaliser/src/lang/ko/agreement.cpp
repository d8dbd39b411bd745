#include "lang/ko/agreement.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ko/tables.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::ko {
namespace {

// Counters that take native numbers besides those of the counter table,
// which the time reader reads when glued to their number.
constexpr std::array<std::string_view, 5> time_and_time_counters = {"시간", "시", "번", "달", "가지"};

constexpr std::array<std::string_view, 9> sino_digits = {"일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};

// The value of Sino-Korean number words from 1 to 99 ("삼십오" is 35), or 0.
unsigned sino_value(std::string_view words)
{
    unsigned tens = 0;
    unsigned units = 0;
    const auto digit = [&](std::string_view& rest) -> unsigned {
        for (std::size_t d = 0; d < sino_digits.size(); ++d)
            if (rest.starts_with(sino_digits[d])) {
                rest.remove_prefix(sino_digits[d].size());
                return static_cast<unsigned>(d + 1);
            }
        return 0;
    };
    std::string_view rest = words;
    unsigned first = digit(rest);
    if (rest.starts_with("십")) {
        rest.remove_prefix(std::string_view("십").size());
        tens = first == 0 ? 1 : first;
        if (first == 1)
            return 0; // "일십" is not written
        units = digit(rest);
    } else {
        units = first;
    }
    if (!rest.empty() || (tens == 0 && units == 0))
        return 0;
    return tens * 10 + units;
}

bool takes_native(std::string_view noun)
{
    for (std::string_view counter : time_and_time_counters)
        if (noun.starts_with(counter))
            return true;
    for (const WordTableEntry& counter : ko_counters().entries)
        if (noun.starts_with(counter.written))
            return true;
    return false;
}

// Particles that make the word they end a noun in its sentence's frame.
constexpr std::array<std::string_view, 11> case_particles = {"을", "를", "이", "가", "에", "에서", "로", "으로", "의", "까지", "부터"};

bool ends_with_case_particle(std::string_view word)
{
    while (!word.empty() && std::string_view(".,;:!?)\"'").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    for (std::string_view particle : case_particles)
        if (word.size() > particle.size() && word.ends_with(particle))
            return true;
    return false;
}

// Things known by a number ("7번 버스", "3번 출구", "5번 문제").
constexpr auto numbered_things = std::to_array<std::string_view>(
    {"버스", "출구", "문제", "문항", "선수", "방", "트랙", "채널", "게이트", "좌석", "홈", "국도", "노선", "칸", "타자",
     "항목", "정류장", "버튼", "카드", "레인", "코스", "도로", "라인", "승강장", "플랫폼", "테이블", "창구", "환자"});

bool names_numbered_thing(std::string_view word)
{
    for (std::string_view thing : numbered_things)
        if (word.starts_with(thing))
            return true;
    return false;
}

// Whether "번" after a number names a number rather than counting times:
// glued to a case particle ("3번을 골랐다") or before a noun that takes one
// ("7번 버스를 탔다"), where "세 번 읽었다" counts.
bool names_a_number(const CountedNounPlace& place)
{
    const std::string_view rest = place.noun.substr(std::string_view("번").size());
    if (rest.empty())
        return ends_with_case_particle(place.after) || names_numbered_thing(place.after);
    for (std::string_view particle : {"을", "를", "으로", "에", "에서", "의"})
        if (rest == particle)
            return true;
    return false;
}

std::vector<std::u32string> build_native_counters()
{
    std::vector<std::u32string> counters;
    for (std::string_view counter : time_and_time_counters)
        counters.push_back(code_point_string(counter));
    for (const WordTableEntry& counter : ko_counters().entries)
        counters.push_back(code_point_string(counter.written));
    // The longest first: "시간" before "시".
    std::stable_sort(counters.begin(), counters.end(),
                     [](const std::u32string& a, const std::u32string& b) { return a.size() > b.size(); });
    return counters;
}

bool is_unit_sign(char32_t c)
{
    return c == U'%' || c == U'\uFF05' || c == U'\u2103' || (c >= U'\u3380' && c <= U'\u33DF');
}

} // namespace

std::u32string_view ko_range_counter(std::u32string_view text)
{
    // Sino-Korean counters, said after both numbers of a range as the native
    // ones are ("2015년에서 2020년", "이천 원에서 삼천 원"); the longest first.
    static constexpr std::array<std::u32string_view, 14> sino_counters = {
        U"개월", U"페이지", U"퍼센트", U"달러", U"년", U"원", U"일", U"분", U"초", U"층", U"회", U"주", U"엔", U"점"};
    for (const std::u32string_view counter : sino_counters)
        if (text.starts_with(counter))
            return counter;
    for (const std::u32string& counter : built_once<std::vector<std::u32string>, build_native_counters>())
        if (!counter.empty() && text.starts_with(counter))
            return counter;
    // A unit in Latin letters or a sign too ("1000km에서 2000km", "10%에서 20%").
    std::size_t letters = 0;
    while (letters < text.size() && ((text[letters] >= U'a' && text[letters] <= U'z') ||
                                     (text[letters] >= U'A' && text[letters] <= U'Z')))
        ++letters;
    if (letters == 0 && !text.empty() && is_unit_sign(text.front()))
        return text.substr(0, 1);
    return text.substr(0, letters);
}

bool ko_range_counts(std::u32string_view text)
{
    static constexpr std::u32string_view not_counters = U"로으에이가은는을를와과도의까부만번";
    if (text.empty())
        return false;
    // Units written in Latin letters or as signs ("km", "%", "℃", "㎏").
    const char32_t c = text.front();
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || is_unit_sign(c))
        return true;
    return c >= U'\uAC00' && c <= U'\uD7A3' && not_counters.find(c) == std::u32string_view::npos;
}

std::optional<std::string> ko_counted_form(std::string_view number, const CountedNounPlace& place)
{
    const std::string_view noun = place.noun;
    const unsigned value = sino_value(number);
    if (value == 0 || !takes_native(noun))
        return std::nullopt;
    // "제4장" is chapter four, "3개월" three months, "7번 버스" bus seven.
    if (place.before == "제" || noun.starts_with("개월") || (noun.starts_with("번") && names_a_number(place)))
        return std::nullopt;
    // The lookup keeps a view of its key: the key outlives it.
    const std::string key = std::to_string(value);
    WordLookup lookup = word_table_get(ko_native_numbers(), key);
    if (const WordTableEntry* native = lookup.next())
        return native->spoken;
    return std::nullopt;
}

} // namespace tavro::normaliser::ko
