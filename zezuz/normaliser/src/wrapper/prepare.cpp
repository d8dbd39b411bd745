#include "wrapper/math_words.h"
#include "wrapper/text_steps.h"

#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/utf8_ascii.h"
#include "text/whitespace.h"

namespace tavro::normaliser {
namespace {

constexpr std::u32string_view sentence_marks = U".!?,;:";
constexpr std::u32string_view german_sentence_marks = U"!?,;:";
constexpr std::u32string_view portuguese_word_end_marks = U".!?,;:)]»”";
// Brackets and quotes a Portuguese number may follow ("(3º)", "«2 casas»").
constexpr std::u32string_view portuguese_openers = U"([«“";

bool is_cjk_text(char32_t c)
{
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// A decimal digit of any script, ASCII told without the Unicode tables.
bool decimal_digit(char32_t c)
{
    return c < 0x80 ? c >= '0' && c <= '9' : is_decimal_digit(c);
}

bool digit_then_full_stop(const CodePoints& c)
{
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
        if (c[i + 1] == '.' && decimal_digit(c[i]))
            return true;
    return false;
}

bool ws_or_end(const CodePoints& c, std::size_t i)
{
    return i >= c.size() || is_whitespace(c[i]);
}

// The code points from up to to appended in one piece, as a step copies the
// text between the places it changes.
void append_code_points(std::string& out, const CodePoints& c, std::size_t from, std::size_t to)
{
    out += to_utf8(std::span<const char32_t>(c).subspan(from, to - from));
}

} // namespace

std::string prepare_text(std::string_view text, std::string_view code)
{
    if (const MathWords* words = math_words_for(code))
        return prepare_math_text(text, code, *words);
    std::string current(text);
    if (code == "ja" || code == "zh") {
        chain_text_step(current, cjk_join_spaces);
    } else if (code == "de") {
        chain_text_step(current, [](std::string_view t) { return separate_number_punctuation(t, german_sentence_marks); });
        chain_text_step(current, de_separate_final_period);
        chain_text_step(current, de_separate_year_period);
    } else if (code == "pt") {
        chain_text_step(current, pt_space_before_word_punctuation);
        chain_text_step(current, pt_space_after_bracket);
    } else {
        chain_text_step(current, [](std::string_view t) { return separate_number_punctuation(t, sentence_marks); });
        if (code == "en") {
            chain_text_step(current, en_split_number_pairs);
            chain_text_step(current, en_expand_thousands_suffix);
        }
    }
    return current;
}

StepResult separate_number_punctuation(std::string_view text, std::u32string_view marks)
{
    const CodePoints c = to_code_points(text);
    std::string out;
    std::size_t copied = 0;
    for (std::size_t k = 1; k < c.size(); ++k) {
        if (contains(marks, c[k]) && decimal_digit(c[k - 1]) && ws_or_end(c, k + 1)) {
            append_code_points(out, c, copied, k);
            out.push_back(' ');
            copied = k;
        }
    }
    if (copied == 0)
        return std::nullopt;
    append_code_points(out, c, copied, c.size());
    return out;
}

StepResult de_separate_final_period(std::string_view text)
{
    const CodePoints c = to_code_points(text);
    if (!digit_then_full_stop(c))
        return std::nullopt;
    constexpr std::u32string_view closing = U"\"')]\u201C\u201D\u00BB";
    std::string out;
    out.reserve(text.size() + 4);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (i + 1 >= c.size() || c[i + 1] != '.' || !decimal_digit(c[i]))
            continue;
        std::size_t j = i + 2;
        while (j < c.size() && contains(closing, c[j]))
            ++j;
        while (j < c.size() && is_whitespace(c[j]))
            ++j;
        if (j == c.size()) {
            append_code_points(out, c, copied, i + 1);
            out += " .";
            ++i;
            copied = i + 1;
        }
    }
    append_code_points(out, c, copied, c.size());
    return out;
}

StepResult de_separate_year_period(std::string_view text)
{
    const CodePoints c = to_code_points(text);
    if (!digit_then_full_stop(c))
        return std::nullopt;
    std::string out;
    out.reserve(text.size() + 4);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < c.size();) {
        if (!decimal_digit(c[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < c.size() && decimal_digit(c[i]))
            ++i;
        if (i - start >= 3 && i < c.size() && c[i] == '.' && ws_or_end(c, i + 1)) {
            append_code_points(out, c, copied, i);
            out += " .";
            ++i;
            copied = i;
        }
    }
    append_code_points(out, c, copied, c.size());
    return out;
}

StepResult pt_space_before_word_punctuation(std::string_view text)
{
    const CodePoints c = to_code_points(text);
    bool any = false;
    for (char32_t cp : c)
        any = any || contains(portuguese_word_end_marks, cp);
    if (!any)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() + 4);
    // A short word after a number is its unit ("2,40 m.", "-6 °C.").
    constexpr std::size_t longest_unit = 4;
    bool after_number = false;
    for (std::size_t i = 0; i < c.size();) {
        if (is_whitespace(c[i])) {
            append_mostly_ascii(out, c[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < c.size() && !is_whitespace(c[end]))
            ++end;
        std::size_t core_end = end;
        while (core_end > i && contains(portuguese_word_end_marks, c[core_end - 1]))
            --core_end;
        const bool unit = after_number && core_end > i && core_end - i <= longest_unit;
        bool numeric = false;
        // A Roman numeral ("século XIX,", "Pedro II.") is a number too.
        bool roman = core_end > i;
        for (std::size_t k = i; k < core_end; ++k) {
            append_mostly_ascii(out, c[k]);
            numeric = numeric || is_decimal_digit(c[k]) || c[k] == '%' || c[k] == 0xBA || c[k] == 0xAA ||
                      c[k] == U'€' || c[k] == U'$' || c[k] == U'£';
            roman = roman && std::u32string_view(U"IVXLCDM").find(c[k]) != std::u32string_view::npos;
        }
        numeric = numeric || roman;
        if (core_end < end && (numeric || unit))
            out.push_back(' ');
        for (std::size_t k = core_end; k < end; ++k)
            append_mostly_ascii(out, c[k]);
        after_number = numeric && !roman && core_end == end;
        i = end;
    }
    return out;
}

namespace {

// Whether the word from start to end is a currency sign ("R$", "US$", "€")
// that the amount follows after a space: "(R$ 45,90)" reads the amount.
bool currency_before_amount(const CodePoints& c, std::size_t start, std::size_t end)
{
    constexpr std::size_t longest_sign = 3;
    if (end == start || end - start > longest_sign || !contains(U"$€£", c[end - 1]))
        return false;
    std::size_t next = end;
    while (next < c.size() && is_whitespace(c[next]))
        ++next;
    return next > end && next < c.size() && is_decimal_digit(c[next]);
}

} // namespace

StepResult pt_space_after_bracket(std::string_view text)
{
    if (text.find_first_of("([") == std::string_view::npos && text.find("«") == std::string_view::npos &&
        text.find("“") == std::string_view::npos)
        return std::nullopt;
    const CodePoints c = to_code_points(text);
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < c.size(); ++i) {
        append_mostly_ascii(out, c[i]);
        if (!contains(portuguese_openers, c[i]) || (i > 0 && !is_whitespace(c[i - 1])))
            continue;
        std::size_t k = i + 1;
        while (k < c.size() && !is_whitespace(c[k]) && !is_decimal_digit(c[k]))
            ++k;
        if ((k < c.size() && is_decimal_digit(c[k])) || currency_before_amount(c, i + 1, k))
            out.push_back(' ');
    }
    return out;
}

StepResult cjk_join_spaces(std::string_view text)
{
    const CodePoints c = to_code_points(text);
    bool any = false;
    for (std::size_t i = 0; i + 1 < c.size() && !any; ++i)
        any = is_cjk_text(c[i]) && is_whitespace(c[i + 1]);
    if (!any)
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < c.size();) {
        if (!is_whitespace(c[i])) {
            append_mostly_ascii(out, c[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < c.size() && is_whitespace(c[end]))
            ++end;
        const bool between_cjk = i > 0 && is_cjk_text(c[i - 1]) && end < c.size() && is_cjk_text(c[end]);
        if (!between_cjk)
            for (std::size_t k = i; k < end; ++k)
                append_mostly_ascii(out, c[k]);
        i = end;
    }
    return out;
}

StepResult remove_space_before_punctuation(std::string_view text, std::u32string_view marks, bool runs_allowed)
{
    const CodePoints c = to_code_points(text);
    bool any = false;
    for (std::size_t i = 0; i + 1 < c.size() && !any; ++i)
        any = c[i] == ' ' && contains(marks, c[i + 1]);
    if (!any)
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    // The spaces before marks that attach are left out; the rest is copied
    // as it stands.
    std::size_t copied = 0;
    for (std::size_t i = 0; i < c.size();) {
        if (c[i] != ' ') {
            ++i;
            continue;
        }
        std::size_t run_end = i;
        while (run_end < c.size() && c[run_end] == ' ')
            ++run_end;
        std::size_t marks_end = run_end;
        while (marks_end < c.size() && contains(marks, c[marks_end]) && (runs_allowed || marks_end == run_end))
            ++marks_end;
        if (marks_end > run_end && ws_or_end(c, marks_end)) {
            append_code_points(out, c, copied, i);
            copied = run_end;
        }
        i = marks_end;
    }
    append_code_points(out, c, copied, c.size());
    return out;
}

StepResult remove_space_after_bracket(std::string_view text)
{
    if (text.find("( ") == std::string_view::npos && text.find("[ ") == std::string_view::npos &&
        text.find("« ") == std::string_view::npos && text.find("“ ") == std::string_view::npos)
        return std::nullopt;
    const CodePoints c = to_code_points(text);
    std::string out;
    out.reserve(text.size());
    bool after_opener = false;
    for (char32_t ch : c) {
        if (ch == ' ' && after_opener)
            continue;
        after_opener = contains(portuguese_openers, ch);
        append_mostly_ascii(out, ch);
    }
    return out;
}

} // namespace tavro::normaliser
