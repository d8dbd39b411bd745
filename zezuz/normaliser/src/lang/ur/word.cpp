#include "lang/ur/word.h"

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/table_options.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ur {
namespace {

constexpr std::int64_t plain_name_weight = 100'000'000;
constexpr std::int64_t per_arabic_letter = 100;
constexpr std::u32string_view opening = U"\"'(«“‘";
constexpr std::u32string_view closing = U"\"')»’”";
constexpr std::u32string_view edge_forbidden = U"%&~§٪‰";
constexpr std::u32string_view core_forbidden = U"\t\n\r \u00A0#$%~¢£¥§©®±٪‰֏৳฿₦₨₩₪₫€₱₴₹₺₽™≈";

struct Abbreviation {
    std::string written;
    std::string spoken;
};

std::vector<Abbreviation> build_abbreviations()
{
    std::vector<Abbreviation> rows;
    for (TsvRow& row : read_tsv_rows(tables::abbreviations_tsv(), ur_pair_options()))
        rows.push_back({std::move(row[0]), std::move(row[1])});
    return rows;
}

const std::vector<Abbreviation>& abbreviations()
{
    return built_once<std::vector<Abbreviation>, build_abbreviations>();
}

bool is_capital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Capitals apart by "." or by ". " (the one after the first letter says
// which), at least three, ending in a letter or a bare ".".
bool is_dotted_capitals(std::string_view text)
{
    if (text.size() < 5 || !is_capital(text[0]))
        return false;
    const std::string_view separator = text.substr(1, 2) == ". " ? ". " : ".";
    std::size_t letters = 1;
    std::size_t i = 1;
    while (i < text.size()) {
        if (text.substr(i, separator.size()) != separator)
            return separator == ". " && i + 1 == text.size() && text[i] == '.' && letters >= 3;
        i += separator.size();
        if (i == text.size())
            return separator == "." && letters >= 3;
        if (!is_capital(text[i]))
            return false;
        ++letters;
        ++i;
    }
    return letters >= 3;
}

std::string capitals_of(std::string_view text)
{
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), is_capital);
    return out;
}

std::string name_token(std::string_view words)
{
    std::string text = "name: \"";
    for (const char c : words) {
        if (c == ' ')
            text += "\u00A0";
        else
            text.push_back(c);
    }
    text += "\"";
    return text;
}

bool is_arabic_script(char32_t c)
{
    return c >= 0x0621 && c <= 0x06D3;
}

bool may_stand_at_edge(const CharSet& punctuation, char32_t c)
{
    return is_arabic_script(c) || (!char_set_contains(punctuation, c) && !contains(edge_forbidden, c));
}

std::optional<std::int64_t> core_weight(const CharSet& punctuation, const UrTextCounts& counts,
                                        std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    if (from >= to || !may_stand_at_edge(punctuation, chars[from]) || !may_stand_at_edge(punctuation, chars[to - 1]))
        return std::nullopt;
    if (counts.forbidden_before[to] != counts.forbidden_before[from])
        return std::nullopt;
    const std::uint32_t letters = counts.arabic_before[to] - counts.arabic_before[from];
    return plain_name_weight - per_arabic_letter * static_cast<std::int64_t>(letters);
}

} // namespace

void ur_word_tagger(std::string_view text, std::size_t end, ReadingSink& sink)
{
    const auto& rows = abbreviations();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const Abbreviation& a) { return a.written == text; });
    if (row != rows.end()) {
        sink.emit(end, ur_word_weight, rank_of(UrKind::word), [&] { return name_token(row->spoken); });
        return;
    }
    if (is_dotted_capitals(text))
        sink.emit(end, ur_word_weight, rank_of(UrKind::word), [&] { return name_token(capitals_of(text)); });
}

bool ur_abbreviation_starts_with(char32_t c)
{
    const auto& rows = abbreviations();
    return std::any_of(rows.begin(), rows.end(), [&](const Abbreviation& a) {
        std::size_t length = 0;
        return !a.written.empty() && decode_at(a.written, 0, length) == c;
    });
}

void UrTextCounts::clear()
{
    arabic_before.clear();
    forbidden_before.clear();
    word_end.clear();
}

void UrTextCounts::count(std::span<const char32_t> chars)
{
    const std::size_t n = chars.size();
    arabic_before.assign(n + 1, 0);
    forbidden_before.assign(n + 1, 0);
    word_end.assign(n + 1, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        arabic_before[i + 1] = arabic_before[i] + (is_arabic_script(chars[i]) ? 1 : 0);
        forbidden_before[i + 1] = forbidden_before[i] + (contains(core_forbidden, chars[i]) ? 1 : 0);
    }
    for (std::size_t i = n; i-- > 0;)
        word_end[i] = is_span_white(chars[i]) ? static_cast<std::uint32_t>(i) : word_end[i + 1];
}

std::optional<std::int64_t> ur_plain_name_weight(const CharSet& punctuation, const UrTextCounts& counts,
                                                 std::span<const char32_t> chars, std::size_t start,
                                                 std::size_t end)
{
    if (start >= end)
        return std::nullopt;
    const bool opens = contains(opening, chars[start]);
    const bool closes = contains(closing, chars[end - 1]);
    std::optional<std::int64_t> best;
    const auto consider = [&](std::size_t from, std::size_t to) {
        const auto weight = core_weight(punctuation, counts, chars, from, to);
        if (weight && (!best || *weight < *best))
            best = weight;
    };
    consider(start, end);
    if (opens)
        consider(start + 1, end);
    if (closes)
        consider(start, end - 1);
    if (opens && closes)
        consider(start + 1, end - 1);
    return best;
}

} // namespace tavro::normaliser::ur
