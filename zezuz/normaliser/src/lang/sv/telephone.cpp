// Telephone numbers, alone or after a telephone word ("tel.") or a call
// phrase ("ring mig på"), and under the same class IPv4 addresses and
// social security numbers; the digit groups are spoken as they are written.

#include "lang/sv/tables.h"
#include "lang/common/span_white.h"
#include "lang/sv/taggers.h"
#include "text/ascii_chars.h"

#include <array>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

// Offers the sink the telephone, IPv4 and social security readings found at one position.
// PhoneScan tries the written forms in turn; each path fills a PhoneParts, report hands it on with
// its end, and phone_text turns it into the token text when that is asked for. The parts are
// copied wherever the scan branches, so one alternative does not change another. Readings may
// share a start and differ in their end or wording. The order of the calls is the order in which
// the sink meets the readings.
constexpr std::string_view ip_separator = " punkt ";
constexpr std::string_view area_separator = ", ";

// Digits held by their position in the input, so the text must stay in place until the token is
// built. With digit_by_digit they are said singly instead of as a number.
struct Group {
    std::size_t start = 0;
    std::size_t length = 0;
    bool digit_by_digit = false;
};

// What one path through the scan has read so far. The string views own nothing: the prefixes and
// the spoken number point into table entries, which must outlive them.
struct PhoneParts {
    std::vector<Group> groups;
    std::string_view first_prefix;
    std::string_view second_prefix;
    std::string_view spoken_number;
    // Stands between the first and second group. Later gaps get a plain blank, except that
    // ip_separator is repeated.
    std::string_view separator = " ";
    std::optional<Group> country;
    std::optional<Group> extension;
    bool trailing_blank = false;
    bool plus = false;
    // A written leading zero is kept out of the first group and said before it: "08" gives this
    // flag and the group "8".
    bool trunk_zero = false;
    bool social_security = false;
};

bool digits_from(SvText text, std::size_t s, std::size_t n)
{
    if (s + n > text.size())
        return false;
    for (std::size_t i = s; i < s + n; ++i)
        if (!is_ascii_digit(text[i]))
            return false;
    return true;
}

// One to three digits need at least one that is not zero: "05" passes, "00" fails. Four digits are
// later said as two pairs, and neither pair may be "00": "1005" passes, "1200" fails. Five to
// eight need only be digits. The character after the group is not looked at, so callers test it
// where it matters.
bool group_ok(SvText text, std::size_t s, std::size_t n)
{
    if (n < 1 || n > 8 || !digits_from(text, s, n))
        return false;
    const auto zero = [&](std::size_t i) { return text[s + i] == U'0'; };
    if (n <= 3) {
        for (std::size_t i = 0; i < n; ++i)
            if (!zero(i))
                return true;
        return false;
    }
    if (n == 4)
        return !(zero(0) && zero(1)) && !(zero(2) && zero(3));
    return true;
}

// Leading zeros, never the last digit, each "noll"; the rest a number.
std::string read_digits_as_number(std::string_view digits)
{
    std::string out;
    std::size_t i = 0;
    for (; i + 1 < digits.size() && digits[i] == '0'; ++i)
        out += "noll ";
    sv_spell_digits(out, digits.substr(i), false, false);
    return out;
}

std::string read_group(SvText text, const Group& group)
{
    const std::string digits = sv_ascii_digits(text.subspan(group.start, group.length));
    if (group.digit_by_digit)
        return sv_read_digits(digits);
    // Four digits are said as two numbers: "1205" becomes 12, then "noll" and 5.
    if (digits.size() == 4)
        return read_digits_as_number(digits.substr(0, 2)) + " " + read_digits_as_number(digits.substr(2));
    return read_digits_as_number(digits);
}

std::string phone_text(SvText text, const PhoneParts& parts)
{
    std::string out = "telephone { ";
    // Phrase words and country code share this field, so a phrase alone also opens it.
    if (!parts.first_prefix.empty() || parts.country) {
        out += "country_code: \"";
        out += parts.first_prefix;
        if (!parts.second_prefix.empty())
            out += " " + std::string(parts.second_prefix);
        if (parts.trailing_blank)
            out += ' ';
        if (parts.country) {
            if (!parts.first_prefix.empty())
                out += ' ';
            if (parts.plus)
                out += "plus ";
            out += read_group(text, *parts.country);
        }
        out += "\" ";
    }
    out += "number_part: \"";
    if (!parts.spoken_number.empty()) {
        out += parts.spoken_number;
    } else {
        for (std::size_t i = 0; i < parts.groups.size(); ++i) {
            if (i == 0 && parts.trunk_zero)
                out += "noll ";
            if (i == 1)
                out += parts.separator;
            else if (i > 1)
                out += parts.separator == ip_separator ? ip_separator : std::string_view(" ");
            // The separator just added ends in a blank, and the comma goes in before it. The
            // groups of "123-45-6789" are thus parted by ", " both times.
            if (i == 2 && parts.social_security)
                out.insert(out.size() - 1, ",");
            out += read_group(text, parts.groups[i]);
        }
    }
    out += '"';
    if (parts.extension)
        out += " extension: \"" + read_group(text, *parts.extension) + "\"";
    return out + " }";
}

bool blank_dash_or_point(char32_t c)
{
    return c == U' ' || c == U'-' || c == U'.';
}

class PhoneScan {
public:
    PhoneScan(SvText text, ReadingSink& sink) : text_(text), sink_(sink) {}

    // p must lie inside the text, since text_[p] is read without a check.
    void run(std::size_t p)
    {
        const PhoneParts empty;
        // With neither phrase nor country code, a bracketed area code must start with a zero:
        // "(08)" is tried, "(8)" is not.
        area_forms(p, empty, false);
        // The shortest bracket form has 13 characters: five for "(212)", three digits, a separator
        // and four digits.
        if (text_[p] == U'(' && text_.size() - p >= 13)
            bracket_form(p);
        else if (text_[p] == U'+')
            international_form(p);
        ip(p, empty);
        ssn(p, empty);
        phrase_then(sv_ip_phrases(), p, [&](const PhoneParts& parts, std::size_t s) { ip(s, parts); });
        phrase_then(sv_ssn_phrases(), p, [&](const PhoneParts& parts, std::size_t s) { ssn(s, parts); });
        // The number may follow the call phrase directly or come after a telephone word one
        // whitespace character later. Both are tried, and the second path keeps phrase and word as
        // two prefixes.
        each_key(sv_call_phrases(), p, [&](const WordTableEntry& phrase, std::size_t e) {
            PhoneParts parts;
            parts.first_prefix = phrase.spoken;
            word_step(e, parts);
            if (is_span_white(sv_char_at(text_, e)))
                each_key(sv_phone_words(), e + 1, [&](const WordTableEntry& word, std::size_t f) {
                    PhoneParts with_word = parts;
                    with_word.second_prefix = word.spoken;
                    word_variants(f, with_word);
                });
        });
        each_key(sv_phone_words(), p, [&](const WordTableEntry& word, std::size_t f) {
            PhoneParts parts;
            parts.first_prefix = word.spoken;
            word_variants(f, parts);
        });
        country_code_forms(p, false);
        if (text_[p] == U'+')
            country_code_forms(p + 1, true);
    }

private:
    // Calls use for every key the walk yields at pos, not just the longest, together with the
    // position after that key.
    template <class Use>
    void each_key(const WordTable& table, std::size_t pos, Use&& use)
    {
        if (pos >= text_.size())
            return;
        PrefixWalk walk = word_table_prefix_walk(table, text_, pos);
        while (const auto match = word_table_prefix_next(walk))
            use(*match->entry, pos + match->consumed);
    }

    // After a phrase and at least one whitespace character, the reading.
    template <class Then>
    void phrase_then(const WordTable& phrases, std::size_t p, Then&& then)
    {
        each_key(phrases, p, [&](const WordTableEntry& phrase, std::size_t e) {
            const std::size_t s = sv_skip_blanks(text_, e);
            if (s == e)
                return;
            PhoneParts parts;
            parts.first_prefix = phrase.spoken;
            then(parts, s);
        });
    }

    // Offers one reading and, if extensions is set and whitespace follows, the same number with an
    // extension word. The text builder refers to the caller's parts, so it must run before emit
    // returns. The inner calls pass false, which keeps a second extension from being read.
    void report(std::size_t end, const PhoneParts& parts, bool extensions)
    {
        sink_.emit(end, sv_number_weight, sv_telephone_code, [&] { return phone_text(text_, parts); });
        if (!extensions || !is_span_white(sv_char_at(text_, end)))
            return;
        for (std::u32string_view word : {U"ankn", U"ankn.", U"anknytning"}) {
            if (!sv_text_at(text_, end + 1, word))
                continue;
            // The word may stand without digits, so a reading is offered at its end and again
            // after each blank. In "ankn 12" the ends lie after "ankn", after the blank, after "1"
            // and after "12"; the last two carry an extension.
            for (std::size_t q = end + 1 + word.size();; ++q) {
                report(q, parts, false);
                for (std::size_t m = 1; m <= 3; ++m) {
                    if (!group_ok(text_, q, m))
                        continue;
                    PhoneParts extended = parts;
                    extended.extension = Group{q, m, false};
                    report(q + m, extended, false);
                }
                if (!is_span_white(sv_char_at(text_, q)))
                    break;
            }
        }
    }

    void service_numbers(std::size_t q, const PhoneParts& parts)
    {
        each_key(sv_service_numbers(), q, [&](const WordTableEntry& number, std::size_t end) {
            PhoneParts spoken = parts;
            spoken.spoken_number = number.spoken;
            report(end, spoken, false);
        });
    }

    // Tries the number right after the word, then past a colon or blank with trailing_blank set,
    // which adds a blank to the prefix field. After "tel: " the digits are reached from f + 2 and
    // again from f + 1, because word_step skips whitespace itself.
    void word_variants(std::size_t f, const PhoneParts& parts)
    {
        word_step(f, parts);
        PhoneParts trailing = parts;
        trailing.trailing_blank = true;
        if (sv_char_at(text_, f) == U':' && sv_char_at(text_, f + 1) == U' ')
            word_step(f + 2, trailing);
        if (sv_char_at(text_, f) == U':')
            word_step(f + 1, trailing);
        else if (sv_char_at(text_, f) == U' ')
            word_step(f + 1, trailing);
    }

    // Reads what may follow a prefix. A service number must start at q itself, an area code at q
    // or after any of the blanks, and a country code after all the blanks with whitespace behind
    // it.
    void word_step(std::size_t q, const PhoneParts& parts)
    {
        service_numbers(q, parts);
        area_forms(q, parts, true);
        std::size_t r = q;
        while (r < text_.size() && is_span_white(text_[r])) {
            ++r;
            area_forms(r, parts, true);
        }
        if (r >= text_.size())
            return;
        for (std::size_t u = 1; u <= 3; ++u)
            if (group_ok(text_, r, u) && is_span_white(sv_char_at(text_, r + u))) {
                PhoneParts coded = parts;
                coded.country = Group{r, u, false};
                area_forms(r + u + 1, coded, true);
            }
        if (text_[r] == U'+')
            for (std::size_t u = 1; u <= 3; ++u)
                if (group_ok(text_, r + 1, u) && is_span_white(sv_char_at(text_, r + 1 + u))) {
                    PhoneParts coded = parts;
                    coded.country = Group{r + 1, u, false};
                    coded.plus = true;
                    area_forms(r + u + 2, coded, true);
                }
    }

    void country_code_forms(std::size_t start, bool plus)
    {
        for (std::size_t u = 1; u <= 3; ++u) {
            if (!group_ok(text_, start, u))
                continue;
            PhoneParts parts;
            parts.country = Group{start, u, false};
            parts.plus = plus;
            const std::size_t after = start + u;
            // Unlike in word_step, the area code may touch the country code here, as in "46(0)8".
            area_forms(after, parts, true);
            if (is_span_white(sv_char_at(text_, after)))
                area_forms(after + 1, parts, true);
            service_numbers(after, parts);
        }
    }

    // Finds where the area code starts and whether a zero is said before it. "08", "(0)8" and
    // "(08)" lead to the group "8" with trunk_zero set; "(8)" leads there without it, if
    // bare_parentheses is set.
    void area_forms(std::size_t r, const PhoneParts& parts, bool bare_parentheses)
    {
        if (sv_char_at(text_, r) == U'0')
            area_codes(r + 1, parts, true, false);
        else if (sv_text_at(text_, r, U"(0)"))
            area_codes(r + 3, parts, true, false);
        if (sv_char_at(text_, r) != U'(')
            return;
        if (sv_char_at(text_, r + 1) == U'0')
            area_codes(r + 2, parts, true, true);
        else if (bare_parentheses)
            area_codes(r + 1, parts, false, true);
    }

    void area_codes(std::size_t start, const PhoneParts& parts, bool trunk_zero, bool parentheses)
    {
        // Each length that passes is followed up, as the digits alone need not show where the area
        // code ends. In "08-123 45 67" the length 1 takes "8" and the dash is stepped over; length
        // 2 would include the dash and fails.
        for (std::size_t c = 1; c <= 3; ++c) {
            if (!group_ok(text_, start, c))
                continue;
            std::size_t next = start + c;
            if (parentheses) {
                if (sv_char_at(text_, next) != U')')
                    continue;
                ++next;
            } else if (sv_char_at(text_, next) == U'-') {
                ++next;
            }
            PhoneParts area = parts;
            area.trunk_zero = trunk_zero;
            area.groups = {Group{start, c, false}};
            area.separator = area_separator;
            local_patterns(next, area);
            for (std::size_t m = next; m < text_.size() && is_span_white(text_[m]); ++m)
                local_patterns(m + 1, area);
        }
    }

    void local_patterns(std::size_t m, const PhoneParts& parts)
    {
        enum Sep : std::uint8_t { ws, hyphen, none };
        struct Pattern {
            std::array<std::size_t, 3> lengths;
            std::size_t count;
            std::array<Sep, 2> separators;
        };
        // Each row gives group lengths and the separators between them; ws is exactly one
        // whitespace character. {3, 2, 2} takes "123 4567" with {ws, none} and "123-4567" with
        // {hyphen, none}. The last row has a count of 2, so its third length and second separator
        // are not used.
        static constexpr std::array<Pattern, 7> patterns{{
            {{3, 3, 2}, 3, {ws, ws}},
            {{3, 2, 2}, 3, {ws, ws}},
            {{3, 2, 2}, 3, {ws, none}},
            {{3, 2, 2}, 3, {hyphen, none}},
            {{2, 2, 2}, 3, {ws, ws}},
            {{2, 2, 2}, 3, {ws, none}},
            {{3, 2, 0}, 2, {ws, none}},
        }};
        // No row ends the search: "123 45 67" is read whole by the second row and up to "123 45"
        // by the last.
        for (const Pattern& pattern : patterns) {
            PhoneParts local = parts;
            std::size_t pos = m;
            bool read = true;
            for (std::size_t i = 0; i < pattern.count && read; ++i) {
                if (i > 0) {
                    const Sep sep = pattern.separators[i - 1];
                    if (sep == ws && is_span_white(sv_char_at(text_, pos)))
                        ++pos;
                    else if (sep == hyphen && sv_char_at(text_, pos) == U'-')
                        ++pos;
                    else if (sep != none)
                        read = false;
                }
                if (read && group_ok(text_, pos, pattern.lengths[i])) {
                    local.groups.push_back({pos, pattern.lengths[i], false});
                    pos += pattern.lengths[i];
                } else {
                    read = false;
                }
            }
            if (read)
                report(pos, local, true);
        }
    }

    // "(212) 555-1234".
    void bracket_form(std::size_t p)
    {
        const char32_t first = sv_char_at(text_, p + 1);
        if (first < U'1' || first > U'9' || !digits_from(text_, p + 2, 2) || sv_char_at(text_, p + 4) != U')')
            return;
        std::size_t s = p + 5;
        if (sv_char_at(text_, s) == U' ')
            ++s;
        if (!group_ok(text_, s, 3) || !(sv_char_at(text_, s + 3) == U'-' || sv_char_at(text_, s + 3) == U' ') ||
            !group_ok(text_, s + 4, 4))
            return;
        PhoneParts parts;
        parts.groups = {Group{p + 1, 3, false}, Group{s, 3, false}, Group{s + 4, 4, false}};
        parts.separator = area_separator;
        report(s + 8, parts, false);
    }

    // "+46 8 123 45 67".
    void international_form(std::size_t p)
    {
        // In "+46 8 123 45 67" v = 1 fails because "6" is no separator; v = 2 passes and w = p + 4
        // is the "8".
        for (std::size_t v = 1; v <= 3; ++v) {
            if (!group_ok(text_, p + 1, v) || text_[p + 1] == U'0' || !blank_dash_or_point(sv_char_at(text_, p + 1 + v)))
                continue;
            std::size_t w = p + v + 2;
            // This zero is passed over without setting trunk_zero, so it is not said.
            if (sv_text_at(text_, w, U"(0)")) {
                w += 3;
                if (sv_char_at(text_, w) == U' ')
                    ++w;
            }
            PhoneParts parts;
            parts.country = Group{p + 1, v, false};
            parts.plus = true;
            parts.separator = area_separator;
            for (std::size_t i = 1; i <= 8; ++i)
                if (group_ok(text_, w, i) && blank_dash_or_point(sv_char_at(text_, w + i))) {
                    PhoneParts first = parts;
                    first.groups = {Group{w, i, i >= 5}};
                    // Depth 4 allows up to five further groups, six with this one.
                    free_groups(w + i + 1, first, 4);
                }
            if (sv_char_at(text_, w) != U'(')
                continue;
            for (std::size_t x = 1; x <= 3; ++x)
                if (group_ok(text_, w + 1, x) && sv_char_at(text_, w + 1 + x) == U')' &&
                    blank_dash_or_point(sv_char_at(text_, w + 2 + x))) {
                    PhoneParts first = parts;
                    first.groups = {Group{w + 1, x, false}};
                    free_groups(w + x + 3, first, 4);
                }
        }
    }

    // Adds a group of each possible length and reports it before going deeper, so "123" gives ends
    // after one, two and three digits. One blank, dash or full stop leads to the next group, and
    // depth bounds the recursion.
    void free_groups(std::size_t s, const PhoneParts& parts, unsigned depth)
    {
        for (std::size_t b = 1; b <= 8; ++b) {
            if (!group_ok(text_, s, b))
                continue;
            PhoneParts more = parts;
            more.groups.push_back({s, b, b >= 5});
            report(s + b, more, true);
            if (depth > 0 && blank_dash_or_point(sv_char_at(text_, s + b)))
                free_groups(s + b + 1, more, depth - 1);
        }
    }

    // "192.168.1.10": four groups of one to three digits.
    void ip(std::size_t s, const PhoneParts& parts)
    {
        for (std::size_t n = 1; n <= 3; ++n) {
            if (!group_ok(text_, s, n))
                continue;
            PhoneParts more = parts;
            more.separator = ip_separator;
            more.groups.push_back({s, n, false});
            if (more.groups.size() == 4)
                report(s + n, more, false);
            else if (sv_char_at(text_, s + n) == U'.')
                ip(s + n + 1, more);
        }
    }

    // "123-45-6789".
    void ssn(std::size_t s, const PhoneParts& parts)
    {
        // The length test comes first because text_[s + 3] and text_[s + 6] are read unchecked.
        // The last four digits are said singly and need only be digits: "6700" passes here, though
        // group_ok refuses it.
        if (s + 11 > text_.size() || !group_ok(text_, s, 3) || text_[s + 3] != U'-' || !group_ok(text_, s + 4, 2) ||
            text_[s + 6] != U'-' || !digits_from(text_, s + 7, 4))
            return;
        PhoneParts number = parts;
        number.groups = {Group{s, 3, false}, Group{s + 4, 2, false}, Group{s + 7, 4, true}};
        number.separator = area_separator;
        number.social_security = true;
        report(s + 11, number, false);
    }

    SvText text_;
    ReadingSink& sink_;
};

} // namespace

void sv_tag_telephone(SvText text, std::size_t pos, ReadingSink& sink)
{
    if (pos >= text.size())
        return;
    PhoneScan(text, sink).run(pos);
}

} // namespace tavro::normaliser::sv
