#include "lang/vi/taggers/roman.h"

#include "lang/common/reading_sink.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/base.h"

#include <array>

namespace tavro::normaliser::vi {
namespace {

constexpr std::int64_t roman_weight = 101'000'000;
constexpr std::size_t longest_numeral = 15;

struct Numeral {
    int value;
    std::string_view letters;
};
constexpr std::array<Numeral, 13> canonical{{{1000, "M"},
                                             {900, "CM"},
                                             {500, "D"},
                                             {400, "CD"},
                                             {100, "C"},
                                             {90, "XC"},
                                             {50, "L"},
                                             {40, "XL"},
                                             {10, "X"},
                                             {9, "IX"},
                                             {5, "V"},
                                             {4, "IV"},
                                             {1, "I"}}};

int letter_value(char c)
{
    switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
    }
}

bool is_roman_letter(char32_t c)
{
    const char32_t upper = c >= 'a' && c <= 'z' ? c - 32 : c;
    return upper < 128 && letter_value(static_cast<char>(upper)) != 0;
}

char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool subtracts(int current, char next)
{
    switch (next) {
    case 'C': return current < 100;
    case 'D': return current < 500;
    case 'L': return current < 50;
    case 'M': return current < 1000;
    case 'V': return current <= 4;
    case 'X': return current <= 9;
    default: return false;
    }
}

struct Reading {
    std::string_view key;
    std::size_t end;
    std::int64_t weight;
    int value;
};

// Every key form at pos followed by one space and a valid numeral prefix.
template <class Each>
void readings(std::span<const char32_t> chars, std::size_t pos, Each&& each)
{
    if (pos >= chars.size())
        return;
    for (const std::string& key : vi_roman_context_table().bucket(chars[pos])) {
        const std::size_t matched = vi_text_match(chars, pos, key);
        const std::size_t space = pos + matched;
        if (matched == 0 || space >= chars.size() || chars[space] != ' ')
            continue;
        const std::size_t q = space + 1;
        std::string letters;
        for (std::size_t k = q; k < chars.size() && is_roman_letter(chars[k]) && letters.size() < longest_numeral; ++k) {
            letters.push_back(static_cast<char>(chars[k]));
            const std::optional<int> value = vi_roman_value(letters);
            if (!value)
                continue;
            const ViReading weight = vi_cardinal_weight(std::to_string(*value));
            if (weight.valid)
                each(Reading{key, k + 1, roman_weight + weight.weight, *value});
        }
    }
}

} // namespace

std::optional<int> vi_roman_value(std::string_view letters)
{
    if (letters.empty() || letters.size() > longest_numeral)
        return std::nullopt;
    bool upper = false;
    bool lower = false;
    for (const char c : letters) {
        upper = upper || (c >= 'A' && c <= 'Z');
        lower = lower || (c >= 'a' && c <= 'z');
    }
    if (upper && lower)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < letters.size();) {
        const int current = letter_value(to_upper(letters[i]));
        if (current == 0)
            return std::nullopt;
        if (i + 1 < letters.size()) {
            const char next = to_upper(letters[i + 1]);
            const int next_value = letter_value(next);
            if (next_value == 0)
                return std::nullopt;
            if (subtracts(current, next)) {
                value += next_value - current;
                i += 2;
                continue;
            }
        }
        value += current;
        ++i;
    }
    if (value < 1 || value > 3999)
        return std::nullopt;
    std::string written;
    int rest = value;
    for (const Numeral& n : canonical)
        while (rest >= n.value) {
            written += n.letters;
            rest -= n.value;
        }
    if (written.size() != letters.size())
        return std::nullopt;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (written[i] != to_upper(letters[i]))
            return std::nullopt;
    return value;
}

void ViRomanTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    readings(chars, pos, [&out](const Reading& r) {
        out.push_back({std::string(), static_cast<std::uint32_t>(r.end), r.weight, 0});
    });
}

void ViRomanTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        readings(chars, start, [&sink](const Reading& r) {
            sink.emit(r.end, r.weight, [&r] {
                std::string words;
                vi_read_cardinal(std::to_string(r.value), words);
                return "roman { key_cardinal: \"" + std::string(r.key) + "\" integer: \"" + words + "\" }";
            });
        });
    });
}

} // namespace tavro::normaliser::vi
