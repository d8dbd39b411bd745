// Plain numeric forms of one span: cardinals in either script with comma
// groups and a sign, ranges, decimals with a scale word, ordinals, fractions
// and the quarter forms ("સવા", "સાડા", "પોણા", "દોઢ", "અઢી").

#include "lang/common/code_points.h"
#include "lang/gu/gujarati.h"
#include "text/split.h"

namespace tavro::normaliser::gu {
namespace {

// Reads one span as the plain numeric forms that fit it and pushes weighted candidates into a
// GuSink. gu_numeric_candidates checks the characters, splits off a sign and builds a
// NumericWriter that adds this sign to the output. A body of digits alone is finished there;
// otherwise the body goes through the comma-group, range, decimal, ordinal, fraction and quarter
// readers, which do not exclude each other, so the weights decide between their results.
// gu_ordinal_candidates runs the ordinal reader alone.
constexpr std::int64_t cardinal_base = 1100000;

// Each character maps to an ASCII fraction, so read_fractions can cut it at the slash and treat it
// like a typed one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> vulgar_fractions{{
    {"½", "1/2"}, {"¼", "1/4"}, {"¾", "3/4"}, {"⅓", "1/3"}, {"⅔", "2/3"}, {"⅕", "1/5"},
    {"⅖", "2/5"}, {"⅗", "3/5"}, {"⅘", "4/5"}, {"⅙", "1/6"}, {"⅚", "5/6"}, {"⅐", "1/7"},
    {"⅛", "1/8"}, {"⅜", "3/8"}, {"⅝", "5/8"}, {"⅞", "7/8"}, {"⅑", "1/9"}, {"⅒", "1/10"},
}};

struct QuarterRow {
    std::string_view suffix;
    std::string_view word;
    std::int64_t base;
};
// Each form is listed with ASCII digits, with Gujarati digits and as one character. No suffix ends
// in another, so a body matches at most one row.
constexpr std::array<QuarterRow, 9> quarter_words{{
    {"1/4", "સવા", 950000},
    {"૧/૪", "સવા", 950000},
    {"¼", "સવા", 950000},
    {"1/2", "સાડા", 950000},
    {"૧/૨", "સાડા", 950000},
    {"½", "સાડા", 950000},
    {"3/4", "પોણા", 850000},
    {"૩/૪", "પોણા", 850000},
    {"¾", "પોણા", 850000},
}};

// A first filter by character, not by form. The letters d, h, n, r, s and t are let in for endings
// such as "25th" and "42nd", and the Gujarati block admits the letters of scale words and ordinal
// endings as well as digits.
bool accepted_char(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= 0x0A81 && c <= 0x0AFF) || (c >= 0x2150 && c <= 0x215E) || c == 0x2212 ||
           c == 0x2013 || std::u32string_view(U" ,-./dhnrst~±¼½¾").find(c) != std::u32string_view::npos;
}

// The sign prefix of a numeric span: "-" and "−" without a space after.
struct NumericSign {
    std::string_view body;
    std::string_view value; // empty: no sign
};

// The sizes cut off are UTF-8 lengths: 1 for "-" and "~", 2 for "±", 3 for "−". The body of "- 5"
// keeps its space and fails the digit checks, while "~ 5" loses one space and is read as 5.
NumericSign numeric_sign(std::string_view span)
{
    if (span.starts_with("-"))
        return {span.substr(1), "true"};
    if (span.starts_with("\u2212"))
        return {span.substr(3), "true"};
    const auto spaced = [&](std::size_t size, std::string_view value) {
        std::string_view body = span.substr(size);
        if (body.starts_with(" "))
            body.remove_prefix(1);
        return NumericSign{body, value};
    };
    if (span.starts_with("~"))
        return spaced(1, "આશરે");
    if (span.starts_with("±"))
        return spaced(2, "વત્તા કે ઓછા");
    return {span, {}};
}

std::string without_trailing_space(std::string_view text)
{
    if (text.ends_with(" "))
        text.remove_suffix(1);
    return std::string(text);
}

std::string_view drop_one(std::string_view text, std::string_view what, bool at_end)
{
    if (at_end ? text.ends_with(what) : text.starts_with(what))
        return at_end ? text.substr(0, text.size() - what.size()) : text.substr(what.size());
    return text;
}

// Joins the kind, sign and fields of a candidate and sends it to the sink. It stores a reference
// and a view, so the sink and the sign text must outlive it.
class NumericWriter {
public:
    NumericWriter(GuSink& out, std::string_view sign) : out_(out), sign_(sign) {}

    // The fields are built before the call, so callers test text() and pass an empty string when
    // no text is wanted.
    void push(std::int64_t weight, std::int32_t order, std::string_view kind, const std::string& fields)
    {
        out_.push(weight, order, [&] {
            std::string text(kind);
            text += " { ";
            if (!sign_.empty() && kind != "ordinal") {
                text += field_text("negative", sign_);
                text += ' ';
            }
            text += fields;
            text += " }";
            return text;
        });
    }
    void cardinal(const GuReading& r, std::int64_t weight)
    {
        push(weight, class_cardinal, "cardinal", text() ? field_text("integer", r.words) : std::string());
    }
    bool text() const { return out_.text(); }

private:
    GuSink& out_;
    std::string_view sign_;
};

// A pair with an empty key is left out. Callers use this to drop an optional field within one
// expression, as read_decimals does with the quantity.
std::string fields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs)
{
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (key.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += field_text(key, value);
    }
    return out;
}

} // namespace

// Accepts one to five ASCII digits with the matching English ending: "21st" and "103rd" pass,
// "21th" does not. The tens digit is checked because numbers such as "11th" and "112th" take "th"
// whatever their last digit.
bool gu_english_ordinal_shape(std::string_view span)
{
    std::size_t digits = 0;
    while (digits < span.size() && span[digits] >= '0' && span[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 5 || span.size() != digits + 2)
        return false;
    const std::string_view ending = span.substr(digits);
    const char last = span[digits - 1];
    const bool teen = digits >= 2 && span[digits - 2] == '1';
    if (teen || last < '1' || last > '3')
        return ending == "th";
    return ending == (last == '1' ? "st" : last == '2' ? "nd" : "rd");
}

namespace {

void read_ordinals(std::string_view span, NumericWriter& write)
{
    const bool words = write.text();
    // A table entry for the whole span rules out the English shape, so "21st" is not pushed a
    // second time. The suffix loop further down runs in either case.
    if (auto word = gu_ordinal_words().find(span))
        write.push(1000000, class_ordinal, "ordinal", words ? field_text("integer", *word) : std::string());
    // "25th", "42nd", "101st": the number's words and "મો", as the table's
    // "21st" is "એકવીસમો".
    else if (gu_english_ordinal_shape(span))
        for (const GuReading& r : gu_cardinal_readings(span.substr(0, span.size() - 2), words))
            write.push(1000000 + r.weight, class_ordinal, "ordinal",
                       words ? field_text("integer", r.words + "મો") : std::string());
    for (const auto& [ending, word] : gu_ordinal_suffixes().rows()) {
        if (span.size() <= ending.size() || !span.ends_with(ending))
            continue;
        const std::string_view number_text = span.substr(0, span.size() - ending.size());
        std::vector<std::string_view> groups = split_all(number_text, ',');
        std::vector<std::size_t> sizes;
        // Sizes are in code points, as a Gujarati digit takes three bytes.
        for (std::string_view g : groups)
            sizes.push_back(code_point_count(g));
        // Takes Indian grouping alone: "25,000" (2, 3) or "1,25,000" (1, 2, 3). "125,000" has a
        // head of three digits and is refused.
        const bool grouped = (sizes.size() == 3 && sizes[0] >= 1 && sizes[0] <= 2 && sizes[1] == 2 && sizes[2] == 3) ||
                             (sizes.size() == 2 && sizes[0] >= 1 && sizes[0] <= 2 && sizes[1] == 3);
        std::string number;
        if (grouped)
            for (std::string_view g : groups)
                number += g;
        else
            number = number_text;
        const std::size_t length = code_point_count(number);
        const bool has_comma = number_text.find(',') != std::string_view::npos;
        // Without commas, two to five digits are accepted, so a one-digit number gets no reading
        // from this loop. With commas in the wrong places number still holds them, and both halves
        // of the test are false.
        if (!((!has_comma && length >= 2 && length <= 5) || (grouped && length >= 2 && length <= 7)))
            continue;
        // The ending is joined without a space because it forms one word with the number.
        for (const GuReading& r : gu_cardinal_readings(number, words))
            write.push(r.weight + cardinal_base, class_ordinal, "ordinal",
                       words ? field_text("integer", r.words + std::string(word)) : std::string());
    }
}

// Collects the ways to cut the body into a number and a scale word, then reads each. "2.5 લાખ"
// gives two entries: the whole body, dropped because "5 લાખ" is not all digits, and "2.5" with its
// scale word, pushed at 1100000.
void read_decimals(std::string_view body, NumericWriter& write)
{
    const bool words = write.text();
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    if (body.find('.') != std::string_view::npos)
        entries.emplace_back(body, std::string_view());
    for (const auto& [key, word] : gu_scale_words().rows())
        if (body.ends_with(key))
            entries.emplace_back(drop_one(body.substr(0, body.size() - key.size()), " ", true), word);
    for (const auto& [number, quantity] : entries) {
        const std::size_t dot = number.find('.');
        std::optional<std::string> fraction;
        std::string_view integer = number;
        // With a scale word the dot is optional, so "5 લાખ" also becomes a decimal, without a
        // fractional part.
        if (dot != std::string_view::npos) {
            if (dot + 1 == number.size())
                continue;
            fraction = gu_spell_digits(number.substr(dot + 1), words);
            if (!fraction)
                continue;
            integer = number.substr(0, dot);
        } else if (quantity.empty()) {
            continue;
        }
        // The integer part takes no commas and cannot be empty, so "1,000.5" and ".5" push nothing
        // here.
        for (const GuReading& r : gu_cardinal_readings(integer, words))
            write.push(r.weight + cardinal_base, class_decimal, "decimal",
                       words ? fields({{"integer_part", r.words},
                                       {fraction ? "fractional_part" : "", fraction ? *fraction : ""},
                                       {quantity.empty() ? "" : "quantity", quantity}})
                             : std::string());
    }
}

// Brings typed and one-character fractions to the same pair of texts, before and after the slash,
// so that one loop reads both. "2½" and "2 1/2" each become "2 1" and "2". The pairs own their
// strings because the first kind is put together here.
void read_fractions(std::string_view body, NumericWriter& write)
{
    const bool words = write.text();
    std::vector<std::pair<std::string, std::string>> pairs;
    if (const std::size_t slash = body.find('/'); slash != std::string_view::npos) {
        const std::string_view left = body.substr(0, slash);
        const std::string_view right = body.substr(slash + 1);
        const bool left_space = left.ends_with(" ");
        const bool right_space = right.starts_with(" ");
        // Spaces must stand on both sides of the slash or on neither; "1 /2" makes no pair.
        // Dropping the one before the slash matters, since a space left in that part marks an
        // integer.
        if (!left_space && !right_space)
            pairs.emplace_back(left, right);
        else if (left_space && right_space)
            pairs.emplace_back(left.substr(0, left.size() - 1), right.substr(1));
    }
    for (const auto& [character, written] : vulgar_fractions) {
        if (!body.ends_with(character))
            continue;
        const std::string before = without_trailing_space(body.substr(0, body.size() - character.size()));
        const std::size_t slash = written.find('/');
        std::string left = before;
        if (!left.empty())
            left += ' ';
        left += written.substr(0, slash);
        pairs.emplace_back(left, written.substr(slash + 1));
        break;
    }
    for (const auto& [left, right] : pairs) {
        const std::size_t space = left.find(' ');
        // One empty reading of weight 0 lets the loops below run once when there is no integer. An
        // empty list would suppress the fraction.
        GuReadings integers{{std::string(), 0}};
        std::string_view numerator = left;
        const bool has_integer = space != std::string::npos;
        if (has_integer) {
            integers = gu_number_readings(std::string_view(left).substr(0, space), words);
            numerator = std::string_view(left).substr(space + 1);
        }
        const GuReadings numerators = gu_number_readings(numerator, words);
        const GuReadings denominators = gu_number_readings(right, words);
        // "2 1/2" weighs 1050000. "3/10" weighs 950000, because its two-digit denominator is a
        // step cheaper.
        for (const GuReading& i : integers)
            for (const GuReading& n : numerators)
                for (const GuReading& d : denominators)
                    write.push(i.weight + n.weight + d.weight + 1050000, class_fraction, "fraction",
                               words ? fields({{has_integer ? "integer_part" : "", i.words},
                                               {"numerator", n.words},
                                               {"denominator", d.words}})
                                     : std::string());
    }
}

// Reads a whole number followed by a quarter, a half or three quarters as one spoken phrase. A
// fraction with no number before it is skipped here.
void read_quarters(std::string_view body, NumericWriter& write)
{
    const bool words = write.text();
    for (const QuarterRow& row : quarter_words) {
        if (!body.ends_with(row.suffix))
            continue;
        std::string_view before = body.substr(0, body.size() - row.suffix.size());
        const bool spaced = before.ends_with(" ");
        before = drop_one(before, " ", true);
        if (before.empty())
            continue;
        // A suffix with a slash needs a space before it, or "21/4" would be taken as 2 and 1/4.
        // The one-character forms are clear without it, as in "2¼".
        if (row.suffix.find('/') != std::string_view::npos && !spaced)
            continue;
        const auto push = [&](std::int64_t weight, const std::string& phrase) {
            write.push(weight, class_fraction, "fraction",
                       words ? field_text("morphosyntactic_features", phrase) : std::string());
        };
        // પોણા counts back from the next number, so "2 3/4" is worded with the number after 2. A
        // whole number that the table lacks gets no phrase, and the general wording below must not
        // run for this row.
        if (row.word == "પોણા") {
            if (const auto phrase = gu_three_quarters_short_of(before))
                push(850000, *phrase);
            continue;
        }
        for (const GuReading& r : gu_number_readings(before, words))
            push(r.weight + row.base, std::string(row.word) + " " + r.words);
        // 1 and 2 have words of their own. "1 1/2" is pushed as "સાડા એક" at 950000 and as "દોઢ"
        // at 850000, so the special word is preferred.
        if (row.word == "સાડા")
            if (const auto word = gu_and_a_half_word(before))
                push(850000, std::string(*word));
    }
}

} // namespace

// The number is looked up as text, not parsed; nullopt means the table has no entry for it.
std::optional<std::string> gu_three_quarters_short_of(std::string_view whole)
{
    if (const auto next = gu_next_number_words().find(whole))
        return "પોણા " + std::string(*next);
    return std::nullopt;
}

// The view points at a string literal, so it stays valid after the call.
std::optional<std::string_view> gu_and_a_half_word(std::string_view whole)
{
    if (whole == "1" || whole == "૧")
        return "દોઢ";
    if (whole == "2" || whole == "૨")
        return "અઢી";
    return std::nullopt;
}

// Narrower than accepted_char: the letters of scale words and ordinal endings do not pass.
bool gu_is_numeric_char(char32_t c)
{
    return gu_is_digit(c) || (c >= 0x2150 && c <= 0x215E) || c == 0x2013 || c == 0x2212 ||
           std::u32string_view(U" ,-./~±¼½¾").find(c) != std::u32string_view::npos;
}

void gu_ordinal_candidates(std::string_view span, GuSink& out)
{
    for (char32_t c : code_point_string(span))
        if (!accepted_char(c))
            return;
    // A signed span has no ordinal reading, so the writer below can take an empty sign.
    if (!numeric_sign(span).value.empty())
        return;
    NumericWriter write(out, {});
    read_ordinals(span, write);
}

void gu_numeric_candidates(std::string_view span, GuSink& out)
{
    const std::u32string chars = code_point_string(span);
    for (char32_t c : chars)
        if (!accepted_char(c))
            return;
    const NumericSign sign = numeric_sign(span);
    NumericWriter write(out, sign.value);
    const bool words = out.text();
    const std::u32string body = code_point_string(sign.body);
    // An empty body gives false here, so body[0] below exists whenever this branch runs.
    if (gu_all_digits(body)) {
        GuReadings readings;
        gu_spell_cardinal(body, words, readings);
        for (const GuReading& r : readings)
            write.cardinal(r, r.weight + cardinal_base);
        // 1600000 is cardinal_base plus the 500000 that gu_number_readings gives a leading zero,
        // so both paths weigh it alike.
        if (*gu_digit(body[0]) == 0)
            write.cardinal({*gu_spell_digits(sign.body, words), 0}, 1600000);
        return;
    }
    // Bodies of plain digits have returned by now, so what this still reads is comma-grouped
    // numbers. "1,00,000" weighs 1100000 - 500000 = 600000.
    for (const GuReading& r : gu_number_readings(sign.body, words))
        write.cardinal(r, r.weight + cardinal_base);
    if (sign.value.empty()) {
        // A range needs the en dash, whose three UTF-8 bytes are skipped below, and an unsigned
        // span. "10–20" weighs 1100000 - 200000 = 900000 and is pushed as a cardinal.
        if (const std::size_t dash = span.find("\u2013"); dash != std::string_view::npos) {
            const std::string_view left = drop_one(span.substr(0, dash), " ", true);
            const std::string_view right = drop_one(span.substr(dash + 3), " ", false);
            const GuReadings rights = gu_cardinal_readings(right, words);
            for (const GuReading& l : gu_cardinal_readings(left, words))
                for (const GuReading& r : rights)
                    write.cardinal({words ? l.words + " થી " + r.words : std::string(), 0},
                                   l.weight + r.weight + cardinal_base);
        }
    }
    read_decimals(sign.body, write);
    if (sign.value.empty())
        read_ordinals(span, write);
    // A table phrase for the whole body gets 750000, below the bases of the fraction reader
    // (1050000) and the quarter reader (950000 and 850000) that follow.
    if (auto word = gu_fraction_words().find(sign.body))
        write.push(750000, class_fraction, "fraction",
                   words ? field_text("morphosyntactic_features", *word) : std::string());
    read_fractions(sign.body, write);
    read_quarters(sign.body, write);
}

} // namespace tavro::normaliser::gu
