// Addresses that end with a known place name, and a PIN code after it: the
// words before the place as written, their numbers in words, the place's
// name and the PIN digit by digit.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::mr {
namespace {

// The base weight; the scores of short numbers before the place are added to it.
constexpr std::int64_t place_address_weight = 2100000;
// Counted in code points, since a digit may take several bytes.
constexpr std::size_t pin_digits = 6;
// One more word is allowed when the first one is a number.
constexpr std::size_t most_words = 5;

// The word starts of a text: its start and every position after a space.
std::vector<std::size_t> word_starts(std::string_view text)
{
    // Looking for the space byte by byte is sound in UTF-8, where an ASCII byte is never part of a
    // longer character. A space at the very end starts no word.
    std::vector<std::size_t> starts{0};
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == ' ' && at + 1 < text.size())
            starts.push_back(at + 1);
    return starts;
}

// The rows of the places that start at a word start of the text, in table order.
std::vector<const TsvRow*> places_at_word_starts(std::string_view text)
{
    std::vector<const TsvRow*> found;
    for (const std::size_t start : word_starts(text)) {
        const std::string_view rest = text.substr(start);
        // The bucket narrows the table to names with the same first character, and the full name
        // is compared after that.
        for (const TsvRow* row : mr_place_index().bucket(first_code_point(rest)))
            if (rest.starts_with((*row)[0]))
                found.push_back(row);
    }
    // A place that stands at two word starts is found twice. The caller searches the text for all
    // occurrences of each row, so a duplicate left here would push the same readings again.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// A quick filter without a word boundary test: a name that ends a longer word passes too and is
// judged later, where the place is searched.
bool ends_with_place(std::string_view text)
{
    if (text.empty())
        return false;
    const auto bucket = mr_place_by_last().bucket(last_code_point(text));
    return std::any_of(bucket.begin(), bucket.end(), [&](const TsvRow* row) { return text.ends_with((*row)[0]); });
}

// The text is a view into the span without its trailing comma; the flag puts the comma back when
// the word is spoken.
struct AddressWord {
    std::string_view text;
    bool comma = false;
    bool digits = false;
};

// The words before a place, each checked; none when one is refused.
std::optional<std::vector<AddressWord>> words_before(std::string_view prefix, std::int64_t& cost)
{
    std::vector<AddressWord> words;
    std::size_t start = 0;
    while (start < prefix.size()) {
        const std::size_t space = prefix.find(' ', start);
        AddressWord word{prefix.substr(start, space == std::string_view::npos ? space : space - start)};
        start = space == std::string_view::npos ? prefix.size() : space + 1;
        // One comma is taken off. A second one stays in the word and gets it refused, and a comma
        // standing alone leaves an empty word, refused below as a doubled space is.
        if (word.text.ends_with(',')) {
            word.text.remove_suffix(1);
            word.comma = true;
        }
        if (word.text.empty() || word.text.find('"') != std::string_view::npos)
            return std::nullopt;
        const std::u32string chars = code_point_string(word.text);
        const auto digit_count = static_cast<std::size_t>(std::count_if(chars.begin(), chars.end(), mr_is_digit));
        // A word is all digits or has none: "12" passes, "12A" refuses the whole address.
        if (digit_count > 0 && digit_count < chars.size())
            return std::nullopt;
        word.digits = digit_count > 0;
        if (!word.digits && std::any_of(chars.begin(), chars.end(), mr_is_address_separator))
            return std::nullopt;
        // Numbers of up to three digits must read as cardinals and add their score to the cost, so
        // "07" is refused and a single "0" is not refused for its zero. Longer numbers add nothing
        // here.
        if (word.digits && chars.size() <= 3) {
            if (chars.size() > 1 && mr_is_zero_digit(chars[0]))
                return std::nullopt;
            const auto reading = mr_spell_cardinal(chars);
            if (!reading)
                return std::nullopt;
            cost += reading->score;
        }
        words.push_back(word);
    }
    // Five words, or six with a number in front, as in a house number followed by five words.
    const std::size_t most = !words.empty() && words.front().digits ? most_words + 1 : most_words;
    if (words.size() > most)
        return std::nullopt;
    return words;
}

} // namespace

bool mr_is_address_separator(char32_t c)
{
    // 0xA0 is the no-break space and 0x0964 the danda, the Devanagari full stop.
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U',' || c == U'.' || c == 0xA0 ||
           c == 0x0964;
}

bool mr_mentions_place(std::string_view text)
{
    // Each word start: the text's start and every position after a space.
    for (std::size_t start = 0; start < text.size();) {
        const std::string_view rest = text.substr(start);
        for (const TsvRow* row : mr_place_index().bucket(first_code_point(rest))) {
            const std::string& name = (*row)[0];
            if (!rest.starts_with(name))
                continue;
            // The row matched at a word start, but the name may run on into a longer word there.
            // All occurrences are therefore tried until one has a start or space before it and an
            // end, space or comma after it.
            for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
                const std::size_t after = at + name.size();
                if ((at == 0 || text[at - 1] == ' ') &&
                    (after == text.size() || text[after] == ' ' || text[after] == ','))
                    return true;
            }
        }
        const std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    return false;
}

void mr_tag_place_address(std::string_view text, std::uint32_t end, Candidates& out)
{
    // A read place ends the span, or a space and a PIN code do: a span that
    // ends otherwise is refused before any place is searched.
    std::string_view before_pin = text;
    // If the last word is not a PIN code, before_pin stays the whole text and both tests below ask
    // the same question.
    const std::size_t space = text.rfind(' ');
    if (space != std::string_view::npos && mr_all_digits(text.substr(space + 1)) &&
        code_point_string(text.substr(space + 1)).size() == pin_digits)
        before_pin = text.substr(0, space);
    if (!ends_with_place(text) && !ends_with_place(before_pin))
        return;
    for (const TsvRow* row : places_at_word_starts(text)) {
        const std::string& name = (*row)[0];
        // Each occurrence that fits gives its own reading, with its own words before it.
        for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
            if (at > 0 && text[at - 1] != ' ')
                continue;
            const std::string_view after = text.substr(at + name.size());
            std::optional<std::string_view> pin;
            if (!after.empty()) {
                const std::string_view digits = after.substr(1);
                // The space is tested first: if another character follows the name, digits may
                // begin in the middle of it and is not looked at.
                if (after.front() != ' ' || !mr_all_digits(digits) || code_point_string(digits).size() != pin_digits)
                    continue;
                pin = digits;
            }
            // Starts again at zero for each occurrence, since words_before adds to it even when it
            // refuses a later word.
            std::int64_t cost = 0;
            // The prefix is empty or ends with a space, so the last word before the place is
            // always a whole one.
            const auto words = words_before(text.substr(0, at), cost);
            if (!words)
                continue;
            mr_push(out, end, place_address_weight + cost, kind::measure, [&] {
                std::string spoken;
                for (const AddressWord& word : *words) {
                    // Numbers are put into words and other words are copied as they stand.
                    spoken += word.digits ? mr_spell_number_or_digits(word.text).value_or(std::string()) : std::string(word.text);
                    if (word.comma)
                        spoken += ',';
                    spoken += ' ';
                }
                // The second column is spoken, while the first is the name searched for in the
                // text.
                spoken += (*row)[1];
                if (pin)
                    spoken += ' ' + mr_spell_digits(*pin).value_or(std::string());
                return "measure { units: \"address\" cardinal { " + field_text("integer", spoken) +
                       " } preserve_order: true }";
            });
        }
    }
}

} // namespace tavro::normaliser::mr
