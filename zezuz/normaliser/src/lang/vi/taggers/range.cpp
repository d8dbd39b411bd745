/*
 * Joins two number-like sides around a dash into one spoken word. For a position with a dash
 * somewhere ahead, propose reads the left side, keeps the readings that end just before a dash,
 * finds where the right side starts and pairs each left reading with each right one. Right sides
 * are read once per start and kept in a cache shared by all positions of a text, since many left
 * sides lead to the same dash.
 */
#include "lang/vi/taggers/range.h"

#include "lang/vi/graph_utils.h"
#include "lang/vi/taggers/base.h"
#include "lang/vi/verbalizers/verbalizers.h"
#include "text_scratch.h"

#include <unordered_map>

namespace tavro::normaliser::vi {
namespace {

// What the range tagger keeps for the text being tagged: where the next
// dash lies from each position, and the readings of every right side read
// so far, by its start. Both depend on the text alone.
struct RangeTextCache {
    // The text is recognised by address and length alone, so a buffer refilled in place counts as
    // the same text until clear runs.
    const char32_t* text = nullptr;
    std::size_t length = 0;
    // The text length stands for no dash: "5-10" gives 1, 1, 4, 4, 4.
    std::vector<std::uint32_t> next_dash; // for each position and one past the end
    std::unordered_map<std::size_t, std::vector<RangeSideReading>> right_sides;

    void clear()
    {
        text = nullptr;
        length = 0;
        next_dash.clear();
        right_sides.clear();
    }

    void open(std::span<const char32_t> chars)
    {
        // The size test keeps a cleared cache from passing as ready for an empty text, whose table
        // still needs one entry.
        if (text == chars.data() && length == chars.size() && next_dash.size() == chars.size() + 1)
            return;
        clear();
        text = chars.data();
        length = chars.size();
        next_dash.assign(chars.size() + 1, static_cast<std::uint32_t>(chars.size()));
        // Runs from the back so that each entry can take over its right neighbour's; the extra
        // last entry serves the final character.
        for (std::size_t i = chars.size(); i-- > 0;)
            next_dash[i] = vi_is_range_dash(chars[i]) ? static_cast<std::uint32_t>(i) : next_dash[i + 1];
    }
};

constexpr std::string_view joiner = " đến ";

} // namespace

RangeSide::RangeSide(std::span<const char32_t> chars, std::size_t start, bool ends_before_dash_only)
    : chars_(chars), start_(start), ends_before_dash_only_(ends_before_dash_only)
{
}

// A left side is useful only if a dash follows it, so testing the end first spares the spelling of
// readings that could never form a range.
bool RangeSide::wants(std::size_t end) const
{
    return !ends_before_dash_only_ || vi_range_dash_after(chars_, end).has_value();
}

// Spoken in the first field order the verbaliser accepts, as the sentence
// would speak it: the money readings with the currency first ("$5") are
// written in an order the money verbaliser takes only rearranged.
void RangeSide::keep(std::size_t end, std::string_view token_text, std::int64_t weight)
{
    std::optional<std::string> spoken = vi_parse_token_text_any_order(token_text);
    if (spoken)
        readings_.push_back({std::move(*spoken), end, weight});
}

void RangeSide::push_cardinal(std::size_t end, std::string_view digits, std::int64_t weight)
{
    if (!wants(end))
        return;
    // The digits arrive without their dots, so the written text is searched: "1.000" and "1000"
    // both come as "1000" but are read by different routines.
    bool dotted = false;
    for (std::size_t i = start_; i < end && !dotted; ++i)
        dotted = chars_[i] == '.';
    std::string words;
    const ViReading reading = dotted ? vi_read_grouped(digits, words) : vi_read_cardinal(digits, words);
    if (reading.valid)
        keep(end, "cardinal { integer: \"" + words + "\" }", weight);
}

void RangeSide::push_decimal(std::size_t end, std::string_view fields, std::int64_t weight)
{
    if (wants(end))
        keep(end, "decimal { " + std::string(fields) + " }", weight);
}

void RangeSide::push_time(std::size_t end, std::string_view fields)
{
    if (wants(end))
        keep(end, "time { " + std::string(fields) + " }", 0);
}

void RangeSide::push_date(std::size_t end, std::string_view fields, std::int64_t weight)
{
    if (wants(end))
        keep(end, "date { " + std::string(fields) + " }", weight);
}

void RangeSide::push_parsed(std::size_t end, std::string_view token_text, std::int64_t weight)
{
    if (wants(end))
        keep(end, token_text, weight);
}

void vi_range_begin_text() { text_scratch<RangeTextCache>(0); }

void ViRangeTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size())
        return;
    const auto cache = text_scratch<RangeTextCache>(pos);
    cache->open(chars);
    // With no dash ahead no range can start here, and the costly reading of the left side is
    // skipped.
    if (cache->next_dash[pos] >= chars.size())
        return;
    RangeSide left(chars, pos, true);
    vi_range_side_readings(left);
    for (const RangeSideReading& l : left.readings()) {
        const std::optional<std::size_t> start = vi_range_right_start(chars, l.end);
        if (!start)
            continue;
        const std::size_t j = *start;
        // In "15-20" the left sides from 0 and from 1 both lead to start 3. An empty list is kept
        // too, so a start without readings is not tried again.
        auto found = cache->right_sides.find(j);
        if (found == cache->right_sides.end()) {
            RangeSide right(chars, j, false);
            vi_range_side_readings(right);
            found = cache->right_sides.emplace(j, std::move(right.readings())).first;
        }
        for (const RangeSideReading& r : found->second) {
            std::string text;
            text.reserve(l.text.size() + r.text.size() + 16);
            text += "name: \"";
            text += l.text;
            text += joiner;
            text += r.text;
            text += '"';
            // Neither side carries the base weight, so it is added once for the whole range. In
            // "5-10" the right side can end after "1" or after "10", and each end makes its own
            // candidate.
            out.push_back({std::move(text), static_cast<std::uint32_t>(r.end), l.weight + vi_base_weight + r.weight, 0});
        }
    }
}

} // namespace tavro::normaliser::vi
