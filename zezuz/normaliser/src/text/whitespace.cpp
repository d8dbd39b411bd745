/*
 * Decides what counts as white space, and trims or collapses it. The set is parsed from a
 * compiled-in list, while ASCII is decided without it. has_unusual_whitespace, with its own table
 * of lead bytes, is a cheap first pass that lets collapse_whitespace_runs return none without
 * building a string. trim_whitespace cuts off what leading_whitespace and trailing_whitespace
 * find, whereas collapse_spaces looks at U+0020 alone.
 */
#include "text/whitespace.h"

#include "built_once.h"
#include "text/utf8.h"
#include "text/utf8_ascii.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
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
    // After a final newline start equals the size, which gives one empty line to skip; start then
    // passes the size and the loop ends.
    while (start <= whitespace_text.size()) {
        std::size_t lf = whitespace_text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = whitespace_text.size();
        std::string_view line = whitespace_text.substr(start, lf - start);
        start = lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Tested before the blanks are trimmed, so a comment has its '#' in the first column.
        if (line.empty() || line.front() == '#')
            continue;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        const auto cp = parse_hex(line);
        if (!cp)
            throw std::logic_error("hex code point");
        // Kept in the order of the list, which has to ascend for the binary search in
        // is_whitespace.
        points.push_back(*cp);
    }
    return points;
}

char32_t code_point_at(std::string_view text, std::size_t i, std::size_t& length)
{
    return decode_mostly_ascii(text, i, length);
}

} // namespace

const std::vector<char32_t>& unicode_whitespace_points()
{
    static const BuiltOnce<std::vector<char32_t>> table(build_whitespace);
    return table.get();
}

bool is_whitespace(char32_t cp)
{
    // Besides tab to carriage return and the space, the separators U+001C to U+001F count.
    if (cp < 0x80)
        return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20);
    const auto& points = unicode_whitespace_points();
    return std::binary_search(points.begin(), points.end(), cp);
}

namespace {

// The first bytes of the white space beyond ASCII: a character starting
// with any other byte is none, and needs no decoding to tell.
std::array<bool, 256> build_whitespace_leads()
{
    std::array<bool, 256> leads{};
    for (const char32_t cp : unicode_whitespace_points()) {
        std::string bytes;
        append_utf8(bytes, cp);
        // For U+00A0, written C2 A0, this marks C2. Other characters that start with C2 are then
        // decoded as well and told apart by is_whitespace.
        leads[static_cast<unsigned char>(bytes[0])] = true;
    }
    return leads;
}

// Whether the text holds white space other than the plain space. Bytes are
// looked at one by one: a byte that may start white space beyond ASCII is
// never a later byte of a character, so each is a character's start.
bool has_unusual_whitespace(std::string_view text)
{
    static const BuiltOnce<std::array<bool, 256>> leads(build_whitespace_leads);
    const std::array<bool, 256>& lead = leads.get();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            // Plain spaces do not count, so a text with only ordinary runs of them is reported as
            // unchanged.
            if (b != ' ' && is_whitespace(b))
                return true;
            continue;
        }
        std::size_t length = 0;
        if (lead[b] && is_whitespace(code_point_at(text, i, length)))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> collapse_whitespace_runs(std::string_view text)
{
    if (!has_unusual_whitespace(text))
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = code_point_at(text, i, length);
        if (!is_whitespace(cp)) {
            // Copied as bytes rather than encoded from cp, so an invalid sequence passes through
            // as it was.
            out.append(text, i, length);
            i += length;
            continue;
        }
        const std::size_t run_start = i;
        bool plain = true;
        // The run is measured whole before anything is written, since one unusual character
        // anywhere in it decides: "a  b \t c" becomes "a  b c", the first run keeping its two
        // spaces.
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
        // Decoding has to begin at the start of a character, so the walk back goes by characters
        // and not by bytes.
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
    // Each piece up to and with a space copied whole, the spaces after it
    // passed over.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t space = text.find(' ', i);
        if (space == std::string_view::npos) {
            out.append(text, i);
            break;
        }
        out.append(text, i, space + 1 - i);
        i = space + 1;
        // "a   b" copies "a ", passes over two spaces and copies "b". Runs at either end also
        // shrink to one space.
        while (i < text.size() && text[i] == ' ')
            ++i;
    }
    return out;
}

std::string_view trim_whitespace(std::string_view text)
{
    text.remove_prefix(leading_whitespace(text).size());
    // Measured on the text already cut in front. White space alone is empty by now, so the same
    // characters are not cut twice.
    text.remove_suffix(trailing_whitespace(text).size());
    return text;
}

} // namespace tavro::normaliser
