/*
 * Builds a small Language whose tagger group mixes Vietnamese taggers with two local ones, and
 * hands out one shared instance. build_test_language lists the taggers by place, puts the group
 * and a span matcher into a LanguageDescription and passes that to make_language; vi_test_language
 * keeps the result. The group is given pointers, so the taggers are function-local statics that
 * stay in place after the building function returns.
 */
#include "test_language.h"

#include "built_once.h"
#include "lang/common/span_matcher.h"
#include "lang/common/tagger_group.h"
#include "lang/common/verbalizers.h"
#include "lang/vi/taggers/approx.h"
#include "lang/vi/taggers/cardinal.h"
#include "lang/vi/taggers/date.h"
#include "lang/vi/taggers/decimal.h"
#include "lang/vi/taggers/electronic.h"
#include "lang/vi/taggers/fraction.h"
#include "lang/vi/taggers/measure.h"
#include "lang/vi/taggers/money.h"
#include "make_language.h"
#include "tag/fields.h"

#include <memory>

namespace tavro::normaliser::vi::testing {
namespace {

// A place of the tagger set this language leaves empty.
class NoReadings : public Tagger {
public:
    void propose(std::span<const char32_t>, std::size_t, std::vector<SpanCandidate>&) const override {}
};

// One character read as itself, far dearer than any reading.
class OneCharacter : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // The end is exclusive, so at position 4 the candidate ends at 5. Where name_field gives
        // no field, nothing is proposed.
        if (auto field = name_field(chars.subspan(pos, 1)))
            out.push_back({std::move(*field), static_cast<std::uint32_t>(pos + 1), 100'000'000, 0});
    }
};

bool starts_approx(char32_t c)
{
    return c == U'~';
}

bool starts_cardinal(char32_t c)
{
    // Takes the minus as well as the digits, because a signed number such as -5 begins at its
    // sign.
    return c == U'-' || (c >= U'0' && c <= U'9');
}

std::unique_ptr<const Language> build_test_language()
{
    static const NoReadings none;
    static const ViApproxTagger approx;
    static const ViMoneyTagger money;
    static const ViDecimalTagger decimal;
    static const ViDateTagger date;
    static const ViFractionTagger fraction;
    static const ViMeasureTagger measure;
    static const ViElectronicTagger electronic;
    static const OneCharacter one_character;
    // The index in this list is the tagger's place, so the empty entries count: dropping the first
    // &none would move the cardinal from 7 to 6.
    std::vector<GroupMember> members = {
        {&none},     {&approx, false, starts_approx}, {&none},       {&money},
        {&none},     {&decimal},                      {&date},       {&vi_cardinal_tagger(), false, starts_cardinal},
        {&none},     {&fraction},                     {&none},       {&measure},
        {&none},     {&electronic},                   {&one_character},
    };
    LanguageDescription vi("vi", {1, 0}, basic_verbalize_token);
    vi.taggers.push_back(std::make_unique<TaggerGroup>(std::move(members)));
    vi.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(1'100'000));
    return make_language(std::move(vi));
}

} // namespace

const Language& vi_test_language()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(build_test_language);
    return *language.get();
}

} // namespace tavro::normaliser::vi::testing
