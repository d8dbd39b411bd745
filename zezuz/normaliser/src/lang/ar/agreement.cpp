#include "lang/ar/agreement.h"

#include "lang/common/counted_noun.h"

#include <array>
#include <utility>

namespace tavro::normaliser::ar {
namespace {

// Number words as the cardinal reads them (masculine counted nouns) and as
// feminine counted nouns want them. Three to ten take the gender opposite to
// the noun's, so their feminine-looking forms are the masculine ones; the
// "عشر" of the teens and the one and two follow the noun.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> feminine_forms = {{
    {"ثلاثة", "ثلاث"},
    {"أربعة", "أربع"},
    {"خمسة", "خمس"},
    {"ستة", "ست"},
    {"سبعة", "سبع"},
    {"ثمانية", "ثماني"},
    {"تسعة", "تسع"},
    {"عشرة", "عشر"},
    {"عشر", "عشرة"},
    {"واحد", "واحدة"},
    {"اثنان", "اثنتان"},
    {"أحد", "إحدى"},
    {"اثنا", "اثنتا"},
}};

// Broken plurals of feminine nouns (plurals not in "-ات"): the number
// follows the singular's gender, so these count as feminine.
constexpr std::string_view feminine_broken_plurals[] = {
    "دقائق", "ليال",  "ليالي", "نساء",  "مدن",   "رسائل", "حقائب", "أخوات", "أمهات", "سنين",  "غرف",   "صور",
    "قصص",   "مدارس", "دول",   "قرى",   "جزر",   "أشجار", "فرص",   "نقاط",  "قطع",   "أوراق", "حروب",  "عيون",
    "أيد",   "أياد",  "أرجل",  "أقدام", "أنفس",  "شموس",  "قصائد", "جرائد", "حدائق", "أسر",   "نوافذ", "سفن",
    "ملاعق", "مرايا", "قطط",   "أبقار", "مناطق", "شقق",   "ممالك", "معارك", "كنائس", "جوائز", "وسائل", "مسائل",
    "خطط",   "أمم",   "ضرائب", "حقائق", "أفكار", "طرائق", "بلايا", "هدايا", "زوايا", "قضايا", "ضحايا", "نسوة",
    "ثوان"};
// Plurals in "-ات" of masculine nouns: the number follows the masculine
// singular.
constexpr std::string_view masculine_in_at[] = {
    "أصوات",  "أوقات",   "أموات",    "أبيات",   "حيوانات", "امتحانات", "مطارات",  "قطارات",
    "ملفات",  "اجتماعات", "مشروعات", "إعلانات", "اقتراحات", "تعليقات", "مؤتمرات", "منتجات",
    "سجلات",  "حمامات",  "مستشفيات", "فيديوهات",  "مليارات", "نباتات", "دولارات", "كيلومترات", "كيلوغرامات",
    "كيلوجرامات", "سنتيمترات", "مليمترات", "غرامات", "جرامات", "لترات", "تلفزيونات", "باصات", "بنطلونات", "مليلترات", "ملليغرامات"};

bool feminine(std::string_view noun)
{
    if (noun.starts_with("ال"))
        noun.remove_prefix(std::string_view("ال").size());
    if (is_listed(feminine_broken_plurals, noun))
        return true;
    if (is_listed(masculine_in_at, noun))
        return false;
    return ends_with_any(noun, {"ات", "ة"});
}

bool scale(std::string_view word)
{
    for (std::string_view root : {"مئة", "مائة", "مئت", "مائت", "ألف", "آلاف", "اَلاف", "مليون", "ملايين", "مليار"})
        if (word.find(root) != std::string_view::npos)
            return true;
    return false;
}

std::optional<std::string_view> feminine_form(std::string_view word)
{
    for (const auto& [masculine, feminine] : feminine_forms)
        if (word == masculine)
            return feminine;
    return std::nullopt;
}

// A number word, or one joined to the word before by "و" ("وثلاثة").
std::optional<std::string> feminine_word(std::string_view word)
{
    if (const auto form = feminine_form(word))
        return std::string(*form);
    constexpr std::string_view and_prefix = "و";
    if (word.starts_with(and_prefix))
        if (const auto form = feminine_form(word.substr(and_prefix.size())))
            return std::string(and_prefix) + std::string(*form);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ar_counted_form(std::string_view number, std::string_view noun)
{
    if (!feminine(noun))
        return std::nullopt;
    const std::size_t first = words_after_scale(number, scale);
    return change_words(number, first, feminine_word);
}

} // namespace tavro::normaliser::ar
