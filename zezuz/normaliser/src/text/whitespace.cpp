#include "text/whitespace.h"

#include "built_once.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser {
namespace {

constexpr std::string_view whitespace_text =
#include "generated/whitespace_points.inc"
    ;

// One hexadecimal code point per line; '#' lines are comments.
std::vector<char32_t> build_whitespace()
{
    std::vector<char32_t> points;
    std::size_t start = 0;
    while (start <= whitespace_text.size()) {
        std::size_t lf = whitespace_text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = whitespace_text.size();
        std::string_view line = whitespace_text.substr(start, lf - start);
        start = lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        const auto cp = parse_hex(line);
        if (!cp)
            throw std::logic_error("hex code point");
        points.push_back(*cp);
    }
    return points;
}

char32_t code_point_at(std::string_view text, std::size_t i, std::size_t& length)
{
    return decode_at(text, i, length);
}

} // namespace

const std::vector<char32_t>& unicode_whitespace_points()
{
    static const BuiltOnce<std::vector<char32_t>> table(build_whitespace);
    return table.get();
}

bool is_whitespace(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20);
    const auto& points = unicode_whitespace_points();
    return std::binary_search(points.begin(), points.end(), cp);
}

std::optional<std::string> collapse_whitespace_runs(std::string_view text)
{
    bool unusual = false;
    for (std::size_t i = 0, length = 0; i < text.size() && !unusual; i += length) {
        const char32_t cp = code_point_at(text, i, length);
        unusual = cp != ' ' && is_whitespace(cp);
    }
    if (!unusual)
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = code_point_at(text, i, length);
        if (!is_whitespace(cp)) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        const std::size_t run_start = i;
        bool plain = true;
        while (i < text.size() && is_whitespace(cp = code_point_at(text, i, length))) {
            plain = plain && cp == ' ';
            i += length;
        }
        if (plain)
            out.append(text, run_start, i - run_start);
        else
            out.push_back(' ');
    }
    return out;
}

std::string collapsed(std::string_view text)
{
    std::optional<std::string> changed = collapse_whitespace_runs(text);
    return changed ? std::move(*changed) : std::string(text);
}

std::string_view leading_whitespace(std::string_view text)
{
    std::size_t i = 0, length = 0;
    while (i < text.size() && is_whitespace(code_point_at(text, i, length)))
        i += length;
    return text.substr(0, i);
}

std::string_view trailing_whitespace(std::string_view text)
{
    std::size_t end = text.size(), length = 0;
    while (end > 0) {
        const std::size_t start = zezuz::utf8::start_before(text, end);
        if (!is_whitespace(code_point_at(text, start, length)))
            break;
        end = start;
    }
    return text.substr(end);
}

std::string collapse_spaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out.push_back(c);
    return out;
}

std::string_view trim_whitespace(std::string_view text)
{
    text.remove_prefix(leading_whitespace(text).size());
    text.remove_suffix(trailing_whitespace(text).size());
    return text;
}

} // namespace tavro::normaliser
