#include "lang/ur/ur_language.h"

#include "lang/common/span_white.h"
#include "lang/ur/candidates.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/measure_tables.h"
#include "lang/ur/telephone.h"
#include "lang/ur/state.h"
#include "lang/ur/verbalize.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ur {
namespace {

// ASCII punctuation with the double quote, then "،", "؛", "؟" and "۔".
constexpr std::string_view ur_punctuation = "!#%&'()*+,-./:;<=>?@^_`{|}~\"\u060C\u061B\u061F\u06D4";
constexpr std::array<char32_t, 6> stand_alone_marks = {U'%', U'\u066A', U'\u2030', U'~', U'&', U'\u00A7'};
constexpr std::int64_t prefix_offset = -500'000;

struct PrefixSymbol {
    std::u32string_view written;
    std::string_view spoken;
};

constexpr std::array<PrefixSymbol, 6> prefix_symbols = {{
    {U"§§", "دفعات"},
    {U"§", "دفعہ"},
    {U"~", "تقریباً"},
    {U"≈", "تقریباً"},
    {U"±", "جمع تفریق"},
    {U"©", "کاپی رائٹ"},
}};

bool is_ascii_letter_or_digit(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// Where a reading may start: at the text's start, or after whitespace or a
// punctuation mark that is no letter or digit.
bool may_start_at(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t pos)
{
    if (pos == 0)
        return true;
    const char32_t before = chars[pos - 1];
    return (is_span_white(before) || char_set_contains(punctuation, before)) &&
           !is_ascii_letter_or_digit(before) && !is_alphabetic(before) && !is_numeric(before);
}

struct PrefixAt {
    const PrefixSymbol* symbol;
    std::size_t step; // the symbol and one space after it
};

// The prefix symbol at pos within [pos, limit), in table order.
std::optional<PrefixAt> prefix_at(std::span<const char32_t> chars, std::size_t pos, std::size_t limit)
{
    for (const PrefixSymbol& symbol : prefix_symbols) {
        const std::size_t n = symbol.written.size();
        if (pos + n > limit || !std::equal(symbol.written.begin(), symbol.written.end(), chars.begin() + pos))
            continue;
        const std::size_t after = pos + n;
        return PrefixAt{&symbol, after < chars.size() && chars[after] == U' ' ? n + 1 : n};
    }
    return std::nullopt;
}

// Where the last street word or place name and the last context word of
// a number end, for the readers that look that far ahead.
void mark_text(std::span<const char32_t> chars)
{
    UrduTaggingState& state = ur_state();
    state.address_mark = 0;
    state.telephone_mark = 0;
    for (std::size_t c = chars.size(); c >= 1 && (state.address_mark == 0 || state.telephone_mark == 0); --c) {
        if (state.address_mark == 0 && (ur_ends_with_street_word(chars, c) || ur_ends_with_place_name(chars, c)))
            state.address_mark = c;
        if (state.telephone_mark == 0 && ur_ends_with_telephone_word(chars, c))
            state.telephone_mark = c;
    }
}

LanguageDescription describe_ur()
{
    LanguageDescription ur("ur", {0, 0}, ur_verbalize_token);
    ur.taggers.push_back(std::make_unique<UrduTagger>());
    ur.span_matcher = std::make_unique<UrduSpanTagger>();
    ur.verbalize_sentence = ur_verbalize_sentence;
    return ur;
}

} // namespace

UrduTagger::UrduTagger() : punctuation_(span_matcher_new_with_table(ur_punctuation, ur_path_weight)) {}

void UrduTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos == 0)
        mark_text(chars);
    if (pos >= chars.size() || !may_start_at(punctuation(), chars, pos))
        return;
    const UrRenderScope proposing(false);
    ur_generate_candidates(*this, chars, pos, false, out);
    const auto prefix = prefix_at(chars, pos, chars.size());
    if (!prefix || pos + prefix->step >= chars.size())
        return;
    const std::size_t first = out.size();
    ur_generate_candidates(*this, chars, pos + prefix->step, true, out);
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].weight += prefix_offset;
}

void UrduTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const UrRenderScope rendering(true);
    const auto prefix = candidate.rank == rank_of(UrKind::raw_name) ? std::nullopt
                                                                     : prefix_at(chars, start, candidate.end);
    if (prefix && start + prefix->step < candidate.end) {
        SpanCandidate inner{std::string(), candidate.end, candidate.weight - prefix_offset, candidate.rank};
        if (ur_render_candidate(*this, chars, start + prefix->step, inner)) {
            candidate.text = "name: \"" + no_break_spaces(prefix->symbol->spoken) + "\" } tokens { " + inner.text;
            return;
        }
    }
    ur_render_candidate(*this, chars, start, candidate);
}

UrduSpanTagger::UrduSpanTagger() : matcher_(span_matcher_new_with_table(ur_punctuation, ur_path_weight)) {}

void UrduSpanTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    scan_special_span(matcher_, chars, pos, stand_alone_marks, out);
}

void UrduSpanTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    render_special_span(chars, start, candidate);
}

// A run offered every end up to its first stand-alone mark; one standing
// at pos offers only itself, which no earlier start offered. A span offered
// from start holds none inside but for a markup ("<a%b>"), which repeats no
// offers anyway, so only start and pos are looked at: walking from start to
// pos, a long run of marks cost its square.
bool UrduSpanTagger::repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const
{
    if (start >= pos || pos >= chars.size())
        return false;
    const auto stands_alone = [](char32_t c) {
        return std::find(stand_alone_marks.begin(), stand_alone_marks.end(), c) != stand_alone_marks.end();
    };
    if (stands_alone(chars[start]) || stands_alone(chars[pos]))
        return false;
    return matcher_.repeats_offers(chars, start, pos);
}

const UrduTagger& ur_tagger() { return first_tagger<UrduTagger>(ur_language()); }

const Language& ur_language() { return built_language<describe_ur>(); }

} // namespace tavro::normaliser::ur
