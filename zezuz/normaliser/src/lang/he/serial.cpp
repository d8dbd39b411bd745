// Serial codes of Latin letters and numbers: dotted versions, product names
// with a version, a letter raised to a power, letter and number halves, and
// three-part codes joined by dashes.

#include "lang/he/cardinal.h"
#include "lang/common/one_space.h"
#include "lang/he/readers.h"
#include "lang/he/tables.h"
#include "text/split.h"
#include "text/utf8.h"

#include <optional>

namespace tavro::normaliser::he {
namespace {

// The halves reading has the highest weight here, so a three-part code at 1,860,000 or a power at
// 1,850,000 is preferred to it.
constexpr std::int64_t dotted_weight = 2'790'000;
constexpr std::int64_t product_weight = 2'740'000;
constexpr std::int64_t power_weight = 1'850'000;
constexpr std::int64_t halves_weight = 3'460'000;
constexpr std::int64_t three_part_weight = 1'860'000;
constexpr std::string_view power_bases = "ABNXYZabnxyz";

// Needs at least three parts, so "1.2" gives nothing and "1.2.3" is read number by number with the
// word for point between. One part that is not a number rejects the whole text.
std::optional<std::string> dotted(std::string_view text)
{
    const auto parts = split_all(text, '.');
    if (parts.size() < 3)
        return std::nullopt;
    std::string out;
    for (const std::string_view part : parts) {
        const auto words = he_cardinal_words(part, false);
        if (!words)
            return std::nullopt;
        out += (out.empty() ? "" : " נקודה ") + *words;
    }
    return out;
}

} // namespace

// Upper and lower case share a name: "c" and "C" both give index 2. The name table therefore has
// to hold the 26 letters in alphabetical order. Bytes outside A-Z and a-z, such as those of Hebrew
// letters, end the reading with none.
std::optional<std::string> he_serial_letters(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (const char c : text) {
        const bool lower = c >= 'a' && c <= 'z';
        if (!lower && !(c >= 'A' && c <= 'Z'))
            return std::nullopt;
        out += (out.empty() ? "" : " ") + he_letter_names()[static_cast<unsigned>((lower ? c - 'a' : c - 'A'))];
    }
    return out;
}

void he_serial_readings(std::string_view t, HeReadings& out)
{
    if (const auto words = dotted(t))
        out.push_back({*words, dotted_weight});
    // The rest after the product name goes through dotted, so a version of fewer than three parts
    // gets no product reading.
    for (const TsvRow& product : he_serial_product_rows())
        if (t.starts_with(product[0]))
            if (const auto words = dotted(drop_one_leading_space(t.substr(product[0].size()))))
                out.push_back({product[1] + " " + *words, product_weight});
    // The size is in bytes, so base and exponent are one byte each. power_bases holds only Latin
    // letters, which is why the result of he_serial_letters can be dereferenced unchecked; keep it
    // so when adding a base.
    if (t.size() == 3 && t[1] == '^' && power_bases.find(t[0]) != std::string_view::npos)
        for (const TsvRow& power : he_serial_power_rows())
            if (power[0] == t.substr(2))
                out.push_back({*he_serial_letters(t.substr(0, 1)) + " " + power[1], power_weight});
    // Tries each character border as the cut between letters and number, in both orders. "A12"
    // matches only at 1, as "A" and "12"; at 2 the left side "A1" is neither all letters nor a
    // number.
    for (std::size_t i = 1; i < t.size(); ++i) {
        // A cut at a continuation byte would split a UTF-8 character in two.
        if (is_continuation_byte(t[i]))
            continue;
        const std::string_view left = drop_one_trailing_space(t.substr(0, i));
        const std::string_view right = drop_one_leading_space(t.substr(i));
        const auto left_number = he_cardinal_words(left, false);
        const auto right_letters = he_serial_letters(right);
        if (left_number && right_letters)
            out.push_back({*left_number + " " + *right_letters, halves_weight});
        const auto left_letters = he_serial_letters(left);
        const auto right_number = he_cardinal_words(right, false);
        if (left_letters && right_number)
            out.push_back({*left_letters + " " + *right_number, halves_weight});
    }
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Collects the pieces between dashes as views into t. A dash at the start leaves an empty
    // first piece, which he_serial_letters refuses.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (const std::size_t dash = he_dash_length(t, i); dash > 0) {
            parts.push_back(t.substr(from, i - from));
            from = i + dash;
            // Together with the loop's own step this passes the whole dash, which can be longer
            // than one byte.
            i += dash - 1;
        }
    parts.push_back(t.substr(from));
    // Exactly two dashes are needed: "A-12-B" gives letters, number, letters, and a longer code
    // gets no reading here.
    if (parts.size() == 3) {
        const auto first = he_serial_letters(parts[0]);
        const auto number = he_cardinal_words(parts[1], false);
        const auto last = he_serial_letters(parts[2]);
        if (first && number && last)
            out.push_back({*first + " " + *number + " " + *last, three_part_weight});
    }
}

} // namespace tavro::normaliser::he
