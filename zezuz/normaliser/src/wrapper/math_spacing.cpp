/*
 * Repairs the spacing of an output text around punctuation, quotes and brackets. The punctuation
 * step looks at the output alone; the other two compare it with the input, pairing the k-th
 * occurrence of a mark in one with the k-th in the other. They flag edits by output position and
 * apply them in one pass at the end, so that no edit shifts the positions still being compared.
 */
#include "wrapper/text_steps.h"

#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <vector>

namespace tavro::normaliser {
namespace {

constexpr std::u32string_view any_script_sentence_marks = U".!?,;:\u0589\u060C\u061B\u061F\u0964\u0965\u06D4";
constexpr std::u32string_view quotes_and_brackets = U"()[]{}\"\u00AB\u00BB\u201C\u201D\u201E";

bool is_alnum_any(char32_t c)
{
    return is_alphabetic(c) || (c >= U'0' && c <= U'9');
}

std::vector<std::size_t> positions_of(const CodePoints& c, char32_t q)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i] == q)
            out.push_back(i);
    return out;
}

} // namespace

// Each run of spaces and no-break spaces is settled as a whole. It is dropped before a sentence
// mark that, after any closing marks, is followed by whitespace or the end: "x = 5 ." becomes "x =
// 5.", while "5 .5" keeps its space.
StepResult math_punctuation_spacing(std::string_view output)
{
    const CodePoints t = to_code_points(output);
    const std::size_t n = t.size();
    CodePoints result;
    bool changed = false;
    for (std::size_t i = 0; i < n;) {
        if (t[i] != ' ' && t[i] != 0xA0) {
            result.push_back(t[i++]);
            continue;
        }
        std::size_t end = i;
        bool no_break = false;
        for (; end < n && (t[end] == ' ' || t[end] == 0xA0); ++end)
            no_break = no_break || t[end] == 0xA0;
        bool drop = false;
        if (end < n && contains(any_script_sentence_marks, t[end])) {
            std::size_t k = end + 1;
            while (k < n && contains(closing_marks, t[k]))
                ++k;
            drop = k == n || is_whitespace(t[k]);
        }
        if (drop || no_break)
            changed = true;
        // A kept run with a no-break space in it becomes as many plain spaces, so its width does
        // not change.
        if (!drop && no_break)
            result.insert(result.end(), end - i, U' ');
        else if (!drop)
            result.insert(result.end(), t.begin() + i, t.begin() + end);
        i = end;
    }
    if (!changed)
        return std::nullopt;
    return to_utf8(result);
}

// Makes the output agree with the input on whether a space stands on each side of a mark, adding
// or removing as needed: for the input 'say "hi" now', the output 'say " hi " now' loses both
// inner spaces.
StepResult math_quote_spacing(std::string_view output, std::string_view input)
{
    const CodePoints o = to_code_points(input);
    bool any = false;
    for (char32_t cp : o)
        any = any || contains(quotes_and_brackets, cp);
    if (!any)
        return std::nullopt;
    const CodePoints t = to_code_points(output);
    // remove[p] drops the code point at p and insert[p] puts a space before it. Being flags, they
    // merge: for the input ") (" and the output ")(" both brackets ask for the same space and one
    // is written.
    std::vector<bool> remove(t.size(), false), insert(t.size() + 1, false);
    for (char32_t q : quotes_and_brackets) {
        const auto a = positions_of(o, q);
        const auto b = positions_of(t, q);
        // With different counts the k-th marks need not correspond, so that mark is left alone.
        if (a.empty() || a.size() != b.size())
            continue;
        for (std::size_t k = 0; k < a.size(); ++k) {
            const std::size_t op = a[k], tp = b[k];
            // A mark at the very start of either text has no neighbour to compare, so this side is
            // skipped; the test below does the same for the end.
            if (op > 0 && tp > 0) {
                if (t[tp - 1] == ' ' && o[op - 1] != ' ')
                    remove[tp - 1] = true;
                if (t[tp - 1] != ' ' && o[op - 1] == ' ')
                    insert[tp] = true;
            }
            if (op + 1 < o.size() && tp + 1 < t.size()) {
                if (t[tp + 1] == ' ' && o[op + 1] != ' ')
                    remove[tp + 1] = true;
                if (t[tp + 1] != ' ' && o[op + 1] == ' ')
                    insert[tp + 1] = true;
            }
        }
    }
    std::string out;
    out.reserve(output.size() + 8);
    for (std::size_t p = 0; p < t.size(); ++p) {
        if (insert[p])
            out.push_back(' ');
        if (!remove[p])
            append_utf8(out, t[p]);
    }
    return out;
}

// Only takes spaces out, never adds any: for the input "«1»" the output "« 1 »" becomes "«1»".
StepResult quote_spacing_as_written(std::string_view output, std::string_view input)
{
    // The straight quote and U+201C stand in both lists, as either can open or close; the
    // neighbours in the input decide which side is tightened.
    constexpr std::u32string_view openers = U"([{\"\u00AB\u201C\u201E";
    constexpr std::u32string_view closers = U")]}\"\u00BB\u201D\u201C";
    const CodePoints o = to_code_points(input);
    const CodePoints t = to_code_points(output);
    std::vector<bool> remove(t.size(), false);
    bool any = false;
    // spaced_apart gets the positions of a paired mark in input and output, and returns the output
    // position of the space to drop, or none.
    const auto pair_up = [&](std::u32string_view marks, auto&& spaced_apart) {
        for (char32_t q : marks) {
            const auto a = positions_of(o, q);
            const auto b = positions_of(t, q);
            if (a.empty() || a.size() != b.size())
                continue;
            for (std::size_t k = 0; k < a.size(); ++k)
                if (const std::optional<std::size_t> space = spaced_apart(a[k], b[k])) {
                    remove[*space] = true;
                    any = true;
                }
        }
    };
    // A letter or digit right after an opening mark ("«1", "(le").
    pair_up(openers, [&](std::size_t op, std::size_t tp) -> std::optional<std::size_t> {
        if (op + 1 < o.size() && is_alnum_any(o[op + 1]) && tp + 1 < t.size() && t[tp + 1] == U' ')
            return tp + 1;
        return std::nullopt;
    });
    // Anything but a blank right before a closing one ("12)", "C.)").
    pair_up(closers, [&](std::size_t op, std::size_t tp) -> std::optional<std::size_t> {
        // Wider than the opening rule, which asks for a letter or an ASCII digit: here punctuation
        // in the input also counts as touching the mark.
        if (op > 0 && !is_whitespace(o[op - 1]) && tp > 0 && t[tp - 1] == U' ')
            return tp - 1;
        return std::nullopt;
    });
    if (!any)
        return std::nullopt;
    std::string out;
    out.reserve(output.size());
    for (std::size_t p = 0; p < t.size(); ++p)
        if (!remove[p])
            append_utf8(out, t[p]);
    return out;
}

} // namespace tavro::normaliser
