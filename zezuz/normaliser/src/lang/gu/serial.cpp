// Codes of letters, digits and separators ("AB-123", "X5", "A/12/B",
// "2^10", "x²", "V1.2.3") read as a plain word: powers, dotted versions and
// letter and digit groups. Spans other readers own (numbers, ordinals, IP
// addresses, dates, dimensions) are left to them.

#include "lang/gu/gujarati.h"
#include "lang/common/code_points.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/whitespace.h"

#include <algorithm>

namespace tavro::normaliser::gu {
namespace {

// Turns a span that looks like a code into weighted plain-word readings. gu_read_serial screens
// the span, then tries powers, dotted versions and letter and digit groups in that order, all
// through one SerialOut that adds this base weight to their offsets. The group reader is also open
// to other callers through gu_serial_group_readings, which checks the shape but applies none of
// the rejections. A words flag runs through the helpers: when it is false the strings stay empty,
// but the readings and their weights are still produced, so both modes must take the same
// branches.
constexpr std::int64_t serial_weight = 1110000;
// Group readings multiply with every group of several readings; a code
// keeps the first this many, which every code of ordinary length stays under.
constexpr std::size_t most_group_readings = 64;
// A version number has a few parts; a longer run of dotted numbers is a list,
// whose readings would multiply with every part.
constexpr std::size_t most_version_parts = 6;

bool is_letter(char32_t c)
{
    return is_ascii_letter(c) || gu_is_letter(c);
}

bool boundary(char32_t p, char32_t c)
{
    // Only a change between letter and digit counts, in either direction: "X5" and "5X" have one,
    // "AB" and "A-5" have none.
    return (is_letter(p) && gu_is_digit(c)) || (gu_is_digit(p) && is_letter(c));
}

bool all(std::u32string_view text, auto test)
{
    // True for empty text, so a caller that needs at least one character has to test for that
    // itself.
    return std::all_of(text.begin(), text.end(), test);
}

bool ascii_digits(std::u32string_view text)
{
    // Narrower than gu_is_digit, which also takes Gujarati digits.
    return all(text, [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

// The candidates of one code share their end and class: while proposing, a
// weight already offered adds nothing (rendering takes the first reading of
// a weight either way).
class SerialOut {
public:
    explicit SerialOut(GuSink& out) : out_(out) {}
    bool text() const { return out_.text(); }
    // The offset may be negative: a power word at -1000000 ends up at 110000, a spelled exponent
    // at +1000000 ends up at 2110000.
    void push(const std::string& words, std::int64_t offset)
    {
        const std::int64_t weight = serial_weight + offset;
        // With text on, repeated weights are passed on too, so the order of the pushes decides
        // which reading of a weight comes first.
        if (!out_.text()) {
            if (std::find(offered_.begin(), offered_.end(), weight) != offered_.end())
                return;
            offered_.push_back(weight);
        }
        out_.push(weight, class_serial, [&] { return "name: \"" + gu_no_break_spaces(words) + "\""; });
    }

private:
    // Held by reference, so the sink must outlive this object.
    GuSink& out_;
    std::vector<std::int64_t> offered_;
};

// The readings of one group of a code.
GuReadings group_readings(std::u32string_view g, bool words)
{
    // An empty result means the group cannot be read, which drops the whole code it belongs to. A
    // lone Gujarati letter and any lower-case ASCII letter end up here with no reading.
    GuReadings out;
    if (gu_all_digits(g)) {
        // Up to three digits are read as a number, longer groups digit by digit: "123" is a
        // cardinal, "1234" becomes four digit words.
        if (g.size() < 4) {
            gu_spell_cardinal(g, words, out);
        } else {
            std::string spelled;
            for (char32_t c : g)
                if (words)
                    spelled += (spelled.empty() ? "" : " ") + std::string(gu_digit_word(*gu_digit(c)));
            out.push_back({std::move(spelled), 0});
        }
    }
    // The letter name is dereferenced unchecked, so the letter name table has to give a name that
    // is not empty for each capital.
    if (all(g, gu_is_capital)) {
        std::string names;
        for (char32_t c : g) {
            if (!names.empty())
                names += ' ';
            names += *gu_latin_letter_name(c);
        }
        out.push_back({words ? names : std::string(), 0});
    }
    if (g.size() >= 2 && all(g, [](char32_t c) { return gu_is_letter(c); }))
        out.push_back({words ? gu_utf8(g) : std::string(), 0});
    // A separator becomes a group of its own only where a group would start, as the second hyphen
    // of "A--" does; an ordinary separator between groups is copied by enumerate instead.
    if (g.size() == 1 && std::u32string_view(U"-_/\\").find(g[0]) != std::u32string_view::npos)
        if (auto name = gu_symbol_names().find(gu_utf8(g)))
            out.push_back({words ? std::string(*name) : std::string(), 0});
    return out;
}

// Reads the group that begins at start, then calls itself for what follows the separator, carrying
// the words and cost so far. "AB-12" reads "AB", adds the hyphen to the prefix and goes on at
// "12". A trailing separator leaves start at the end, where the loop does not run and nothing is
// added.
void enumerate(std::u32string_view chars, std::size_t start, std::size_t depth, const std::string& prefix,
               std::int64_t prefix_cost, bool words, GuReadings& out)
{
    const std::size_t n = chars.size();
    // A group is one kind of character throughout, or one symbol.
    bool digits = true, capitals = true, letters = true;
    for (std::size_t e = start + 1; e <= n; ++e) {
        const char32_t last = chars[e - 1];
        digits = digits && gu_is_digit(last);
        capitals = capitals && gu_is_capital(last);
        letters = letters && gu_is_letter(last);
        // A single character of another kind is let through for the symbol names; a mixed group of
        // two or more can never become uniform again, so the search stops.
        if (e > start + 1 && !digits && !capitals && !letters)
            return;
        const char32_t next = e < n ? chars[e] : 0;
        const bool separator = next == U' ' || next == U'-' || next == U'/';
        if (e < n && !separator)
            continue;
        for (const GuReading& r : group_readings(chars.substr(start, e - start), words)) {
            // The cap counts the readings in out, which is shared by the whole recursion and by
            // both passes of gu_serial_group_readings.
            if (out.size() >= most_group_readings)
                return;
            const std::string text = words ? prefix + r.words : std::string();
            if (e == n) {
                // Depth counts the groups already read, so a single group with no separator is not
                // a code.
                if (depth >= 1)
                    out.push_back({text, prefix_cost + r.weight});
            } else {
                enumerate(chars, e + 1, depth + 1, words ? text + gu_utf8(std::u32string_view(&next, 1)) : text,
                          prefix_cost + r.weight, words, out);
            }
        }
    }
}

bool rejected(std::u32string_view t, std::string_view text)
{
    // Letters joined only by hyphens or slashes, such as "AB-CD", hold no digit and are left
    // alone.
    if (all(t, [](char32_t c) { return is_ascii_letter(c) || c == U'-' || c == U'/'; }) &&
        std::any_of(t.begin(), t.end(), is_ascii_letter))
        return true;
    // Digits on both sides of the first x, as in "3x4", make a dimension; the bounds on x keep
    // both sides from being empty.
    const std::size_t x = t.find_first_of(U"xX");
    if (x != std::u32string_view::npos && x > 0 && x + 1 < t.size() && gu_all_digits(t.substr(0, x)) &&
        gu_all_digits(t.substr(x + 1)))
        return true;
    // The strict size test leaves at least one byte before the ending, so an ending alone does not
    // count as a number with an ordinal ending.
    for (const auto& [ending, same] : gu_ordinal_suffixes().rows())
        if (text.size() > ending.size() && text.ends_with(ending) &&
            gu_all_digits(code_point_string(text.substr(0, text.size() - ending.size()))))
            return true;
    if (gu_is_written_ordinal(text))
        return true;
    // A day and a month of two digits each, one led by a zero ("15-08",
    // "05-11"), are a date.
    if (const std::size_t dash = text.find('-'); text.size() == 5 && dash == 2 && (text[0] == '0' || text[3] == '0') &&
                                                 gu_day_numbers().find(text.substr(0, 2)) &&
                                                 gu_month_numbers().find(text.substr(3)))
        return true;
    // Empty parts are kept, so "1..2" gives "1", "" and "2"; the check for four parts relies on
    // this to refuse empty ones.
    std::vector<std::u32string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dot = t.find(U'.', from);
        parts.push_back(t.substr(from, dot == std::u32string_view::npos ? std::u32string_view::npos : dot - from));
        if (dot == std::u32string_view::npos)
            break;
        from = dot + 1;
    }
    if (parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](std::u32string_view p) {
            return !p.empty() && p.size() <= 3 && ascii_digits(p);
        }))
        return true;
    // Each ordered pair of separators is tried, mixed ones included. "12-05-2024" splits into
    // lengths 2, 2 and 4 and is rejected, and so is "1.2.3"; "V1.2.3" passes because its first
    // piece is not all digits.
    for (char32_t a : {U'-', U'/', U'.'})
        for (char32_t b : {U'-', U'/', U'.'}) {
            const std::size_t i = t.find(a);
            if (i == std::u32string_view::npos)
                continue;
            const std::size_t j = t.find(b, i + 1);
            if (j == std::u32string_view::npos)
                continue;
            const auto first = t.substr(0, i), middle = t.substr(i + 1, j - i - 1), last = t.substr(j + 1);
            if (first.size() <= 4 && middle.size() <= 2 && last.size() <= 4 && gu_all_digits(first) &&
                gu_all_digits(middle) && gu_all_digits(last))
                return true;
        }
    return false;
}

void powers(std::u32string_view t, SerialOut& out)
{
    const bool words = out.text();
    const std::size_t mark = t.find_first_of(U"^²³");
    // A superscript counts only as the last character, whereas "^" may have a longer exponent
    // after it.
    if (mark == std::u32string_view::npos || (t[mark] != U'^' && mark + 1 != t.size()))
        return;
    const std::u32string_view base = t.substr(0, mark);
    GuReadings bases = gu_digit_group_readings(gu_utf8(base), words);
    // A base of one letter can get two readings: a capital by its name, and any letter as written,
    // which is the only one for the "x" of "x²".
    if (base.size() == 1) {
        if (auto name = gu_latin_letter_name(base[0]))
            bases.push_back({words ? std::string(*name) : std::string(), 0});
        if (is_letter(base[0]))
            bases.push_back({words ? gu_utf8(base) : std::string(), 0});
    }
    std::u32string_view exponent = t[mark] == U'^' ? t.substr(mark + 1) : t.substr(mark, 1);
    // The lookup comes before the sign is removed, so a signed exponent is looked up together with
    // its sign.
    const auto power = gu_power_words().find(gu_utf8(exponent));
    std::string negative;
    if (t[mark] == U'^' && !exponent.empty() && (exponent[0] == U'-' || exponent[0] == 0x2212)) {
        negative = "નકારાત્મક ";
        exponent.remove_prefix(1);
    }
    // A superscript has no spelled exponent; it is read through the power words or not at all.
    const GuReadings exponents = t[mark] == U'^' ? gu_digit_group_readings(gu_utf8(exponent), words) : GuReadings{};
    for (const GuReading& b : bases) {
        if (power)
            out.push(words ? b.words + " " + std::string(*power) : std::string(), b.weight - 1000000);
        for (const GuReading& e : exponents)
            out.push(words ? b.words + " ઘાત " + negative + e.words : std::string(),
                        b.weight + e.weight + 1000000);
    }
}

void dotted_versions(std::string_view text, SerialOut& out)
{
    const bool words = out.text();
    std::string_view rest = text;
    std::string prefix;
    if (rest.starts_with("v") || rest.starts_with("V")) {
        rest.remove_prefix(1);
        prefix = "વી ";
    }
    std::vector<std::string_view> parts = split_all(rest, '.');
    // Without the letter three parts are needed, so "1.2" is not taken as a version; with it two
    // are enough, as in "V1.2".
    if (parts.size() < (prefix.empty() ? 3u : 2u) || parts.size() > most_version_parts)
        return;
    GuReadings acc{{words ? prefix : std::string(), 0}};
    // Each part multiplies the readings so far and adds its weight. A part that cannot be read
    // leaves acc empty, which ends the loop with nothing pushed.
    for (std::size_t i = 0; i < parts.size() && !acc.empty(); ++i) {
        GuReadings readings = gu_number_readings(parts[i], words);
        if (auto spelled = gu_spell_digits(parts[i], words))
            readings.push_back({std::move(*spelled), 0});
        GuReadings next;
        for (const GuReading& a : acc)
            for (const GuReading& p : readings) {
                // This leaves only the inner loop, but the size stays at the cap, so later rounds
                // of the outer loop add nothing either.
                if (next.size() >= most_group_readings)
                    break;
                next.push_back({words ? a.words + (i == 0 ? "" : " ડૉટ ") + p.words : std::string(), a.weight + p.weight});
            }
        acc = std::move(next);
    }
    for (const GuReading& r : acc)
        out.push(r.words, r.weight);
}

} // namespace

GuReadings gu_serial_group_readings(std::string_view text, bool words)
{
    const std::u32string chars = code_point_string(text);
    bool shaped = false;
    for (std::size_t i = 0; i < chars.size(); ++i)
        shaped = shaped || chars[i] == U' ' || chars[i] == U'-' || chars[i] == U'/' ||
                 (i > 0 && boundary(chars[i - 1], chars[i]));
    GuReadings out;
    if (!shaped)
        return out;
    // The text is tried as written first. "X5" fails here because its one group is mixed; the
    // second pass reads it as "X 5", two groups joined by a space.
    enumerate(chars, 0, 0, std::string(), 0, words, out);
    std::u32string spaced;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && boundary(chars[i - 1], chars[i]))
            spaced += U' ';
        spaced += chars[i];
    }
    if (spaced != chars)
        enumerate(spaced, 0, 0, std::string(), 0, words, out);
    return out;
}

void gu_read_serial(std::string_view span, GuSink& out)
{
    // Plain ASCII digits are a number; an empty span also returns here, since all_of holds for it.
    if (std::all_of(span.begin(), span.end(), is_ascii_digit))
        return;
    const std::u32string t = code_point_string(span);
    bool sign = false;
    // A code needs a joining mark or a change between letter and digit, so plain words and runs of
    // Gujarati digits stop here.
    for (std::size_t i = 0; i < t.size(); ++i)
        sign = sign || std::u32string_view(U"-./^²³").find(t[i]) != std::u32string_view::npos ||
               (i > 0 && boundary(t[i - 1], t[i]));
    // A code holds a letter or a digit: marks alone ("---", "-/-") are no code.
    const bool letter_or_digit = std::any_of(t.begin(), t.end(), [](char32_t c) { return is_letter(c) || gu_is_digit(c); });
    if (!sign || t.size() < 2 || !letter_or_digit || std::any_of(t.begin(), t.end(), is_whitespace) ||
        rejected(t, span))
        return;
    // All three readers share this object, so a weight offered by one is not offered again by the
    // next while proposing.
    SerialOut serial(out);
    if (t.find_first_of(U"^²³") != std::u32string::npos)
        powers(t, serial);
    if (span.find('.') != std::string_view::npos)
        dotted_versions(span, serial);
    for (const GuReading& r : gu_serial_group_readings(span, out.text()))
        serial.push(r.words, r.weight);
}

} // namespace tavro::normaliser::gu
