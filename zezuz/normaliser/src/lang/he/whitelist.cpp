// Abbreviations read as words, symbols standing alone, a number after a
// word ("מס' 5"), a number with a percent, per-mille or cent sign, a pair
// of letters joined by "&", and small sums with "+", "=" and "^".

#include "lang/he/cardinal.h"
#include "lang/common/one_space.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"

#include <optional>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t table_weight = 1'770'000;
constexpr std::int64_t symbol_weight = 1'850'000;
constexpr std::int64_t number_word_weight = 1'730'000;
constexpr std::int64_t percent_plural_weight = 2'640'000;
constexpr std::int64_t sign_plural_weight = 1'690'000;
constexpr std::int64_t percent_singular_weight = 3'190'000;
constexpr std::int64_t sign_singular_weight = 2'240'000;
constexpr std::int64_t percent_decimal_weight = 2'660'000;
constexpr std::int64_t percent_range_weight = 2'640'000;
constexpr std::int64_t letter_pair_weight = 1'700'000;
constexpr std::int64_t sum_weight = 2'630'000;
constexpr std::string_view percent = "%";

// An empty result means the text is no number. Callers pass it straight to push_joined, which then
// drops the whole reading, so they need not check their pieces first.
std::optional<std::string> feminine(std::string_view text) { return he_cardinal_words(text, false); }
std::optional<std::string> masculine(std::string_view text) { return he_cardinal_words(text, true); }

// Joins the parts with one joiner between each two, so n parts need at least n - 1 joiners. A
// joiner is used up only once some words stand before it.
void push_joined(HeReadings& out, std::int64_t weight, std::initializer_list<std::optional<std::string>> parts,
                 std::initializer_list<std::string_view> joiners)
{
    std::string words;
    auto joiner = joiners.begin();
    for (const std::optional<std::string>& part : parts) {
        // Nothing has been added to out yet, so a missing part leaves it unchanged.
        if (!part)
            return;
        if (!words.empty())
            words += *joiner++;
        words += *part;
    }
    out.push_back({std::move(words), weight});
}

void signs_after_number(std::string_view t, HeReadings& out)
{
    for (const TsvRow& sign : he_whitelist_sign_rows()) {
        if (!t.ends_with(sign[0]))
            continue;
        const bool is_percent = sign[0] == percent;
        std::string_view number = t.substr(0, t.size() - sign[0].size());
        // Only signs other than "%" may have a space before them removed; for "%" the number is
        // passed on with its space.
        if (!is_percent)
            number = drop_one_trailing_space(number);
        // Both readings are offered: the masculine number with the sign's plural, and the feminine
        // number with its singular. For "%" they weigh 2,640,000 and 3,190,000.
        push_joined(out, is_percent ? percent_plural_weight : sign_plural_weight, {masculine(number), sign[1]}, {" "});
        push_joined(out, is_percent ? percent_singular_weight : sign_singular_weight, {feminine(number), sign[2]}, {" "});
        if (!is_percent)
            continue;
        // Handles a single decimal digit: "3.5%" gives the words for 3, "נקודה", the words for 5
        // and the singular sign. "3.25%" gets no reading from this branch.
        if (const std::size_t point = number.find('.'); point != std::string_view::npos) {
            const std::string_view digit = number.substr(point + 1);
            if (std::string_view(digit).size() == 1)
                push_joined(out, percent_decimal_weight, {feminine(number.substr(0, point)), feminine(digit), sign[2]},
                            {" נקודה ", " "});
        }
        // Tries each dash as the middle of a range, so "5-10%" reads 5 "עד" 10 with the plural
        // sign. Sides that are not numbers drop out in push_joined.
        for (std::size_t i = 0; i < number.size(); ++i)
            if (const std::size_t dash = he_dash_length(number, i); dash > 0)
                push_joined(out, percent_range_weight,
                            {masculine(drop_one_trailing_space(number.substr(0, i))),
                             masculine(drop_one_leading_space(number.substr(i + dash))), sign[1]},
                            {" עד ", " "});
    }
}

void letter_pair(std::string_view t, HeReadings& out)
{
    const std::size_t amp = t.find('&');
    if (amp == std::string_view::npos)
        return;
    const std::string_view left = drop_one_trailing_space(t.substr(0, amp));
    const std::string_view right = drop_one_leading_space(t.substr(amp + 1));
    // The sizes are in bytes, so only single-byte characters pass: "R & D" does, but a Hebrew
    // letter takes two bytes in UTF-8 and does not.
    if (left.size() == 1 && right.size() == 1)
        push_joined(out, letter_pair_weight, {he_serial_letters(left), he_serial_letters(right)}, {" וגם "});
}

void operators(std::string_view t, HeReadings& out)
{
    for (const TsvRow& op : he_whitelist_operator_rows()) {
        const std::size_t at = t.find(op[0]);
        if (at == std::string_view::npos)
            continue;
        const std::int64_t weight = op[0] == "^" ? 2'670'000 : 2'650'000;
        // The joiner is a view of a temporary string, which lives until this call ends;
        // push_joined copies it into the words before then.
        push_joined(out, weight,
                    {feminine(drop_one_trailing_space(t.substr(0, at))),
                     feminine(drop_one_leading_space(t.substr(at + op[0].size())))},
                    {" " + op[1] + " "});
    }
    const std::size_t plus = t.find('+');
    // A missing plus is carried over into equals, so the one test below covers both signs. The
    // search starts at the plus, so an equals sign before it is ignored.
    const std::size_t equals = plus == std::string_view::npos ? plus : t.find('=', plus);
    if (equals == std::string_view::npos)
        return;
    // For "2+3=5" the plus is at 1 and the equals sign at 3, so the middle term is 3 - 1 - 1 = 1
    // character long. That term can have a space on both sides, the outer ones only next to their
    // sign.
    push_joined(out, sum_weight,
                {feminine(drop_one_trailing_space(t.substr(0, plus))),
                 feminine(drop_one_trailing_space(drop_one_leading_space(t.substr(plus + 1, equals - plus - 1)))),
                 feminine(drop_one_leading_space(t.substr(equals + 1)))},
                {" ועוד ", " שווה "});
}

} // namespace

// The kinds of reading are tried one after another and none excludes the rest, so one text can add
// several entries to out. Abbreviations and symbols must match the whole text, while a number word
// need only start it and leave a readable number.
void he_whitelist_readings(std::string_view t, HeReadings& out)
{
    if (const auto spoken = he_whitelist().find(std::string(t)); spoken != he_whitelist().end())
        for (const std::string& words : spoken->second)
            out.push_back({words, table_weight});
    for (const TsvRow& symbol : he_whitelist_symbol_rows())
        if (t == symbol[0])
            out.push_back({symbol[1], symbol_weight});
    for (const TsvRow& word : he_number_word_rows())
        if (t.starts_with(word[0]))
            push_joined(out, number_word_weight,
                        {word[1], feminine(drop_one_leading_space(t.substr(word[0].size())))}, {" "});
    signs_after_number(t, out);
    letter_pair(t, out);
    operators(t, out);
}

} // namespace tavro::normaliser::he
