// Telephone numbers and other digit strings read digit by digit:
// international numbers, mobile numbers, area codes in parentheses,
// landlines, and card numbers or PIN codes announced by a keyword.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/unicode_white_space.h"
#include "lang/te/telephone.h"

#include "built_once.h"
#include "lang/te/telugu.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace tavro::normaliser::te {
namespace {

constexpr std::int64_t telephone_weight = 1100000;
constexpr std::int64_t international_bonus = 700000;
constexpr std::int64_t mobile_bonus = -200000;
constexpr std::int64_t landline_bonus = 800000;

struct KeywordList {
    std::array<std::string_view, 5> words;
    std::size_t size;
    std::size_t fewest_digits;
    std::int64_t weight;
};

const KeywordList card_keywords{{"నంబర్", "నంబరు", "కార్డ్", "కార్డు", "క్రెడిట్"}, 5, 4, 2000000};
const KeywordList pin_keywords{{"నంబర్", "పిన్", "కోడ్", "పిన్\u200Cకోడ్"}, 4, 6, 2100000};

bool is_keyword(const KeywordList& list, std::string_view word)
{
    for (std::size_t i = 0; i < list.size; ++i)
        if (list.words[i] == word)
            return true;
    return false;
}

struct KeywordIndex {
    std::map<char32_t, std::vector<std::string_view>> by_first;
    std::vector<char32_t> endings;
};

const KeywordIndex& keyword_index()
{
    static const BuiltOnce<KeywordIndex> index([] {
        KeywordIndex built;
        for (const KeywordList* list : {&card_keywords, &pin_keywords})
            for (std::size_t i = 0; i < list->size; ++i) {
                built.by_first[first_code_point(list->words[i])].push_back(list->words[i]);
                const char32_t last = last_code_point(list->words[i]);
                if (std::find(built.endings.begin(), built.endings.end(), last) == built.endings.end())
                    built.endings.push_back(last);
            }
        return built;
    });
    return index.get();
}

// Every digit's word and a space; " ()-." are skipped.
std::optional<std::string> phone_digit_words(std::string_view text)
{
    std::string out;
    bool digit = false;
    for (const char32_t c : code_point_string(text)) {
        if (const std::optional<unsigned> value = te_digit(c)) {
            out += te_cardinals_below_hundred()[*value];
            out += ' ';
            digit = true;
        } else if (c != U' ' && c != U'(' && c != U')' && c != U'-' && c != U'.') {
            return std::nullopt;
        }
    }
    if (!digit)
        return std::nullopt;
    return out;
}

void push_telephone(ReadingSink& sink, std::uint32_t end, std::int64_t bonus, std::string_view country,
                    std::string_view number)
{
    sink.emit(end, telephone_weight + bonus, class_telephone, [&] {
        std::string out = "telephone {";
        if (!country.empty())
            te_push_field(out, "country_code", "ప్లస్ " + *phone_digit_words(country));
        te_push_field(out, "number_part", *phone_digit_words(number));
        out += " }";
        return out;
    });
}

void international(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    const std::u32string rest = code_point_string(text.substr(1));
    for (std::size_t k = 1; k <= 3 && rest.size() > k; ++k) {
        bool country_digits = true;
        for (std::size_t i = 0; i < k; ++i)
            country_digits = country_digits && te_is_digit(rest[i]);
        if (!country_digits)
            return;
        std::u32string_view number = std::u32string_view(rest).substr(k);
        if (number.front() == U' ' || number.front() == U'-')
            number.remove_prefix(1);
        if (number.empty())
            continue;
        if (!te_is_digit(number.front()) || !te_is_digit(number.back()))
            continue;
        std::size_t digits = 0;
        bool ok = true;
        bool after_separator = false;
        for (const char32_t c : number) {
            if (te_is_digit(c)) {
                ++digits;
                after_separator = false;
            } else if (c == U' ' || c == U'-' || c == U'.') {
                ok = ok && !after_separator;
                after_separator = true;
            } else {
                ok = false;
            }
        }
        if (!ok || digits < 6 || digits > 12)
            continue;
        push_telephone(sink, end, international_bonus, to_utf8(std::u32string(rest.substr(0, k))),
                       to_utf8(std::u32string(number)));
    }
}

// Ten digits from 6-9, eleven from 0 then 6-9, or groups of 5 and 5 or 3, 3
// and 4 apart by " " or "-" from 6-9: one pass, since every digit run
// of a text is offered here.
void mobile(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    std::array<std::size_t, 3> sizes{};
    std::size_t groups = 1;
    std::size_t digits = 0;
    unsigned first = 10;
    unsigned second = 10;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        i += length;
        if (const std::optional<unsigned> value = te_digit(c)) {
            if (digits == 0)
                first = *value;
            else if (digits == 1)
                second = *value;
            ++digits;
            ++sizes[groups - 1];
        } else if ((c == U' ' || c == U'-') && groups < 3) {
            ++groups;
        } else {
            return;
        }
    }
    bool fits = false;
    if (groups == 1)
        fits = (digits == 10 && first >= 6) || (digits == 11 && first == 0 && second >= 6);
    else
        fits = first >= 6 && ((groups == 2 && sizes[0] == 5 && sizes[1] == 5) ||
                              (groups == 3 && sizes[0] == 3 && sizes[1] == 3 && sizes[2] == 4));
    if (fits)
        push_telephone(sink, end, mobile_bonus, {}, text);
}

void area_code(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos)
        return;
    const std::string_view area = text.substr(1, close - 1);
    const std::string_view rest = te_drop_leading(text.substr(close + 1), ' ');
    const std::size_t area_size = code_point_count(area);
    const std::size_t rest_size = code_point_count(rest);
    if (area_size >= 3 && area_size <= 6 && te_all_digits(area) && te_is_zero_digit(first_code_point(area)) &&
        rest_size >= 6 && rest_size <= 8 && te_all_digits(rest))
        push_telephone(sink, end, landline_bonus, {}, text);
}

bool is_landline(std::u32string_view chars, std::size_t k)
{
    if (chars.size() <= k)
        return false;
    const std::u32string_view area = chars.substr(0, k);
    std::u32string_view rest = chars.substr(k);
    if (rest.front() == U' ' || rest.front() == U'-' || rest.front() == U'.')
        rest.remove_prefix(1);
    for (const char32_t c : area)
        if (!te_is_digit(c))
            return false;
    for (const char32_t c : rest)
        if (!te_is_digit(c))
            return false;
    return te_is_zero_digit(area.front()) && rest.size() >= 6 && rest.size() <= 8 && k + rest.size() >= 10 &&
           k + rest.size() <= 12;
}

void landline(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    const std::u32string chars = code_point_string(text);
    for (std::size_t k = 3; k <= 6; ++k)
        if (is_landline(chars, k)) {
            push_telephone(sink, end, landline_bonus, {}, text);
            return;
        }
}

// Words split at single spaces: the first a keyword of the list, then at
// most five plain words.
bool keyword_then_plain_words(std::string_view text, const KeywordList& list)
{
    std::size_t plain = 0;
    bool first = true;
    while (true) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        if (first) {
            if (!is_keyword(list, word))
                return false;
        } else if (++plain > 5 || !te_is_plain_word(word)) {
            return false;
        }
        first = false;
        if (space == std::string_view::npos)
            return true;
        text.remove_prefix(space + 1);
    }
}

bool keyword_lead_in(std::string_view text, std::size_t p, const KeywordList& list)
{
    if (p == 0)
        return true;
    if (text[p - 1] != ' ')
        return false;
    return keyword_then_plain_words(text.substr(0, p - 1), list);
}

void keyword_readings(std::string_view text, std::uint32_t end, ReadingSink& sink)
{
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t length = 0;
        if (te_is_digit(decode_at(text, p, length)))
            break;
        p += length;
    }
    if (p == text.size())
        return;
    const bool card = keyword_lead_in(text, p, card_keywords);
    const bool pin = keyword_lead_in(text, p, pin_keywords);
    if (!card && !pin)
        return;
    std::size_t q = p;
    std::size_t digits = 0;
    while (q < text.size()) {
        std::size_t length = 0;
        if (!te_is_digit(decode_at(text, q, length)))
            break;
        q += length;
        ++digits;
    }
    const std::string_view run = text.substr(p, q - p);
    const std::string_view tail = text.substr(q);
    for (const auto& [list, lead_in] : {std::pair{&card_keywords, card}, std::pair{&pin_keywords, pin}}) {
        if (!lead_in || digits < list->fewest_digits || digits > 19)
            continue;
        if (!tail.empty() && (tail.front() != ' ' || !keyword_then_plain_words(tail.substr(1), *list)))
            continue;
        sink.emit(end, list->weight, class_telephone, [&] {
            std::string value(text.substr(0, p));
            value += *phone_digit_words(run);
            if (!tail.empty())
                value += tail.substr(1);
            std::string out = "telephone {";
            te_push_field(out, "number_part", value);
            out += " }";
            return out;
        });
    }
}

} // namespace

std::span<const std::string_view> te_phone_keywords_for(std::string_view text)
{
    if (text.empty())
        return {};
    const KeywordIndex& index = keyword_index();
    const auto found = index.by_first.find(first_code_point(text));
    if (found == index.by_first.end())
        return {};
    return found->second;
}

bool te_is_phone_keyword_ending(char32_t c)
{
    const std::vector<char32_t>& endings = keyword_index().endings;
    return std::find(endings.begin(), endings.end(), c) != endings.end();
}

bool te_is_plain_word(std::string_view word)
{
    if (word.empty())
        return false;
    for (const char32_t c : code_point_string(word))
        if (te_is_digit(c) || is_unicode_white_space(c))
            return false;
    return true;
}

void te_telephone_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    if (span.empty())
        return;
    const char32_t first = first_code_point(span);
    if (first == U'+')
        international(span, end, sink);
    if (te_is_digit(first))
        mobile(span, end, sink);
    if (first == U'(')
        area_code(span, end, sink);
    if (te_is_zero_digit(first))
        landline(span, end, sink);
    keyword_readings(span, end, sink);
}

} // namespace tavro::normaliser::te
