#include "wrapper/math_words.h"
#include "wrapper/text_steps.h"

#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tavro::normaliser {
namespace {

constexpr char32_t minus_sign = 0x2212;
constexpr std::u32string_view quick_signs = U"#*+=^\u00D7\u00F7\u2212\uE013";
constexpr std::u32string_view rewrite_signs = U"#*+-=^\u00D7\u00F7\u2212";
constexpr std::u32string_view marks_after_number = U"!,.:;?\u060C\u061B\u061F\u0589\u06D4\u0964\u0965";
constexpr std::u32string_view amount_signs = U"$£€¥₹₨₦৳֏₽₩₫₱฿₺₪₴₵¢¼½¾";
constexpr std::u32string_view expression_blockers = U"#&,-./:";

CodePoints native_digits_to_ascii(const CodePoints& in)
{
    CodePoints out;
    out.reserve(in.size());
    for (char32_t c : in) {
        if (c >= 0x0660 && c <= 0x0669)
            out.push_back(U'0' + (c - 0x0660));
        else if (c >= 0x06F0 && c <= 0x06F9)
            out.push_back(U'0' + (c - 0x06F0));
        else if (c == 0x066B)
            out.push_back('.');
        else if (c != 0x066C)
            out.push_back(c);
    }
    return out;
}

bool has_mark_after_number(const CodePoints& c)
{
    for (std::size_t i = 1; i < c.size(); ++i) {
        if (!contains(marks_after_number, c[i]) || !is_decimal_digit(c[i - 1]))
            continue;
        std::size_t k = i + 1;
        while (k < c.size() && contains(closing_marks, c[k]))
            ++k;
        if (k == c.size() || is_whitespace(c[k]))
            return true;
    }
    return false;
}

bool holds_any(const CodePoints& c, std::u32string_view set)
{
    return std::any_of(c.begin(), c.end(), [&](char32_t cp) { return contains(set, cp); });
}

// A U+2212 that marks a negative amount becomes a hyphen-minus.
void normalise_minus_signs(CodePoints& c)
{
    const std::size_t n = c.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (c[i] != minus_sign)
            continue;
        if (i > 0 && (is_word_char(c[i - 1]) || c[i - 1] == '.' || c[i - 1] == ','))
            continue;
        const std::size_t k = i + 1;
        if (k >= n)
            continue;
        bool amount = is_decimal_digit(c[k]) || contains(amount_signs, c[k]) || (c[k] >= 0x2150 && c[k] <= 0x215E);
        std::size_t caps = k;
        while (caps < n && c[caps] >= 'A' && c[caps] <= 'Z')
            ++caps;
        amount = amount || (caps > k && caps - k <= 3 && caps < n && c[caps] == '$');
        if (!amount && k + 1 < n && c[k] == 'R' && c[k + 1] == 's') {
            std::size_t m = k + 2;
            if (m < n && c[m] == '.')
                ++m;
            while (m < n && is_whitespace(c[m]))
                ++m;
            amount = m < n && is_decimal_digit(c[m]);
        }
        if (amount)
            c[i] = '-';
    }
}

std::size_t number_end(const CodePoints& c, std::size_t start)
{
    std::size_t e = start;
    while (e < c.size() && is_decimal_digit(c[e]))
        ++e;
    while (e + 1 < c.size() && (c[e] == '.' || c[e] == ',') && is_decimal_digit(c[e + 1])) {
        e += 1;
        while (e < c.size() && is_decimal_digit(c[e]))
            ++e;
    }
    return e;
}

std::optional<MathOperation> operator_of(char32_t c, bool spaced)
{
    switch (c) {
    case '+':
        return MathOperation::plus;
    case '*':
    case 0x00D7:
        return MathOperation::times;
    case 0x00F7:
        return MathOperation::divided_by;
    case '=':
        return MathOperation::equals;
    case '^':
        return MathOperation::power;
    case '-':
    case minus_sign:
        if (spaced)
            return MathOperation::minus;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

struct Operation {
    MathOperation op;
    std::size_t start;
    std::size_t end;
};

bool is_separator_free(const CodePoints& c, std::size_t from, std::size_t to)
{
    return std::find(c.begin() + from, c.begin() + to, U' ') == c.begin() + to;
}

bool copies_as_written(std::string_view code, const CodePoints& c, std::size_t s, std::size_t end,
                       const std::vector<Operation>& ops)
{
    const bool power_language = code == "hi" || code == "bn" || code == "te" || code == "mr" || code == "ur";
    if (power_language && ops.size() == 1 && ops[0].op == MathOperation::power && is_separator_free(c, s, end))
        return true;
    if (code != "sv")
        return false;
    if (ops.size() == 1 && ops[0].op == MathOperation::equals && s > 0 &&
        contains(U"*+-\u00D7\u00F7\u2212", c[s - 1]))
        return true;
    const auto first = ops.empty() ? MathOperation::equals : ops[0].op;
    return ops.size() == 2 && ops[1].op == MathOperation::equals &&
           (first == MathOperation::minus || first == MathOperation::plus || first == MathOperation::times ||
            first == MathOperation::divided_by);
}

void append_range(std::string& out, const CodePoints& c, std::size_t from, std::size_t to)
{
    for (std::size_t k = from; k < to; ++k)
        append_utf8(out, c[k]);
}

// Hungarian reads a power as an ordinal: 2^5 is "2 az 5. hatványon".
void append_hungarian_power(std::string& out, const CodePoints& c, const Operation& op)
{
    const std::size_t digits = op.end - op.start;
    const bool az = c[op.start] == '5' || (c[op.start] == '1' && (digits == 1 || digits == 4));
    out += az ? " az " : " a ";
    append_range(out, c, op.start, op.end);
    out += ". hatványon";
}

bool all_digits(const CodePoints& c, std::size_t from, std::size_t to)
{
    return std::all_of(c.begin() + from, c.begin() + to, [](char32_t cp) { return is_decimal_digit(cp); });
}

// Tries an expression at s; returns where the walk goes on, or none when
// the digit at s is to be copied alone.
std::optional<std::size_t> rewrite_expression(const CodePoints& c, std::size_t s, std::string_view code,
                                              const MathWords& words, std::string& out)
{
    const std::size_t n = c.size();
    const std::size_t first_end = number_end(c, s);
    std::vector<Operation> ops;
    for (std::size_t e = first_end;;) {
        const bool spaced = e < n && c[e] == ' ' && e + 2 < n && c[e + 2] == ' ';
        const std::size_t op_at = spaced ? e + 1 : e;
        const std::size_t operand = spaced ? e + 3 : e + 1;
        if (op_at >= n || operand >= n || !is_decimal_digit(c[operand]))
            break;
        const auto op = operator_of(c[op_at], spaced);
        if (!op)
            break;
        e = number_end(c, operand);
        ops.push_back({*op, operand, e});
    }
    while (!ops.empty()) {
        const std::size_t after = ops.back().end;
        if (after < n && (is_word_char(c[after]) || c[after] == '/' || c[after] == ':'))
            ops.pop_back();
        else
            break;
    }
    if (ops.empty() || std::all_of(ops.begin(), ops.end(), [](const Operation& o) { return o.op == MathOperation::minus; }))
        return std::nullopt;
    const std::size_t end = ops.back().end;
    if (copies_as_written(code, c, s, end, ops)) {
        append_range(out, c, s, end);
        return end;
    }
    append_range(out, c, s, first_end);
    for (const Operation& op : ops) {
        if (code == "hu" && op.op == MathOperation::power && all_digits(c, op.start, op.end)) {
            append_hungarian_power(out, c, op);
            continue;
        }
        out.push_back(' ');
        out += words.word(op.op);
        out.push_back(' ');
        append_range(out, c, op.start, op.end);
    }
    return end;
}

std::string rewrite_math(const CodePoints& c, std::string_view code, const MathWords& words)
{
    std::string out;
    out.reserve(c.size() * 2);
    const std::size_t n = c.size();
    for (std::size_t p = 0; p < n;) {
        const bool after_free = p == 0 || !is_word_char(c[p - 1]);
        if (c[p] == '#' && p + 1 < n && is_decimal_digit(c[p + 1]) && (p == 0 || (after_free && c[p - 1] != '&'))) {
            out += words.word(MathOperation::number_sign);
            out.push_back(' ');
            ++p;
            continue;
        }
        if (is_decimal_digit(c[p]) && (p == 0 || (after_free && !contains(expression_blockers, c[p - 1])))) {
            if (const auto next = rewrite_expression(c, p, code, words, out)) {
                p = *next;
                continue;
            }
        }
        append_utf8(out, c[p++]);
    }
    return out;
}

} // namespace

namespace {

// A number glued to the word before it by a bracket or a colon
// ("அவர்(25)", "వయసు:25") set apart by a space, so that it is read alone:
// before the bracket, after the colon. "10:30" and "(25)" stay.
bool space_glued_numbers(CodePoints& c)
{
    bool changed = false;
    for (std::size_t i = 1; i + 1 < c.size(); ++i) {
        if ((c[i] != U'(' && c[i] != U':') || !is_decimal_digit(c[i + 1]) || is_whitespace(c[i - 1]) ||
            is_decimal_digit(c[i - 1]) || contains(U"(:-/.,", c[i - 1]))
            continue;
        c.insert(c.begin() + static_cast<std::ptrdiff_t>(c[i] == U'(' ? i : i + 1), U' ');
        changed = true;
        ++i;
    }
    return changed;
}

// A postposition written against the number it follows ("2024માં") set
// apart by a space, so that the number is read as one ("2024 માં"); an
// ordinal's ending ("25મો", "4થી") stays.
bool space_number_postpositions(CodePoints& c)
{
    static constexpr std::array<std::u32string_view, 10> postpositions{
        U"માં", U"માંથી", U"સુધી", U"પછી", U"ના", U"નો", U"ની", U"નું", U"ને", U"નાં"};
    bool changed = false;
    for (std::size_t i = 1; i < c.size(); ++i) {
        if (c[i - 1] < U'0' || c[i - 1] > U'9' || c[i] < 0x0A80 || c[i] > 0x0AFF)
            continue;
        std::size_t end = i;
        while (end < c.size() && c[end] >= 0x0A80 && c[end] <= 0x0AFF && !is_decimal_digit(c[end]))
            ++end;
        const std::u32string_view word(c.data() + i, end - i);
        if (std::find(postpositions.begin(), postpositions.end(), word) == postpositions.end())
            continue;
        c.insert(c.begin() + static_cast<std::ptrdiff_t>(i), U' ');
        changed = true;
        i = end;
    }
    return changed;
}

} // namespace

std::string prepare_math_text(std::string_view text, std::string_view code, const MathWords& words)
{
    CodePoints c = to_code_points(text);
    std::string current;
    if (code == "ar" || code == "ur") {
        c = native_digits_to_ascii(c);
        current = to_utf8(c);
    } else if ((code == "ta" || code == "te") && space_glued_numbers(c)) {
        current = to_utf8(c);
    } else if (code == "gu" && space_number_postpositions(c)) {
        current = to_utf8(c);
    } else {
        current = std::string(text);
    }
    if (!holds_any(c, quick_signs) && !has_mark_after_number(c))
        return current;
    if (holds_any(c, rewrite_signs)) {
        normalise_minus_signs(c);
        current = rewrite_math(c, code, words);
    } else {
        current = to_utf8(c);
    }
    current = mark_ordinal_periods(current, code);
    return space_number_punctuation(current);
}

} // namespace tavro::normaliser
