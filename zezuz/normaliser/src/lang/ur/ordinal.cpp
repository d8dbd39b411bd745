/*
 * Recognises ordinals written with digits and offers each reading with a weight. Readings come
 * from two sources: the rows of an embedded table, matched as literal text, and a cardinal number
 * of up to five digits with one of the two endings joined to it. The tagger matches forms that
 * start at a position and may end before the span does, while the second entry point needs the
 * whole input to be one ordinal and gives its words to a callback. Both share one table index,
 * built on first use and grouped by first digit.
 */
#include "lang/ur/ordinal.h"

#include "built_once.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/table_options.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ur {
namespace {

// Lower weights win, so a table row beats the regular form by 100,000 before the number's own
// weight is added.
constexpr std::int64_t table_weight = 1'000'000;
constexpr std::int64_t regular_weight = 1'100'000;
constexpr std::size_t most_ordinal_digits = 5;

struct OrdinalWord {
    std::u32string written;
    std::string spoken;
};

// The table's rows by their first digit, each list in table order.
using OrdinalWords = std::array<std::vector<OrdinalWord>, 10>;

OrdinalWords build_ordinal_words()
{
    OrdinalWords words;
    // Rows are taken by non-const reference because the spoken form is moved out of them below.
    for (TsvRow& row : read_tsv_rows(tables::ordinal_words_tsv(), ur_pair_options())) {
        // The first byte picks the list, so anything but a digit would index outside the ten
        // lists. The empty test has to come first.
        if (row[0].empty() || row[0][0] < '0' || row[0][0] > '9')
            continue;
        std::u32string written;
        for (std::size_t i = 0; i < row[0].size();) {
            // The input is compared as code points, so the UTF-8 key is decoded here, once, and
            // not at each match.
            std::size_t length = 0;
            written.push_back(decode_at(row[0], i, length));
            i += length;
        }
        words[static_cast<std::size_t>(row[0][0] - '0')].push_back({std::move(written), std::move(row[1])});
    }
    return words;
}

const OrdinalWords& ordinal_words()
{
    return built_once<OrdinalWords, build_ordinal_words>();
}

std::string ordinal_token(std::string_view words)
{
    return "ordinal { integer: \"" + std::string(words) + "\" }";
}

} // namespace

// A table row and both regular endings are tried independently, so one position can yield several
// readings with different ends.
void ur_ordinal_tagger(std::span<const char32_t> chars, std::size_t end, std::size_t pos, ReadingSink& sink)
{
    end = std::min(end, chars.size());
    if (pos >= end || !is_ascii_digit(chars[pos]))
        return;
    const std::span<const char32_t> span = chars.subspan(pos, end - pos);
    // This is a prefix match: a row may end before the span does, and the reported end is then the
    // row's own end.
    for (const OrdinalWord& row : ordinal_words()[chars[pos] - U'0'])
        if (row.written.size() <= span.size() && std::equal(row.written.begin(), row.written.end(), span.begin()))
            sink.emit(pos + row.written.size(), table_weight, rank_of(UrKind::ordinal),
                      [&] { return ordinal_token(row.spoken); });
    // The whole run of digits counts. A run of six gives no regular reading, and it is not cut
    // down to its first five.
    const auto digits = static_cast<std::size_t>(std::find_if_not(span.begin(), span.end(), is_ascii_digit) - span.begin());
    if (digits > most_ordinal_digits)
        return;
    for (const std::u32string_view suffix : ur_ordinal_suffixes) {
        if (digits + suffix.size() > span.size() ||
            !std::equal(suffix.begin(), suffix.end(), span.begin() + static_cast<std::ptrdiff_t>(digits)))
            continue;
        const auto reading = ur_cardinal_readings(span.first(digits));
        if (!reading)
            continue;
        // For "21واں" at pos 0 the end is 0 + 2 + 3 = 5, and the weight is 1,100,000 plus the
        // reading weight of 21.
        sink.emit(pos + digits + suffix.size(), regular_weight + reading->weight, rank_of(UrKind::ordinal), [&] {
            // The ending is joined to the last number word without a space.
            std::string words = reading->words;
            for (const char32_t c : suffix)
                append_utf8(words, c);
            return ordinal_token(words);
        });
    }
}

} // namespace tavro::normaliser::ur

namespace tavro::normaliser::ur {

// The weights passed on carry no base weight, so the caller adds its own. While words are not
// wanted, visit still runs with an empty string, because the weight counts on both passes.
void ur_ordinal_readings(std::span<const char32_t> chars,
                         const std::function<void(const std::string&, std::int64_t)>& visit)
{
    if (chars.empty())
        return;
    const bool words = ur_state().render;
    if (is_ascii_digit(chars[0]))
        for (const OrdinalWord& row : ordinal_words()[chars[0] - U'0'])
            if (std::equal(row.written.begin(), row.written.end(), chars.begin(), chars.end()))
                visit(words ? row.spoken : std::string(), -100'000);
    // Both endings are three characters long. The fixed 3 here and below must change if an ending
    // of another length is added.
    if (chars.size() < 3)
        return;
    const std::span<const char32_t> digits = chars.first(chars.size() - 3);
    if (digits.size() > most_ordinal_digits)
        return;
    for (const std::u32string_view suffix : ur_ordinal_suffixes) {
        if (!std::equal(suffix.begin(), suffix.end(), chars.end() - 3))
            continue;
        if (const auto reading = ur_cardinal_readings(digits)) {
            std::string spoken = reading->words;
            // With rendering off the ending is left out too, or the callback would get a bare
            // ending in place of an empty text.
            if (words)
                for (const char32_t c : suffix)
                    append_utf8(spoken, c);
            visit(spoken, reading->weight);
        }
    }
}

} // namespace tavro::normaliser::ur
