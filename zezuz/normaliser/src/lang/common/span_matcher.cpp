/*
 * Offers runs of punctuation and tags such as "<br>" as candidate spans, and writes the text of
 * the one that is chosen. The factories test code points with a predicate and keep the accepted
 * ones in a CharSet, which a SpanMatcher holds together with its weight. Proposing walks the text
 * from one position and records ends without text; rendering later cuts the characters between the
 * start and the recorded end. The last function works on the other side of tagging, turning a name
 * field back into words.
 */
#include "lang/common/span_matcher.h"

#include "built_once.h"
#include "shared_tables.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"

#include <zezuz_utf8/utf8.h>

#include <algorithm>

namespace tavro::normaliser {
namespace {

// All ASCII punctuation except $, [, \ and ].
constexpr std::u32string_view ascii_list = U"!\"#%&'()*+,-./:;<=>?@^_`{|}~";

// The symbols that have a spoken name are read by taggers, not passed through.
std::vector<char32_t> named_symbols()
{
    // Only symbols of one code point are kept, since membership is decided one code point at a
    // time. The sort at the end is what lets span_matcher_new look names up by binary search.
    std::vector<char32_t> named;
    for (const TsvRow& row : symbol_name_pairs()) {
        if (row.empty())
            continue;
        const CodePoints symbol = to_code_points(row[0]);
        if (symbol.size() == 1)
            named.push_back(symbol[0]);
    }
    std::sort(named.begin(), named.end());
    return named;
}

// Every member of a set is punctuation, ASCII or one of the extra
// characters, so only those are asked: asking all 1.1 million code points
// made building the English language object take tens of milliseconds.
template <class Member>
CharSet build_set(Member member, std::span<const char32_t> extra = {})
{
    // The extra characters join the candidates because a character that is neither ASCII nor
    // punctuation would otherwise never reach member, even if member would accept it.
    std::vector<char32_t> candidates(extra.begin(), extra.end());
    for (char32_t cp = 0; cp < 0x80; ++cp)
        candidates.push_back(cp);
    for (const auto& [first, last] : unicode_punctuation_ranges())
        for (std::uint32_t cp = first; cp <= last; ++cp)
            candidates.push_back(cp);
    // Sorting here leaves set.list in ascending order without a second sort, which
    // char_set_contains relies on. Dropping duplicates keeps a code point that is both ASCII and
    // punctuation from being asked twice.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    CharSet set;
    for (char32_t cp : candidates) {
        if (cp > 0x10FFFF || zezuz::utf8::is_surrogate(cp) || !member(cp))
            continue;
        // The bitmap has 128 words of 64 bits, so it covers exactly the code points below 8,192.
        // For example '!' (33) sets bit 33 of word 0, and U+2014 (8,212) goes to the list.
        if (cp < 8192)
            set.bitmap[cp / 64] |= std::uint64_t{1} << (cp % 64);
        else
            set.list.push_back(cp);
    }
    return set;
}

bool is_punctuation(char32_t cp)
{
    return in_ranges(unicode_punctuation_ranges(), cp);
}

SpanMatcher build_default()
{
    return span_matcher_new(1100000);
}

// The end of the markup that starts at pos ("<br>"), or 0.
std::size_t markup_end_at(std::span<const char32_t> chars, std::size_t pos)
{
    if (chars[pos] != '<')
        return 0;
    for (std::size_t k = pos + 1; k < chars.size(); ++k) {
        const char32_t c = chars[k];
        // White space or a second '<' ends the search, so "<a b>" is no markup. "<>" is refused
        // too, as nothing stands between its brackets. For "<br>" at position 0 the '>' is found
        // at k = 3 and the result is 4, one past it. A real end is greater than pos, which leaves
        // 0 free to mean none.
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '<' || c == '>' || c == 0xA0)
            return c == '>' && k > pos + 1 ? k + 1 : 0;
    }
    return 0;
}

} // namespace

// The limit of 8,192 must match the one used where sets are filled: a code point stored on one
// side and looked up on the other would be missed. The list must be sorted for the binary search.
bool char_set_contains(const CharSet& set, char32_t cp)
{
    if (cp < 8192)
        return (set.bitmap[cp / 64] >> (cp % 64)) & 1;
    return std::binary_search(set.list.begin(), set.list.end(), static_cast<std::uint32_t>(cp));
}

// Members may come in any order. Setting a bit twice changes nothing, but the list has to be
// sorted and rid of duplicates afterwards.
CharSet char_set_of(std::span<const char32_t> members)
{
    CharSet set;
    for (char32_t cp : members) {
        if (cp < 8192)
            set.bitmap[cp / 64] |= std::uint64_t{1} << (cp % 64);
        else
            set.list.push_back(cp);
    }
    std::sort(set.list.begin(), set.list.end());
    set.list.erase(std::unique(set.list.begin(), set.list.end()), set.list.end());
    return set;
}

SpanMatcher::SpanMatcher(CharSet members, std::int64_t weight) : members_(std::move(members)), weight_(weight) {}

void SpanMatcher::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    scan_special_span(*this, chars, pos, {}, out);
}

void SpanMatcher::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    render_special_span(chars, start, candidate);
}

// A span other than markup is a run of members, and its start offered every
// end of the rest of the run; markup starts only at a '<' that a '>' closes
// and ends after it.
bool SpanMatcher::repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const
{
    // Markup that starts at pos can end where the run from start has no end, so such a position is
    // not reported as a repeat.
    if (weight_ < 0 || start >= pos || pos >= chars.size() || markup_end_at(chars, pos) != 0)
        return false;
    // A span that does not both open with '<' and close with '>' cannot be markup, so it must be a
    // run of members.
    if (chars[start] != '<' || chars[pos - 1] != '>')
        return true;
    // With both brackets present the span still counts as a run unless the markup from start ends
    // exactly at pos. "<<>>" has no markup at its first '<', so it is a run; "<br>" is markup, so
    // it is not.
    return markup_end_at(chars, start) != pos;
}

SpanMatcher span_matcher_new(std::int64_t weight)
{
    const std::vector<char32_t> named = named_symbols();
    return SpanMatcher(build_set([&](char32_t cp) {
                           const bool base = is_punctuation(cp) || ascii_list.find(cp) != std::u32string_view::npos ||
                                             cp == '[' || cp == ']';
                           return base && !std::binary_search(named.begin(), named.end(), cp);
                       }),
                       weight);
}

SpanMatcher span_matcher_new_plain(std::int64_t weight)
{
    return SpanMatcher(build_set([](char32_t cp) {
                           return is_punctuation(cp) || ascii_list.find(cp) != std::u32string_view::npos ||
                                  cp == '[' || cp == ']';
                       }),
                       weight);
}

SpanMatcher span_matcher_new_with_table(std::string_view characters, std::int64_t weight)
{
    // The list serves twice: as part of the membership test and as extra candidates, so that its
    // characters outside ASCII and punctuation are tested at all.
    const std::vector<char32_t> extra = sorted_char_list(characters);
    return SpanMatcher(build_set([&](char32_t cp) {
                           return is_punctuation(cp) || in_char_list(extra, cp) || cp == '[' || cp == ']';
                       },
                                 extra),
                       weight);
}

const SpanMatcher& default_span_matcher()
{
    static const BuiltOnce<SpanMatcher> matcher(build_default);
    return matcher.get();
}

void scan_special_span(const SpanMatcher& matcher, std::span<const char32_t> chars, std::size_t pos,
                       std::span<const char32_t> stop_characters, std::vector<SpanCandidate>& out)
{
    const std::size_t n = chars.size();
    // This check has to come first, because markup_end_at reads chars[pos] without a bound of its
    // own.
    if (pos >= n)
        return;
    const std::size_t markup_end = markup_end_at(chars, pos);
    auto emit = [&](std::size_t end) {
        out.push_back({std::string(), static_cast<std::uint32_t>(end), matcher.weight(), 0});
    };
    bool markup_covered = false;
    // Each member reached adds one more end, so "..." at position 0 offers 1, 2 and 3. A stop
    // character is offered alone when it comes first, and otherwise ends the run before it: with
    // '.' as a stop, "!." offers only "!".
    for (std::size_t i = pos; i < n && char_set_contains(matcher.members(), chars[i]); ++i) {
        const bool stop = std::find(stop_characters.begin(), stop_characters.end(), chars[i]) != stop_characters.end();
        if (stop) {
            if (i == pos) {
                emit(pos + 1);
                markup_covered = markup_covered || markup_end == pos + 1;
            }
            break;
        }
        emit(i + 1);
        markup_covered = markup_covered || markup_end == i + 1;
    }
    // Markup whose end the run already offered is not offered twice. "<!>" is covered when all
    // three characters are members, whereas in "<br>" the run stops at 'b' and the end 4 is added
    // here.
    if (markup_end != 0 && !markup_covered)
        emit(markup_end);
}

void render_special_span(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    // No span holds a space (markup stops at one), so name_field refuses none.
    candidate.text = name_field(chars.subspan(start, candidate.end - start)).value();
}

std::optional<std::string> verbalize_plain_word(const FieldList& fields)
{
    // Anything other than one text field called name is declined with an empty result. A value
    // holding a plain space is declined as well, while one holding no-break spaces is accepted and
    // gets plain spaces in the result.
    if (fields.size() != 1 || fields[0].key != "name" || fields[0].kind != TokenField::Kind::text)
        return std::nullopt;
    const std::string& value = fields[0].value;
    if (value.find(' ') != std::string::npos)
        return std::nullopt;
    return nbsp_to_space(value);
}

} // namespace tavro::normaliser
