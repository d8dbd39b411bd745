// Telephone numbers after a prefix, a country code or an area code, with
// an extension, and three-digit short numbers after a prefix. Every way of
// grouping and reading the digits is a reading; a group read digit by
// digit costs more.

#include "lang/tr/classes.h"
#include "lang/common/one_space.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::tr {
namespace {

// One entry must cover the whole gap between two groups. For a gap of two spaces the " " entry
// also matches, but leaves a space in front of the next group, and that path ends because a group
// has to start with a digit.
constexpr std::array<std::string_view, 9> separators{" ", "-", "  ", " -", "- ", "--", "   ", " --", " - "};

// One way to say a group, with what it adds to the cost of the whole number.
struct GroupReading {
    std::string text; // empty while counting
    std::int64_t extra = 0;
};

// Reads one text by peeling off optional parts: country_code, then area_code, then extension, with
// groupings splitting what is left. Each stage first passes the text on with its own part absent,
// so all combinations are tried. The order in which readings are added is their numbering, by
// which TrTagger::render later picks one.
class TelephoneReader {
public:
    explicit TelephoneReader(Readings& out) : out_(out), text_(out.with_text()) {}

    void read(std::string_view t)
    {
        // A cheap test that spares the marker search in extension for most texts. A marker added
        // to the table must contain one of these beginnings, or it will not be looked for.
        has_marker_ = t.find(" ankn") != std::string_view::npos || t.find(" dahili") != std::string_view::npos ||
                      t.find(" ext") != std::string_view::npos;
        for (const WordRow& prefix : tr_telephone_prefix_rows()) {
            // The min keeps substr within range when the prefix is longer than the text;
            // starts_with then rejects that prefix.
            const std::string_view rest = t.substr(std::min(prefix.written.size(), t.size()));
            // No space is put between prefix and digits, so a gap has to come from the table's
            // spoken column. The digits are spelled singly: "112" is "bir bir iki".
            if (t.starts_with(prefix.written) && rest.size() == 3 && is_ascii_digits(rest))
                out_.add([&] { return prefix.spoken + *tr_spell_digits(rest); });
        }
        // Without a prefix a bare digit string is not accepted as a telephone number; it takes a
        // country code, an area code or an extension marker.
        country_code(t, false, "");
        for (const WordRow& prefix : tr_telephone_prefix_rows())
            if (t.starts_with(prefix.written))
                country_code(t.substr(prefix.written.size()), true, prefix.spoken);
    }

private:
    std::string join(const std::string& a, std::string_view b) const { return text_ ? a + std::string(b) : std::string(); }

    // Its cardinal words (with "sıfır" first after one leading zero), then
    // its digits one by one.
    std::size_t group_readings(std::string_view group, std::array<GroupReading, 2>& readings) const
    {
        // The group must not be empty. "212" gives "iki yüz on iki" and "iki bir iki", "05" gives
        // "sıfır beş" twice, the second at the higher cost, "00" has just its digits, and "0" just
        // its cardinal. The count is the same whether or not text is built, so reading numbers
        // agree in both modes.
        std::size_t n = 0;
        if (group[0] != '0' || group.size() == 1)
            readings[n++] = {text_ ? *tr_cardinal_words(group) : std::string(), 0};
        else if (group[1] != '0')
            readings[n++] = {text_ ? "sıfır " + *tr_cardinal_words(group.substr(1)) : std::string(), 0};
        if (group.size() >= 2)
            readings[n++] = {text_ ? *tr_spell_digits(group) : std::string(), tr_digit_by_digit_cost};
        return n;
    }

    // Splits x into two to six groups, where k is the number of groups already read. Readings of
    // the groups multiply: "555 12 34" has three groups with two readings each and emits eight,
    // from all cardinals at no extra cost to all digit by digit.
    template <class Emit>
    void groupings(std::string_view x, unsigned k, const std::string& so_far, std::int64_t cost, Emit&& emit) const
    {
        // Reached when a separator ended the text, so "12 34 " is accepted. Here k already counts
        // the last group, hence 2 to 6; below, the current group is not yet counted, hence 1 to 5.
        if (x.empty()) {
            if (k >= 2 && k <= 6)
                emit(so_far, cost);
            return;
        }
        if (k > 5)
            return;
        // A group has at most four digits and must take in the whole run of digits. In "555 12"
        // the tries "5" and "55" lead nowhere, because a digit follows and not a separator. A run
        // of five digits therefore gives nothing.
        for (std::size_t n = 1; n <= 4 && n <= x.size() && x[n - 1] >= '0' && x[n - 1] <= '9'; ++n) {
            std::array<GroupReading, 2> readings;
            const std::size_t count = group_readings(x.substr(0, n), readings);
            const std::string_view after = x.substr(n);
            for (std::size_t r = 0; r < count; ++r) {
                const std::string words = text_ ? (so_far.empty() ? readings[r].text : so_far + " " + readings[r].text)
                                                : std::string();
                if (after.empty()) {
                    if (k >= 1 && k <= 5)
                        emit(words, cost + readings[r].extra);
                    continue;
                }
                for (const std::string_view separator : separators)
                    if (after.starts_with(separator))
                        groupings(after.substr(separator.size()), k + 1, words, cost + readings[r].extra, emit);
            }
        }
    }

    void extension(std::string_view s, bool allow_plain, const std::string& lead, std::int64_t extra)
    {
        // Groups hold digits and their separators only.
        if (allow_plain && s.find_first_not_of("0123456789 -") == std::string_view::npos)
            groupings(s, 0, std::string(), extra, [&](const std::string& g, std::int64_t cost) {
                out_.add([&] { return lead + g; }, cost);
            });
        for (const WordRow& marker : tr_extension_marker_rows()) {
            if (!has_marker_)
                break;
            const std::size_t at = s.find(marker.written);
            if (at == std::string_view::npos)
                continue;
            // The number before a marker is read even when allow_plain is false, since the marker
            // itself shows what it is. The extension has one to four digits and no leading zero,
            // except for "0" alone.
            const std::string_view number = s.substr(0, at), digits = s.substr(at + marker.written.size());
            if (digits.empty() || digits.size() > 4 || !is_ascii_digits(digits) ||
                (digits.size() > 1 && digits[0] == '0'))
                continue;
            groupings(number, 0, std::string(), extra, [&](const std::string& g, std::int64_t cost) {
                out_.add([&] { return lead + g + " " + marker.spoken + " " + *tr_cardinal_words(digits); }, cost);
            });
        }
    }

    void area_code(std::string_view s, bool allow_plain, const std::string& lead)
    {
        extension(s, allow_plain, lead, 0);
        if (!s.starts_with("("))
            return;
        const std::size_t close = s.find(')');
        if (close == std::string_view::npos)
            return;
        const std::string_view area = s.substr(1, close - 1);
        if (area.empty() || area.size() > 4 || !is_ascii_digits(area))
            return;
        // "(212) 555 12 34" gives area "212" and rest "555 12 34". The rest must still hold at
        // least two groups of its own.
        const std::string_view rest = drop_one_leading_space(s.substr(close + 1));
        std::array<GroupReading, 2> readings;
        const std::size_t count = group_readings(area, readings);
        for (std::size_t r = 0; r < count; ++r)
            extension(rest, true, join(lead, readings[r].text + (text_ ? " " : "")), readings[r].extra);
    }

    void country_code(std::string_view s, bool allow_plain, const std::string& lead)
    {
        area_code(s, allow_plain, lead);
        if (!s.starts_with("+"))
            return;
        // Every possible code length is tried. "+90 212 555" is read with code 9 before "0 212
        // 555" and with code 90 before "212 555"; length 3 takes in the space and is dropped.
        for (std::size_t length = 1; length <= 3 && length + 1 <= s.size(); ++length) {
            const std::string_view code = s.substr(1, length);
            if (!is_ascii_digits(code) || (length > 1 && code[0] == '0'))
                continue;
            const std::string_view rest = drop_one_leading_space(s.substr(1 + length));
            area_code(rest, true, text_ ? lead + "artı " + *tr_cardinal_words(code) + " " : std::string());
        }
    }

    Readings& out_;
    // Copied from the Readings at construction. When false, strings stay empty and only the
    // readings and their costs matter.
    bool text_;
    bool has_marker_ = false; // the text holds the beginning of an extension marker
};

} // namespace

void tr_telephone_readings(std::string_view text, Readings& out)
{
    TelephoneReader(out).read(text);
}

} // namespace tavro::normaliser::tr
