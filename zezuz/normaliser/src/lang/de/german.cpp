#include "lang/de/german.h"

#include "built_once.h"
#include "lang/common/digit_groups.h"
#include "lang/common/span_matcher.h"
#include "lang/de/crossing.h"
#include "lang/de/scores_ranges.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/date.h"
#include "lang/de/taggers/decimal.h"
#include "lang/de/taggers/electronic.h"
#include "lang/de/taggers/fraction.h"
#include "lang/de/taggers/measure.h"
#include "lang/de/taggers/money.h"
#include "lang/de/taggers/ordinal.h"
#include "lang/de/taggers/telephone.h"
#include "lang/de/taggers/time.h"
#include "lang/de/taggers/whitelist.h"
#include "lang/de/verbalizers/verbalizers.h"

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t de_span_matcher_weight = 1100000;

const DeWhitelistTagger whitelist;
const DeTimeTagger time_tagger;
const DeMeasureTagger measure;
const DeCardinalTagger cardinal;
const DeFractionTagger fraction;
const DeDateTagger date;
const DeOrdinalTagger ordinal;
const DeDecimalTagger decimal;
const DeMoneyTagger money;
const DeTelephoneTagger telephone;
const DeElectronicTagger electronic;
const DeWordTagger word;

// Index order, hyphen penalty and whether the tagger runs inside words.
const std::array<DeTaggerEntry, de_tagger_count> entries{{
    {&whitelist, true, false},
    {&time_tagger, true, false},
    {&measure, false, false},
    {&cardinal, true, false},
    {&fraction, true, false},
    {&date, true, false},
    {&ordinal, true, false},
    {&decimal, true, false},
    {&money, true, false},
    {&telephone, true, false},
    {&electronic, true, false},
    {&word, true, true},
}};

} // namespace

GermanLanguage::GermanLanguage()
    : Language(std::make_unique<SpanMatcher>(span_matcher_new(de_span_matcher_weight))), set_(entries)
{
}

std::optional<std::string> GermanLanguage::verbalize_token(const FieldList& fields) const
{
    return de_verbalize_token(fields);
}

std::optional<std::string> GermanLanguage::verbalize_sentence(const TokenItems& items) const
{
    return de_verbalize_sentence(items);
}

std::optional<CodePoints> GermanLanguage::preprocess(std::span<const char32_t> chars) const
{
    // "12.000" is twelve thousand before any reader sees its point.
    const std::optional<CodePoints> joined = join_digit_groups(chars, U".");
    std::optional<CodePoints> scored = de_join_scores_and_ranges(joined ? *joined : chars);
    return scored ? scored : joined;
}

std::unique_ptr<const GermanLanguage> de_language_init()
{
    return std::make_unique<const GermanLanguage>();
}

const Language& de_language()
{
    static const BuiltOnce<std::unique_ptr<const GermanLanguage>> object(de_language_init);
    return *object.get();
}

} // namespace tavro::normaliser::de
