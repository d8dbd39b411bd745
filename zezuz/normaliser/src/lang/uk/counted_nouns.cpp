// The form a counted noun asks of the one or two that ends a number: "одна
// сестра", "одну статтю", "одне місто", "дві книги".

#include "lang/uk/counted_nouns.h"

#include "lang/common/counted_noun.h"
#include "lang/common/letters.h"
#include "lang/uk/number_words.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::uk {
namespace {

// Feminine plurals after two, three and four; masculine ones end alike
// ("два квитки", "два тижні"), so only the list tells them apart.
constexpr std::array<std::string_view, 64> feminine_plurals = {
    "книги",   "книжки",   "хвилини",  "години",   "секунди",  "жінки",    "сестри",   "дочки",
    "доньки",  "кімнати",  "статті",   "сторінки", "гривні",   "копійки",  "доби",     "ночі",
    "дівчини", "дівчинки", "подруги",  "машини",   "квартири", "школи",    "мови",     "країни",
    "частини", "пляшки",   "чашки",    "склянки",  "речі",     "ідеї",     "хвилинки", "таблетки",
    "ложки",   "картки",   "газети",   "пісні",    "фотографії", "зірки",  "дороги",   "річки",
    "гори",    "руки",     "ноги",     "команди",  "групи",    "партії",   "серії",    "перемоги",
    "поразки", "спроби",   "нагороди", "медалі",   "людини",   "тітки",    "бабусі",   "мами",
    "кішки",   "корови",   "вулиці",   "станції",  "лекції",   "години",   "пари",     "зміни"};
// Masculine nouns in -а and -я ("один суддя"), neuter ones in -я ("одне
// завдання" has its own ending).
constexpr std::array<std::string_view, 6> masculine_in_a = {"суддя", "староста", "тато", "дядько", "батько", "дідусь"};
constexpr std::array<std::string_view, 14> masculine_accusatives = {
    "сина", "брата", "кота", "пса", "друга", "хлопця", "чоловіка", "онука", "учня", "студента", "лікаря",
    "сусіда", "коня", "дідуся"};

bool ends_in(std::string_view word, std::initializer_list<std::string_view> endings)
{
    for (std::string_view ending : endings)
        if (word.size() > ending.size() && word.ends_with(ending))
            return true;
    return false;
}

// The word one space after end, its first capital made small for ASCII
// only (counted nouns are written small).
std::string word_after(std::span<const char32_t> chars, std::size_t end)
{
    std::string word;
    if (end + 1 >= chars.size() || chars[end] != U' ')
        return word;
    for (std::size_t at = end + 1; at < chars.size() && is_letter_any_script(chars[at]); ++at)
        append_utf8(word, chars[at]);
    return word;
}

std::string with_last_word(std::string words, std::string_view from, std::string_view to)
{
    if (words == from || words.ends_with(" " + std::string(from)))
        words.replace(words.size() - from.size(), from.size(), to);
    return words;
}

// Nouns of a place in an order in the locative singular ("у 5 класі") and
// the genitive singular ("учні 5 класу"): a number before them is its
// ordinal, as no count takes these forms.
constexpr std::array<std::string_view, 14> ordinal_locatives = {
    "класі", "поверсі", "курсі", "розділі", "пункті", "турі", "раунді",
    "таймі", "під'їзді", "вагоні", "секторі", "етапі", "місці", "ряді"};
constexpr std::array<std::string_view, 11> ordinal_genitives = {
    "класу", "поверху", "курсу", "розділу", "пункту", "туру", "раунду", "тайму", "під'їзду", "сектора", "етапу"};

} // namespace

std::optional<std::string> uk_ordinal_before_noun(std::string_view digits, std::span<const char32_t> chars,
                                                  std::size_t end)
{
    if (digits.empty() || digits.size() > 3 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::string noun = word_after(chars, end);
    if (is_listed(ordinal_locatives, noun))
        return uk_ordinal_words(digits, 4);
    if (is_listed(ordinal_genitives, noun))
        return uk_ordinal_words(digits, 3);
    return std::nullopt;
}

std::optional<std::string> uk_counted_words(std::string_view digits, const std::string& words,
                                            std::span<const char32_t> chars, std::size_t end)
{
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const unsigned units = static_cast<unsigned>(digits.back() - '0');
    const bool teen = digits.size() >= 2 && digits[digits.size() - 2] == '1';
    if (teen || (units != 1 && units != 2))
        return std::nullopt;
    const std::string noun = word_after(chars, end);
    if (noun.size() < 4)
        return std::nullopt;
    if (units == 2) {
        if (!is_listed(feminine_plurals, noun))
            return std::nullopt;
        return with_last_word(words, "два", "дві");
    }
    if (is_listed(masculine_in_a, noun))
        return std::nullopt;
    // Masculine animate nouns in the accusative, whose "-а" a feminine
    // noun's nominative has too ("маю одного сина").
    if (is_listed(masculine_accusatives, noun))
        return with_last_word(words, "один", "одного");
    // "одне завдання", "одне місто", "одне поле".
    if (ends_in(noun, {"ння", "ття", "сся", "ззя", "о", "е"}))
        return with_last_word(words, "один", "одне");
    if (ends_in(noun, {"а", "я"}))
        return with_last_word(words, "один", "одна");
    // "одну статтю", "одну книгу": a feminine noun's accusative.
    if (ends_in(noun, {"у", "ю"}))
        return with_last_word(words, "один", "одну");
    return std::nullopt;
}

} // namespace tavro::normaliser::uk
