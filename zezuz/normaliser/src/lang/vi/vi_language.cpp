/*
 * Builds the Vietnamese language object and decides, position by position, which of its readers
 * may look at the text. The readers are wrapped in gates and joined in ViMember order into one
 * composite group, which the language reaches through a forwarding tagger. A proposal passes
 * vi_member_runs first and gets to the reader only if the gate opens, while rendering goes
 * straight to the reader. The composite is built once and shared, and the range, word, electronic
 * and money readers are told of a new text through begin_text.
 */
#include "lang/vi/vi_language.h"

#include "built_once.h"
#include "lang/common/forwarding_tagger.h"
#include "lang/common/number_signs.h"
#include "lang/vi/tables/indexes.h"
#include "lang/vi/taggers/approx.h"
#include "lang/vi/taggers/base.h"
#include "lang/vi/taggers/cardinal.h"
#include "lang/vi/taggers/date.h"
#include "lang/vi/taggers/decimal.h"
#include "lang/vi/taggers/electronic.h"
#include "lang/vi/taggers/fraction.h"
#include "lang/vi/taggers/measure.h"
#include "lang/vi/taggers/money.h"
#include "lang/vi/taggers/ordinal.h"
#include "lang/vi/taggers/power.h"
#include "lang/vi/taggers/punctuation.h"
#include "lang/vi/taggers/range.h"
#include "lang/vi/taggers/roman.h"
#include "lang/vi/taggers/telephone.h"
#include "lang/vi/taggers/time.h"
#include "lang/vi/taggers/whitelist.h"
#include "lang/vi/taggers/word.h"
#include "lang/vi/verbalizers/verbalizers.h"
#include "make_language.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::vi {
namespace {

// The longest match, as vi_text_match counts it, that opens a gate; has_currency_key passes over
// longer ones and goes on to the next row.
constexpr std::size_t longest_currency_key = 6;

// "ngày ", "năm " or "tháng " at pos.
bool has_date_word(std::span<const char32_t> chars, std::size_t pos)
{
    // pos must lie inside the text. The trailing space belongs to each word, so "tháng5" does not
    // count as a date word.
    const char32_t c = chars[pos];
    if (c == 'n')
        return holds_at(chars, pos, U"ng\u00E0y ") || holds_at(chars, pos, U"n\u0103m ");
    return c == 't' && holds_at(chars, pos, U"th\u00E1ng ");
}

// A currency sign, dollar-style key or code of capitals begins at pos.
bool has_currency_key(std::span<const char32_t> chars, std::size_t pos)
{
    const char32_t c = chars[pos];
    // Both gates that call this accept digits and the two minus signs before asking, so a false
    // here does not close them.
    if (is_ascii_digit(c) || c == '-' || c == 0x2212)
        return false;
    for (const TsvRow* row : vi_currency_variant_table().bucket(c)) {
        const std::size_t matched = vi_text_match(chars, pos, (*row)[0]);
        if (matched != 0 && matched <= longest_currency_key)
            return true;
    }
    return false;
}

// A member behind its gate.
class GatedMember final : public Tagger {
public:
    // The reader is held by reference and must outlive this object; members() keeps the ones it
    // creates in statics.
    GatedMember(ViMember member, const Tagger& inner) : member_(member), inner_(inner) {}

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // The length test has to come first, because the gate reads chars[pos] unchecked.
        if (pos < chars.size() && vi_member_runs(member_, chars, pos))
            inner_.propose(chars, pos, out);
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        inner_.render(chars, start, candidate);
    }

private:
    ViMember member_;
    const Tagger& inner_;
};

std::vector<GroupMember> members()
{
    static const ViWhitelistTagger whitelist;
    static const ViPowerTagger power;
    static const ViRangeTagger range;
    static const ViOrdinalTagger ordinal;
    static const ViTimeTagger time;
    static const ViTelephoneTagger telephone;
    static const ViWordTagger word;
    static const ViRomanTagger roman;
    static const ViApproxTagger approximate;
    static const ViMoneyTagger money;
    static const ViDateTagger date;
    static const ViMeasureTagger measure;
    static const ViElectronicTagger electronic;
    // The order must be that of ViMember, since the index into this array is cast to the member
    // whose gate guards the reader. With date and cardinal swapped, the date reader would sit
    // behind the cardinal gate, which "ngày " does not open.
    static const std::array<const Tagger*, vi_member_count> readers{
        &whitelist, &approximate, &power,     &money,      &range, &vi_decimal_tagger(), &date,  &vi_cardinal_tagger(),
        &ordinal,   &vi_fraction_tagger(), &time, &measure, &telephone, &electronic, &word, &roman,
    };
    // Static because the group is given the addresses of these elements. They are taken below,
    // once the vector is full, so no growth can move them.
    static const std::vector<GatedMember> gated = [] {
        std::vector<GatedMember> out;
        out.reserve(vi_member_count);
        for (std::size_t i = 0; i < vi_member_count; ++i)
            out.emplace_back(static_cast<ViMember>(i), *readers[i]);
        return out;
    }();
    std::vector<GroupMember> out;
    for (const GatedMember& m : gated)
        out.push_back({&m, false, nullptr});
    return out;
}

void begin_text()
{
    vi_range_begin_text();
    vi_word_begin_text();
    vi_electronic_begin_text();
    vi_money_begin_text();
}

TaggerGroup build_composite() { return TaggerGroup(members(), TaggerGroupRules{.on_new_text = begin_text}); }

LanguageDescription describe_vi()
{
    LanguageDescription vi("vi", {1, 0}, vi_verbalize_token);
    // The composite as the language's one tagger.
    vi.taggers.push_back(std::make_unique<ForwardingTagger<vi_composite_tagger>>());
    vi.span_matcher = std::make_unique<ViPunctuationTagger>();
    vi.verbalize_sentence = vi_verbalize_sentence;
    vi.postprocess = vi_postprocess;
    return vi;
}

} // namespace

// An open gate only lets the reader try, but a closed one loses the reading, so a reader that
// learns a new first character needs it added here too. Besides whitelist and roman, which run
// everywhere, the text "05" opens money, range, decimal, date, cardinal, fraction, time, measure,
// telephone and electronic; "5" opens the same ones without telephone.
bool vi_member_runs(ViMember member, std::span<const char32_t> chars, std::size_t pos)
{
    const char32_t c = chars[pos];
    const bool digit = is_ascii_digit(c);
    switch (member) {
    case ViMember::whitelist:
    case ViMember::roman: return true;
    case ViMember::approximate: return c == '~';
    case ViMember::power: return is_ascii_letter(c) && vi_has_power_head(chars, pos);
    case ViMember::money: return digit || c == '-' || c == 0x2212 || has_currency_key(chars, pos);
    case ViMember::range:
        // U+2212 opens only money and range among the number gates; decimal, cardinal, fraction
        // and measure take the ASCII hyphen alone.
        return digit || c == '-' || c == 0x2212 || is_vulgar_fraction(c) || c == '\'' || c == ',' ||
               has_date_word(chars, pos) || has_currency_key(chars, pos);
    case ViMember::decimal: return digit || c == ',' || c == '-';
    case ViMember::date: return digit || c == '\'' || has_date_word(chars, pos);
    case ViMember::cardinal: return digit || c == '-';
    case ViMember::ordinal: return c == 't' && vi_has_ordinal_head(chars, pos);
    case ViMember::fraction:
    case ViMember::measure: return digit || c == '-' || is_vulgar_fraction(c);
    case ViMember::time: return digit;
    case ViMember::telephone: return c == '(' || c == '+' || c == '0';
    case ViMember::electronic: return digit || is_ascii_letter(c);
    case ViMember::word: return vi_is_word_char(c);
    }
    // Reached only for a value outside the enumeration, as each named member returns inside the
    // switch.
    return false;
}

const TaggerGroup& vi_composite_tagger()
{
    return built_once<TaggerGroup, build_composite>();
}

const Language& vi_language() { return built_language<describe_vi>(); }

} // namespace tavro::normaliser::vi
