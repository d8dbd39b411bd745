#include "lang/ar/ar_language.h"

#include "lang/ar/agreement.h"
#include "lang/ar/cardinal.h"
#include "lang/ar/date.h"
#include "lang/ar/decimal.h"
#include "lang/ar/digits.h"
#include "lang/ar/electronic.h"
#include "lang/ar/fraction.h"
#include "lang/ar/measure.h"
#include "lang/ar/modifier.h"
#include "lang/ar/money.h"
#include "lang/ar/ordinal.h"
#include "lang/ar/range.h"
#include "lang/ar/roman.h"
#include "lang/ar/serial.h"
#include "lang/ar/telephone.h"
#include "lang/ar/time.h"
#include "lang/ar/words.h"
#include "lang/common/counted_noun.h"
#include "lang/common/digit_groups.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/span_matcher.h"
#include "lang/common/verbalizers.h"
#include "make_language.h"
#include "text/unicode_classes.h"
#include "permute.h"
#include "tag/fields.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavro::normaliser::ar {
namespace {

constexpr std::size_t bytes_per_token = 16;

bool is_native_digit_or_separator(char32_t c)
{
    return (c >= 0x0660 && c <= 0x0669) || c == 0x066B || c == 0x066C || (c >= 0x06F0 && c <= 0x06F9);
}


// The readers in the order whose positions break exact ties, each behind
// the sign modifier; the plain words last and unwrapped.
LanguageDescription describe_ar()
{
    LanguageDescription ar("ar", {3, ar_path_weight}, ar_verbalize_token);
    for (const ArModule& module :
         {cardinal_module, decimal_module, fraction_module, money_module, measure_module, ordinal_module, date_module,
          time_module, telephone_module, range_module, roman_module, electronic_module, whitelist_module, serial_module})
        ar.taggers.push_back(std::make_unique<ArModifierTagger>(module));
    ar.taggers.push_back(std::make_unique<ArWordTagger>());
    ar.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(ar_path_weight));
    ar.verbalize_sentence = ar_verbalize_sentence;
    ar.preprocess = ar_preprocess;
    return ar;
}

// A quoted value that is not empty and holds no double quote.
std::optional<std::string_view> plain_value(const TokenField& field, std::string_view key)
{
    if (field.key != key || field.kind != TokenField::Kind::text || field.value.empty() ||
        field.value.find('"') != std::string::npos)
        return std::nullopt;
    return std::string_view(field.value);
}

// hours, then optionally minutes, seconds, suffix and zone, then only
// order flags: "الساعة" and the values.
std::optional<std::string> direct_time(const FieldList& fields)
{
    const auto hours = fields.empty() ? std::nullopt : plain_value(fields[0], "hours");
    if (!hours)
        return std::nullopt;
    std::string out = "الساعة ";
    out += *hours;
    std::size_t i = 1;
    for (const std::string_view key : {"minutes", "seconds", "suffix", "zone"})
        if (i < fields.size())
            if (const auto value = plain_value(fields[i], key)) {
                out.push_back(' ');
                out += *value;
                ++i;
            }
    for (; i < fields.size(); ++i)
        if (fields[i].kind != TokenField::Kind::preserve_order)
            return std::nullopt;
    return nbsp_to_space(out);
}

// A cardinal of one integer and its units.
std::optional<std::string> direct_measure(const FieldList& fields)
{
    if (fields.size() != 2 || fields[0].key != "cardinal" || fields[0].kind != TokenField::Kind::nested ||
        fields[0].children.size() != 1 || fields[1].key != "units" || fields[1].kind == TokenField::Kind::nested ||
        fields[1].kind == TokenField::Kind::preserve_order || fields[1].value.find('"') != std::string::npos)
        return std::nullopt;
    const auto integer = plain_value(fields[0].children[0], field_key::integer);
    if (!integer)
        return std::nullopt;
    return nbsp_to_space(ar_counted_measure(*integer, nbsp_to_space(fields[1].value)));
}

// An integer part and a currency, and at most an order flag.
std::optional<std::string> direct_money(const FieldList& fields)
{
    if (fields.size() < 2 || fields.size() > 3 ||
        (fields.size() == 3 && fields[2].kind != TokenField::Kind::preserve_order))
        return std::nullopt;
    const auto integer = plain_value(fields[0], "integer_part");
    const auto currency = plain_value(fields[1], "currency_maj");
    if (!integer || !currency)
        return std::nullopt;
    return nbsp_to_space(std::string(*integer) + " " + std::string(*currency));
}

// One tokens item whose single field is spoken straight from its values;
// none sends the item through the token verbaliser.
std::optional<std::string> direct_reading(const FieldList& tokens)
{
    if (tokens.size() != 1)
        return std::nullopt;
    const TokenField& field = tokens.front();
    if (field.key == field_key::name && field.kind != TokenField::Kind::nested) {
        if (field.value.find(' ') != std::string::npos)
            return std::nullopt;
        return nbsp_to_space(field.value);
    }
    if (field.key == "cardinal" && field.kind == TokenField::Kind::nested) {
        FieldCursor cursor{&field.children};
        const auto integer = next_string_field(cursor, field_key::integer);
        if (integer && cursor.index == field.children.size())
            return nbsp_to_space(*integer);
    }
    if (field.kind != TokenField::Kind::nested)
        return std::nullopt;
    if (field.key == "time")
        return direct_time(field.children);
    if (field.key == "measure")
        return direct_measure(field.children);
    if (field.key == "money")
        return direct_money(field.children);
    return std::nullopt;
}

} // namespace

const Language& ar_language() { return built_language<describe_ar>(); }

namespace {

std::optional<CodePoints> ascii_digits(std::span<const char32_t> chars)
{
    bool any = false;
    for (const char32_t c : chars)
        any = any || is_native_digit_or_separator(c);
    if (!any)
        return std::nullopt;
    CodePoints out(chars.begin(), chars.end());
    for (char32_t& c : out)
        if (c != 0x066B && c != 0x066C && is_ar_digit(c))
            c = ar_digit_char(std::span<const char32_t>(&c, 1), 0);
    for (std::size_t i = 1; i + 1 < out.size(); ++i)
        if ((out[i] == 0x066B || out[i] == 0x066C) && is_ascii_digit(out[i - 1]) && is_ascii_digit(out[i + 1]))
            out[i] = out[i] == 0x066B ? U'.' : U',';
    return out;
}

} // namespace

// Native digits and separators as ASCII ones, then numbers grouped by
// commas ("1,500") as one run of digits, as the comma is the thousands
// separator where the point is the decimal one.
namespace {

// Prepositions before "القرن" or a counted noun, which put what follows in
// the genitive.
constexpr std::array<std::u32string_view, 12> prepositions = {U"في", U"من", U"إلى", U"منذ", U"حتى", U"خلال",
                                                              U"عن", U"على", U"بعد", U"قبل", U"مع", U"مطلع"};
constexpr std::array<std::u32string_view, 10> unit_ordinals = {
    U"", U"الحادي", U"الثاني", U"الثالث", U"الرابع", U"الخامس", U"السادس", U"السابع", U"الثامن", U"التاسع"};

// Whether the word at `at` follows a preposition, as a word before it or as
// "ب" written onto it ("بالقرن").
bool after_preposition(std::u32string_view text, std::size_t at)
{
    if (at == 0)
        return false;
    if (text[at - 1] == U'ب')
        return true;
    if (text[at - 1] != U' ')
        return false;
    const std::size_t end = at - 1;
    std::size_t start = end;
    while (start > 0 && text[start - 1] != U' ')
        --start;
    const std::u32string_view word = text.substr(start, end - start);
    for (const std::u32string_view preposition : prepositions)
        if (word == preposition)
            return true;
    return false;
}

// "القرن 19" is the nineteenth century: the number written as the Roman
// numeral the century reader reads as an ordinal ("القرن التاسع عشر").
std::optional<CodePoints> century_numbers(std::span<const char32_t> chars)
{
    constexpr std::u32string_view century = U"القرن ";
    constexpr std::array<std::u32string_view, 10> units = {U"", U"I", U"II", U"III", U"IV", U"V", U"VI", U"VII", U"VIII", U"IX"};
    constexpr std::array<std::u32string_view, 3> tens = {U"", U"X", U"XX"};
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(century); at != std::u32string_view::npos; at = text.find(century, at + 1)) {
        const std::size_t d = at + century.size();
        std::size_t e = d;
        while (e < chars.size() && chars[e] >= U'0' && chars[e] <= U'9')
            ++e;
        if (e == d || e - d > 2 || (e < chars.size() && (is_alphabetic(chars[e]) || chars[e] == U'.' || chars[e] == U',')))
            continue;
        const unsigned value = e - d == 1 ? static_cast<unsigned>(chars[d] - U'0')
                                          : static_cast<unsigned>((chars[d] - U'0') * 10 + (chars[d + 1] - U'0'));
        if (value == 0 || value > 29)
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(d));
        // After a preposition the twenties are genitive ("في القرن الحادي
        // والعشرين"); the ordinals below twenty do not change.
        if (value >= 20 && after_preposition(text, at)) {
            const std::u32string_view unit = unit_ordinals[value % 10];
            out->insert(out->end(), unit.begin(), unit.end());
            if (!unit.empty())
                out->insert(out->end(), U' ');
            const std::u32string_view twenty = value % 10 == 0 ? U"العشرين" : U"والعشرين";
            out->insert(out->end(), twenty.begin(), twenty.end());
            copied = e;
            continue;
        }
        const std::u32string_view ten = tens[value / 10];
        const std::u32string_view unit = units[value % 10];
        out->insert(out->end(), ten.begin(), ten.end());
        out->insert(out->end(), unit.begin(), unit.end());
        copied = e;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Masculine nouns commonly counted whose dual is the singular and "ان"
// ("كتابان"); feminine ones in "ة" need no list.
constexpr std::array<std::u32string_view, 53> masculine_duals = {
    U"دولار", U"دينار", U"درهم", U"ريال", U"جنيه",
    U"كتاب", U"قلم",  U"يوم",  U"شهر",  U"أسبوع", U"عام",   U"رجل",  U"ولد",   U"طفل",  U"طالب", U"بيت",   U"باب",
    U"درس",  U"فصل",  U"سؤال", U"مكتب", U"هاتف",  U"جهاز",  U"مشروع", U"فريق", U"لاعب", U"هدف",  U"قميص",  U"صديق",
    U"ابن",  U"موظف", U"مدير", U"مهندس", U"طبيب", U"شخص",   U"فندق", U"مطعم",  U"شارع", U"مقعد", U"كيس",   U"كوب",
    U"صحن",  U"سطر",  U"حرف",  U"مثال", U"قرن",   U"جيل",   U"دور",  U"مكان",  U"بلد",  U"قرار", U"طابق",  U"نوع"};

bool arabic_letter(char32_t c)
{
    return c >= U'\u0621' && c <= U'\u064A';
}

// Words after which the counted noun is the subject, in the nominative
// ("عندي سيارتان", "هناك كتابان").
constexpr std::array<std::u32string_view, 17> nominative_before = {
    U"عندي", U"عندك", U"عنده", U"عندها", U"عندنا", U"عندهم", U"لدي",  U"لديه", U"لديها",
    U"لدينا", U"لديهم", U"لدى", U"هناك", U"هنالك", U"يوجد", U"توجد", U"فقط"};

// Verbs of passing, being, arriving, remaining and the like, which take no
// object: the counted noun after one is their subject ("مرت دقيقتان", "وصل
// طالبان"). Sorted.
constexpr auto intransitive_before = std::to_array<std::u32string_view>({
    U"انتهت", U"انتهى", U"بقي", U"بقيت", U"تأتي", U"تبقت", U"تبقى", U"تحضر", U"تصل", U"تكون",
    U"تمر", U"تمضي", U"جاء", U"جاءت", U"جلس", U"جلست", U"حدث", U"حدثت", U"حضر", U"حضرت", U"خرج",
    U"خرجت", U"دخل", U"دخلت", U"ذهب", U"ذهبت", U"سافر", U"سافرت", U"ظهر", U"ظهرت", U"عاش", U"عاشت",
    U"غاب", U"غابت", U"فاز", U"فازت", U"قام", U"قامت", U"كان", U"كانت", U"مات", U"ماتت", U"مر",
    U"مرت", U"مضت", U"مضى", U"نام", U"نامت", U"نجح", U"نجحت", U"وصل", U"وصلت", U"وقع", U"وقعت",
    U"يأتي", U"يبقى", U"يحضر", U"يصل", U"يكون", U"يمر", U"يمضي",
});

// Whether word is one of those verbs, alone or after "و" or "ف" ("ومرت").
bool intransitive_verb(std::u32string_view word)
{
    const auto listed = [](std::u32string_view w) {
        return std::binary_search(intransitive_before.begin(), intransitive_before.end(), w);
    };
    return listed(word) || (word.size() > 2 && (word[0] == U'و' || word[0] == U'ف') && listed(word.substr(1)));
}

// The dual's ending: "ان" opening the sentence, after a word of
// nominative_before, after a definite noun, whose subject or predicate it
// is ("الثمن دولاران", "في البيت غرفتان"), or after a verb that takes no
// object ("مرت دقيقتان"); "ين" after a preposition or another verb ("في
// ساعتين", "اشتريت سيارتين") and anywhere else.
std::u32string_view dual_ending(std::u32string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end > 0 && text[end - 1] == U' ')
        --end;
    std::size_t start = end;
    while (start > 0 && text[start - 1] != U' ')
        --start;
    const std::u32string_view before = text.substr(start, end - start);
    const bool nominative = before.empty() || before.starts_with(U"ال") ||
                            std::find(nominative_before.begin(), nominative_before.end(), before) != nominative_before.end() ||
                            intransitive_verb(before);
    return nominative ? U"ان" : U"ين";
}

// "2 سيارة" is "سيارتان" and "2 كتاب" "كتابان": two counts a singular noun
// by its dual, in the case its place wants (`dual_ending`). A noun with the
// article, or one that is neither feminine in "ة" nor listed, keeps its
// number.
std::optional<CodePoints> dual_nouns(std::span<const char32_t> chars)
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(U"2 "); at != std::u32string_view::npos; at = text.find(U"2 ", at + 1)) {
        if (at > 0 && !(text[at - 1] == U' ' || text[at - 1] == U'(' || text[at - 1] == U'\u00A0'))
            continue;
        const std::size_t start = at + 2;
        std::size_t end = start;
        while (end < text.size() && arabic_letter(text[end]))
            ++end;
        if (end - start < 2 || (end < text.size() && (is_alphabetic(text[end]) || (text[end] >= U'0' && text[end] <= U'9'))))
            continue;
        const std::u32string_view noun = text.substr(start, end - start);
        if (noun.starts_with(U"ال"))
            continue;
        const bool feminine = noun.back() == U'ة';
        if (!feminine && std::find(masculine_duals.begin(), masculine_duals.end(), noun) == masculine_duals.end())
            continue;
        const std::u32string_view ending = dual_ending(text, at);
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(at));
        out->insert(out->end(), noun.begin(), feminine ? noun.end() - 1 : noun.end());
        if (feminine)
            out->push_back(U'ت');
        out->insert(out->end(), ending.begin(), ending.end());
        copied = end;
        at = end - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace

namespace {

// Beginnings of the words of a match or its result ("فاز الفريق 2-1",
// "انتهت المباراة 1:1"): two numbers joined by "-" or ":" beside one are a
// score, read with مقابل.
constexpr std::array<std::u32string_view, 22> score_words = {
    U"فاز", U"فوز", U"بفوز", U"يفوز", U"خسر", U"بخسارة", U"هزم", U"تغلب", U"تعادل", U"بالتعادل", U"انتهت", U"انتهى",
    U"المباراة", U"مباراة", U"نتيجة", U"بنتيجة", U"النتيجة", U"النهائي", U"الشوط", U"أهداف", U"هدف", U"لقاء"};
constexpr std::array<std::u32string_view, 2> time_words_before = {U"الساعة", U"الساعه"};

std::optional<CodePoints> join_scores(std::span<const char32_t> chars)
{
    static const ScoreAndRangeWords words{score_words, {}, time_words_before, {}, U" مقابل ", U"", {}, {}};
    return join_scores_and_ranges(chars, words);
}

} // namespace

std::optional<CodePoints> ar_preprocess(std::span<const char32_t> input)
{
    std::optional<CodePoints> ascii = ascii_digits(input);
    if (std::optional<CodePoints> scored = join_scores(ascii ? std::span<const char32_t>(*ascii) : input))
        ascii = std::move(scored);
    const std::optional<CodePoints> centuries = century_numbers(ascii ? std::span<const char32_t>(*ascii) : input);
    std::span<const char32_t> chars =
        centuries ? std::span<const char32_t>(*centuries) : ascii ? std::span<const char32_t>(*ascii) : input;
    std::optional<CodePoints> duals = dual_nouns(chars);
    if (duals)
        chars = *duals;
    std::optional<CodePoints> joined = join_digit_groups(chars, U",");
    if (joined)
        return joined;
    if (duals)
        return duals;
    return centuries ? centuries : ascii;
}

namespace {

using ListVerbalizer = std::optional<std::string> (*)(const FieldList&);
constexpr TokenClass<ListVerbalizer> token_classes[] = {
    {"cardinal", ar_cardinal_verbalize}, {"decimal", ar_decimal_verbalize},
    {"date", ar_date_verbalize},         {"measure", ar_verbalize_measure},
    {"money", ar_verbalize_money},       {"time", ar_verbalize_time},
    {"fraction", ar_fraction_verbalize}, {"ordinal", integer_field},
    {"telephone", ar_verbalize_telephone}, {"electronic", ar_electronic_verbalize},
};

} // namespace

std::optional<std::string> ar_verbalize_token(const FieldList& fields)
{
    if (auto word = verbalize_plain_word(fields))
        return word;
    const auto text = verbalize_token_class(fields, token_classes);
    if (!text)
        return std::nullopt;
    return nbsp_to_space(*text);
}

namespace {

std::optional<std::string> ar_verbalize_items(const TokenItems& items)
{
    std::string out;
    out.reserve(bytes_per_token * items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        if (item.size() != 1 || item.front().key != "tokens" || item.front().kind != TokenField::Kind::nested)
            return std::nullopt;
        if (i > 0)
            out.push_back(' ');
        const FieldList& tokens = item.front().children;
        if (auto direct = direct_reading(tokens)) {
            out += *direct;
            continue;
        }
        auto spoken = permute_verbalize(tokens, ar_verbalize_token);
        if (!spoken)
            return std::nullopt;
        out += *spoken;
    }
    return out;
}

} // namespace

namespace {

// The number after "مقابل" in a score is genitive: "اثنان" is "اثنين",
// "اثنا عشر" is "اثني عشر", and the tens in "-ون" end in "-ين"
// ("أربعة مقابل اثنين", "مقابل واحد وعشرين").
void genitive_after_against(std::string& out)
{
    constexpr std::string_view against = "مقابل ";
    constexpr std::array<std::string_view, 8> tens = {"عشرون", "ثلاثون", "أربعون", "خمسون",
                                                      "ستون",  "سبعون",  "ثمانون", "تسعون"};
    constexpr std::string_view plural = "ون";
    for (std::size_t at = out.find(against); at != std::string::npos; at = out.find(against, at + 1)) {
        std::size_t word = at + against.size();
        for (int n = 0; n < 3 && word < out.size(); ++n) {
            const std::size_t end = std::min(out.find(' ', word), out.size());
            std::string_view w = std::string_view(out).substr(word, end - word);
            while (!w.empty() && std::string_view(".,;:!?").find(w.back()) != std::string_view::npos)
                w.remove_suffix(1);
            const bool joined = w.starts_with("و");
            const std::string_view bare = joined ? w.substr(std::string_view("و").size()) : w;
            const std::size_t bare_at = word + (w.size() - bare.size());
            if (n == 0 && (bare == "اثنان" || bare == "اثنا")) {
                const std::string_view ending = bare == "اثنان" ? "ان" : "ا";
                out.replace(bare_at + bare.size() - ending.size(), ending.size(), bare == "اثنان" ? "ين" : "ي");
            } else if (std::find(tens.begin(), tens.end(), bare) != tens.end()) {
                out.replace(bare_at + bare.size() - plural.size(), plural.size(), "ين");
            } else if (n > 0 && !joined && bare != "عشر" && bare != "عشرة") {
                break;
            }
            word = std::min(out.find(' ', word), out.size()) + 1;
        }
    }
}

} // namespace

std::optional<std::string> ar_verbalize_sentence(const Language&, const TokenItems& items)
{
    std::optional<std::string> out = verbalize_with_counted_nouns(items, ar_counted_form, ar_verbalize_items);
    // A clock time says "الساعة" itself: the word written before it is not
    // said twice ("الساعة 7:15").
    constexpr std::string_view twice = "الساعة الساعة ";
    for (std::size_t at = out ? out->find(twice) : std::string::npos; at != std::string::npos; at = out->find(twice, at))
        out->erase(at, twice.size() - std::string_view("الساعة ").size());
    if (out)
        genitive_after_against(*out);
    return out;
}

} // namespace tavro::normaliser::ar
