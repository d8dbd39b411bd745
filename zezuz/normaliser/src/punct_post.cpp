/*
 * Gives the punctuation in normalised text the spacing it had in the original. Marks found in both
 * texts are handled in code order, one mark at a time: its occurrences are paired from left to
 * right, and the space on either side is removed or added to match the original. Edits are
 * recorded on elements that keep their index, so positions stay valid from mark to mark, and the
 * string is built at the end.
 */
#include "punct_post.h"

#include "text/replace.h"
#include "text/utf8.h"
#include "text/utf8_ascii.h"
#include "text/whitespace.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavro::normaliser {
namespace {

// Stands for a character plus the spaces added after it. With spaces added it no longer equals its
// own character, while a removed element with one space added equals a space again.
struct Element {
    std::optional<char32_t> cp; // none when removed
    int spaces = 0;

    bool equals(char32_t x) const
    {
        if (cp)
            return *cp == x && spaces == 0;
        return x == ' ' && spaces == 1;
    }
};

bool is_ascii_mark(char32_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// One bit per ASCII code: 0 to 63 are returned, 64 to 127 go to high. UTF-8 bytes from 0x80 up are
// not marks and set no bit.
std::uint64_t mark_bits(std::string_view text, std::uint64_t& high)
{
    std::uint64_t low = 0;
    high = 0;
    for (unsigned char c : text) {
        if (!is_ascii_mark(c))
            continue;
        if (c < 64)
            low |= std::uint64_t{1} << c;
        else
            high |= std::uint64_t{1} << (c - 64);
    }
    return low;
}

} // namespace

std::string punct_restore(std::string_view original_text, std::string_view normalised)
{
    std::string original_owned(original_text);
    // Otherwise doubled backticks in the original couldn't pair with a plain double quote in the
    // normalised text.
    if (original_owned.find("``") != std::string::npos && normalised.find("``") == std::string_view::npos)
        replace_all(original_owned, "``", "\"");

    std::uint64_t high_o = 0, high_n = 0;
    const std::uint64_t low_o = mark_bits(original_owned, high_o);
    const std::uint64_t low_n = mark_bits(normalised, high_n);
    if ((low_o & low_n) == 0 && (high_o & high_n) == 0)
        return collapse_spaces(normalised);

    const CodePoints original = to_code_points(original_owned);
    std::vector<Element> elements;
    for (char32_t cp : to_code_points(normalised))
        elements.push_back({cp, 0});

    for (char32_t m = 0x21; m <= 0x7E; ++m) {
        if (!is_ascii_mark(m))
            continue;
        const bool in_both = m < 64 ? ((low_o & low_n) >> m) & 1 : ((high_o & high_n) >> (m - 64)) & 1;
        if (!in_both)
            continue;
        std::vector<std::size_t> a, b;
        for (std::size_t i = 0; i < original.size(); ++i)
            if (original[i] == m)
                a.push_back(i);
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].equals(m))
                b.push_back(i);
        const bool equal = a.size() == b.size();
        // in and out only grow, and an element that stops matching the mark
        // never matches it again, so each list is walked once: a run of
        // thousands of one mark costs time linear in its length.
        std::size_t in = 0, out = 0;
        std::size_t ka = 0, kb = 0;
        for (;;) {
            while (ka < a.size() && a[ka] < in)
                ++ka;
            if (ka == a.size())
                break;
            while (kb < b.size() && (b[kb] < out || !elements[b[kb]].equals(m)))
                ++kb;
            if (kb == b.size())
                break;
            const std::size_t i = a[ka], o = b[kb];
            // With equal counts the k-th marks pair up regardless; otherwise a matching left or
            // right neighbour is required.
            const bool valid = (o > 0 && i > 0 && elements[o - 1].equals(original[i - 1])) ||
                               (o + 1 < elements.size() && i + 1 < original.size() &&
                                elements[o + 1].equals(original[i + 1]));
            if (!equal && !valid) {
                in = i + 1;
                // The original side alone moves on; the same normalised mark is offered to the
                // next occurrence.
                out = o;
                continue;
            }
            if (i > 0 && o > 0) {
                // For original "a, b" and normalised "a , b", the comma at 1 pairs with the one at
                // 2; original[0] is 'a', so the space at 1 is removed.
                if (elements[o - 1].equals(' ') && original[i - 1] != ' ')
                    elements[o - 1] = {std::nullopt, 0};
                else if (!elements[o - 1].equals(' ') && original[i - 1] == ' ')
                    ++elements[o - 1].spaces;
            }
            if (i + 1 < original.size() && o + 1 < elements.size()) {
                // A missing space on the right is added to the mark itself, elements[o], since
                // spaces are written after their element.
                if (elements[o + 1].equals(' ') && original[i + 1] != ' ')
                    elements[o + 1] = {std::nullopt, 0};
                else if (!elements[o + 1].equals(' ') && original[i + 1] == ' ')
                    ++elements[o].spaces;
            }
            in = i + 1;
            out = o + 1;
        }
    }
    std::string result;
    result.reserve(normalised.size() + 8);
    for (const Element& e : elements) {
        if (e.cp)
            append_mostly_ascii(result, *e.cp);
        result.append(static_cast<std::size_t>(e.spaces), ' ');
    }
    // Adjoining marks can both add the space between them: "a,-b" against the original "a, -b"
    // gets two, hence the collapse.
    return collapse_spaces(result);
}

} // namespace tavro::normaliser
