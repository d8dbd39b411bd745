#include "registry.h"

#include "built_languages.h"
#include "built_once.h"
#include "lang/ar/mod.h"
#include "lang/bg/mod.h"
#include "lang/bn/mod.h"
#include "lang/cs/mod.h"
#include "lang/da/mod.h"
#include "lang/de/german.h"
#include "lang/el/mod.h"
#include "lang/en/english.h"
#include "lang/es/mod.h"
#include "lang/fi/mod.h"
#include "lang/fr/french.h"
#include "lang/he/mod.h"
#include "lang/gu/mod.h"
#include "lang/hu/mod.h"
#include "lang/hi/mod.h"
#include "lang/id/mod.h"
#include "lang/it/italian.h"
#include "lang/ja/mod.h"
#include "lang/ka/mod.h"
#include "lang/kn/mod.h"
#include "lang/ko/mod.h"
#include "lang/ml/mod.h"
#include "lang/mr/mod.h"
#include "lang/ms/mod.h"
#include "lang/nb/mod.h"
#include "lang/nl/mod.h"
#include "lang/or/mod.h"
#include "lang/pa/mod.h"
#include "lang/pl/mod.h"
#include "lang/pt/mod.h"
#include "lang/ro/mod.h"
#include "lang/ru/mod.h"
#include "lang/sk/mod.h"
#include "lang/sv/mod.h"
#include "lang/ta/mod.h"
#include "lang/te/mod.h"
#include "lang/th/mod.h"
#include "lang/tl/mod.h"
#include "lang/tr/mod.h"
#include "lang/uk/mod.h"
#include "lang/ur/mod.h"
#include "lang/vi/mod.h"
#include "lang/zh/mod.h"

#include <algorithm>
#include <memory>

namespace tavro::normaliser {
namespace {

constexpr std::int64_t profile3_whitespace_weight = 1100000;

// A language this build left out (TN_LANGUAGES) has no accessor: its
// placeholder serves it.
constexpr LanguageAccessor if_built(bool built, LanguageAccessor accessor) { return built ? accessor : nullptr; }

constexpr std::array<LanguageRow, language_slot_count> slots{{
    {"en", 0, false, if_built(built_en, en::en_language)},
    {"de", 1, false, if_built(built_de, de::de_language)},
    {"es", 0, false, if_built(built_es, es::es_language)},
    {"fr", 6, false, if_built(built_fr, fr::fr_language)},
    {"it", 1, false, if_built(built_it, it::it_language)},
    {"pt", 9, false, if_built(built_pt, pt::pt_language)},
    {"ja", 10, true, if_built(built_ja, ja::ja_language)},
    {"zh", 10, true, if_built(built_zh, zh::zh_language)},
    {"ko", 7, false, if_built(built_ko, ko::ko_language)},
    {"nl", 2, false, if_built(built_nl, nl::nl_language)},
    {"pl", 2, false, if_built(built_pl, pl::pl_language)},
    {"tr", 2, false, if_built(built_tr, tr::tr_language)},
    {"uk", 2, false, if_built(built_uk, uk::uk_language)},
    {"cs", 0, false, if_built(built_cs, cs::cs_language)},
    {"da", 5, false, if_built(built_da, da::da_language)},
    {"fi", 2, false, if_built(built_fi, fi::fi_language)},
    {"el", 4, false, if_built(built_el, el::el_language)},
    {"nb", 2, false, if_built(built_nb, nb::nb_language)},
    {"ro", 4, false, if_built(built_ro, ro::ro_language)},
    {"sk", 2, false, if_built(built_sk, sk::sk_language)},
    {"bg", 4, false, if_built(built_bg, bg::bg_language)},
    {"he", 2, false, if_built(built_he, he::he_language)},
    {"th", 8, true, if_built(built_th, th::th_language)},
    {"tl", 2, false, if_built(built_tl, tl::tl_language)},
    {"ms", 2, false, if_built(built_ms, ms::ms_language)},
    {"ka", 2, false, if_built(built_ka, ka::ka_language)},
    {"ta", 0, false, if_built(built_ta, ta::ta_language)},
    {"gu", 0, false, if_built(built_gu, gu::gu_language)},
    {"kn", 0, false, if_built(built_kn, kn::kn_language)},
    {"ml", 2, false, if_built(built_ml, ml::ml_language)},
    {"pa", 0, false, if_built(built_pa, pa::pa_language)},
    {"or", 2, false, if_built(built_or, odia::or_language)},
    {"ru", 3, false, if_built(built_ru, ru::ru_language)},
    {"sv", 0, false, if_built(built_sv, sv::sv_language)},
    {"hu", 0, false, if_built(built_hu, hu::hu_language)},
    {"ar", 3, false, if_built(built_ar, ar::ar_language)},
    {"vi", 1, false, if_built(built_vi, vi::vi_language)},
    {"id", 2, false, if_built(built_id, id::id_language)},
    {"hi", 0, false, if_built(built_hi, hi::hi_language)},
    {"bn", 0, false, if_built(built_bn, bn::bn_language)},
    {"te", 0, false, if_built(built_te, te::te_language)},
    {"mr", 0, false, if_built(built_mr, mr::mr_language)},
    {"ur", 0, false, if_built(built_ur, ur::ur_language)},
}};

// A language whose own code is not written yet: no taggers and no span
// matcher, so no sentence of it is changed; profile and word separator are
// already the language's.
class LanguageWithoutTaggers final : public Language {
public:
    explicit LanguageWithoutTaggers(const LanguageRow& slot) : slot_(slot) {}

    std::string_view code() const override { return slot_.code; }
    SegmentationProfile segmentation_profile() const override
    {
        return {slot_.profile, slot_.profile == 3 ? profile3_whitespace_weight : 0};
    }
    std::span<const Tagger* const> taggers() const override { return {}; }
    std::optional<std::string> verbalize_token(const FieldList&) const override { return std::nullopt; }
    std::string_view word_separator() const override { return slot_.joins_words ? "" : " "; }

private:
    const LanguageRow& slot_;
};

using Placeholders = std::array<std::unique_ptr<const Language>, language_slot_count>;

Placeholders build_placeholders()
{
    Placeholders out;
    for (std::size_t i = 0; i < slots.size(); ++i)
        out[i] = std::make_unique<LanguageWithoutTaggers>(slots[i]);
    return out;
}

} // namespace

const std::array<std::string_view, language_slot_count>& language_codes()
{
    static const std::array<std::string_view, language_slot_count> codes = [] {
        std::array<std::string_view, language_slot_count> out;
        std::transform(slots.begin(), slots.end(), out.begin(), [](const LanguageRow& s) { return s.code; });
        return out;
    }();
    return codes;
}

std::optional<std::size_t> language_slot(std::string_view code)
{
    if (code.size() != 2)
        return std::nullopt;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].code == code)
            return i;
    return std::nullopt;
}

const Language* language_in_rows(std::span<const LanguageRow> rows, std::string_view code)
{
    for (const LanguageRow& row : rows)
        if (row.code == code)
            return row.accessor != nullptr ? &row.accessor() : nullptr;
    return nullptr;
}

const Language* language_for_code(std::string_view code)
{
    const auto slot = language_slot(code);
    if (!slot)
        return nullptr;
    if (const Language* own = language_in_rows(std::span(slots).subspan(*slot, 1), code))
        return own;
    static const BuiltOnce<Placeholders> placeholders(build_placeholders);
    return placeholders.get()[*slot].get();
}

} // namespace tavro::normaliser
