/*
 * Turns French text into spoken words through one language object. Preprocessing rewrites the
 * characters first: section numbers, clock times, halves, articles before fractions, Roman
 * numerals, scores and ranges take forms that are easier to read. The tagger group, the units
 * tagger and the telephone tagger then see that text, while the span tagger leaves spaces, ASCII
 * digits and ASCII letters to them. Verbalising works on single tokens, and a sentence pass
 * afterwards lets a number ending in "un" agree with a feminine noun. Each rewriting step returns
 * nothing when it changed nothing, and its caller then keeps the text it had.
 */
#include "lang/fr/french.h"

#include "lang/common/feminine_agreement.h"
#include "lang/common/letters.h"
#include "lang/common/rewrites_in_turn.h"
#include "lang/common/roman_context.h"
#include "lang/common/section_numbers.h"
#include "lang/fr/avenue.h"
#include "lang/fr/number_words.h"
#include "lang/fr/scores_ranges.h"
#include "lang/fr/taggers/taggers.h"
#include "lang/fr/verbalize/verbalizers.h"
#include "make_language.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace tavro::normaliser::fr {
namespace {

constexpr std::int64_t fr_span_matcher_weight = 2100000;
// Below the span matcher and plain words, so that a sign after a number is read.
constexpr std::int64_t fr_unit_weight = 1000000;

// The constructor of FrenchLanguage hands the addresses of these objects to its tagger group. They
// have static storage, so the addresses hold for the rest of the program once the objects are
// built.
const FrWhitelistTagger whitelist;
const FrDateTagger date;
const FrCardinalTagger cardinal;
const FrFractionTagger fraction;
const FrOrdinalTagger ordinal;
const FrDecimalTagger decimal;
const FrWordTagger word;

} // namespace

void FrenchSpanTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The next statement reads chars[pos], so a position at or past the end has to stop here. It
    // is treated as a caller's mistake and throws, where a position without an offer just returns.
    if (pos >= chars.size())
        throw std::logic_error("the French span tagger was asked past the end of the sentence");
    const char32_t c = chars[pos];
    // Only ASCII letters are held back: a sign such as "€" goes on to the matcher, and so does an
    // accented letter such as "é".
    if (c == ' ' || (c >= '0' && c <= '9') || is_ascii_letter(c))
        return;
    scan_special_span(matcher_, chars, pos, {}, out);
}

void FrenchSpanTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    matcher_.render(chars, start, candidate);
}

bool FrenchSpanTagger::repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const
{
    // This tagger holds back only where the matcher offers nothing.
    return matcher_.repeats_offers(chars, start, pos);
}

namespace {

// Units, currencies and signs after a number; "1" agrees with the feminine ones.
constexpr std::array<NumberUnit, 21> units = {{
    {"€", "euro", "euros", {}, true},
    {"$", "dollar", "dollars", {}, true},
    {"£", "livre", "livres", "une livre", true},
    {"km/h", "kilomètre à l'heure", "kilomètres à l'heure"},
    {"km", "kilomètre", "kilomètres"},
    {"m", "mètre", "mètres"},
    {"cm", "centimètre", "centimètres"},
    {"mm", "millimètre", "millimètres"},
    {"kg", "kilo", "kilos"},
    {"g", "gramme", "grammes"},
    {"t", "tonne", "tonnes", "une tonne"},
    {"l", "litre", "litres"},
    {"L", "litre", "litres"},
    {"cl", "centilitre", "centilitres"},
    {"ml", "millilitre", "millilitres"},
    {"h", "heure", "heures", "une heure"},
    {"min", "minute", "minutes", "une minute"},
    {"s", "seconde", "secondes", "une seconde"},
    {"°C", "degré Celsius", "degrés Celsius"},
    {"°", "degré", "degrés"},
    {"ha", "hectare", "hectares"},
}};

// Reads the two digits of a money amount's cents. "05" takes the unit word of 5 alone, "50" goes
// through the two-digit speller, and "00" has no reading because fr_unit_word gives none for zero.
// The caller must pass at least two characters, since both are read without a size check.
std::optional<std::string> cents_words(std::string_view digits)
{
    std::string out;
    if (digits[0] == '0') {
        const auto unit = fr_unit_word(static_cast<char32_t>(digits[1]));
        if (!unit)
            return std::nullopt;
        return std::string(*unit);
    }
    // On failure the speller may already have written the tens into out. The text is local and is
    // dropped with the empty result, so no half-spelled number gets out.
    if (!fr_push_two_digits(static_cast<char32_t>(digits[0]), static_cast<char32_t>(digits[1]), out))
        return std::nullopt;
    return out;
}

// A number abroad: after its country code, pairs read as numbers and
// other groups digit by digit ("plus quarante et un vingt-deux trois quatre
// cinq soixante-sept quatre-vingt-neuf").
constexpr std::array<std::string_view, 1> telephone_shapes = {"+:*"};

// Reads a telephone group as one number only where that is unambiguous to the ear: "7" is a unit
// word and "22" a two-digit number. "0", "05" and groups of three or more digits give nothing,
// because a leading zero would be lost in a number word.
std::optional<std::string> pair_words(std::string_view digits)
{
    std::string out;
    if (digits.size() == 1) {
        if (const auto unit = fr_unit_word(static_cast<char32_t>(digits[0])))
            return std::string(*unit);
        return std::nullopt;
    }
    if (digits.size() != 2 || digits[0] == '0' ||
        !fr_push_two_digits(static_cast<char32_t>(digits[0]), static_cast<char32_t>(digits[1]), out))
        return std::nullopt;
    return out;
}

// The digit words stand in the order of their digits, zero first. The same pair reader is passed
// for both of the last two fields, so the two follow the same rule on leading zeros.
const TelephoneShapes telephone_words{
    telephone_shapes,
    {"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"},
    "plus",
    " ",
    telephone_shape_weight,
    pair_words,
    pair_words,
};

constexpr std::array<std::u32string_view, 2> centuries = {U"siècle", U"siècles"};
constexpr std::array<std::u32string_view, 10> counted_by_numerals = {
    U"chapitre", U"tome", U"acte", U"partie", U"article", U"volume", U"titre", U"livre", U"scène", U"chant"};
constexpr std::array<std::u32string_view, 5> ordinal_marks = {U"e", U"er", U"ème", U"re", U"è"};

// "XIXe siècle" is "19e siècle"; "Louis XIV" is "Louis 14" and "Ier" "1er".
std::string roman_as_read(unsigned value, std::u32string_view)
{
    return value == 1 ? std::string("1er") : std::to_string(value);
}

// The two functions agree on 1, which both write "1er", and differ above it: the lambda adds the
// ordinal "e", so 19 becomes "19e", while roman_as_read leaves 14 as "14".
const RomanContexts roman_contexts{
    centuries,
    {},
    counted_by_numerals,
    ordinal_marks,
    [](unsigned value, std::u32string_view) { return value == 1 ? std::string("1er") : std::to_string(value) + "e"; },
    roman_as_read,
};

NumberUnits fr_number_units()
{
    return NumberUnits{units, cents_words, fr_unit_weight};
}

} // namespace

// taggers_ holds the addresses of this object's own members, so a copy of the object would point
// back into the first one. Use it by reference, as fr_language returns it.
FrenchLanguage::FrenchLanguage()
    : group_({&whitelist, &date, &cardinal, &fraction, &ordinal, &decimal, &word}), units_(fr_number_units()),
      telephones_(telephone_words), span_tagger_(span_matcher_new(fr_span_matcher_weight))
{
}

namespace {

// Feminine nouns that a number ending in "un" counts ("vingt et une heures").
constexpr std::string_view feminine_nouns[] = {
    "heure",    "heures",   "minute",  "minutes",  "seconde",  "secondes", "semaine", "semaines", "année",
    "années",   "journée",  "journées", "nuit",    "nuits",    "fois",     "personne", "personnes", "femme",
    "femmes",   "fille",    "filles",  "tonne",    "tonnes",   "page",     "pages",   "voiture",  "voitures",
    "maison",   "maisons",  "ville",   "villes",   "chose",    "choses",   "pomme",   "pommes",   "chambre",
    "chambres", "lettre",   "lettres", "idée",     "idées",    "histoire", "histoires", "place", "places",
    "étoile",   "étoiles",  "fleur",   "fleurs",   "chanson",  "chansons", "équipe",  "équipes",  "bouteille",
    "bouteilles", "table",  "tables",  "question", "questions", "élève",   "élèves",  "école",    "écoles"};

// More feminine nouns in the singular ("une sœur"; "sœurs" is found by its
// singular), endings only feminine nouns have, and the masculine nouns that
// end so all the same.
constexpr std::string_view more_feminine_nouns[] = {
    "sœur",  "mère",   "tante",  "amie",    "cousine", "nièce",  "fête",    "soirée", "rue",    "route",
    "porte", "fenêtre", "chaise", "tasse",  "boîte",   "langue", "main",    "jambe",  "tête",   "salle",
    "classe", "leçon", "photo",  "carte",   "robe",    "chemise", "veste",  "jupe",   "église", "gare",
    "ligne", "bière",  "victoire", "famille", "fois",  "heure",  "nuit",    "fleur",  "chanson", "raison",
    "crêpe", "lampe",  "nappe",  "étape",   "tarte",   "assiette", "pièce", "plage",  "image"};
// These endings are tried last, after both noun lists and the masculine exceptions. A new ending
// therefore needs its masculine nouns added to masculine_despite_ending, or "un" before them turns
// into "une".
constexpr std::string_view feminine_endings[] = {"tion", "sion", "té",  "ette", "ance", "ence", "ise", "ière",
                                                 "elle", "esse", "ée",  "ure",  "ade",  "ude",  "ille", "oule",
                                                 "ine",  "ie",   "oupe"};
constexpr std::string_view masculine_despite_ending[] = {
    "musée",  "lycée",   "trophée",  "été",       "comité",   "côté",     "pâté",    "squelette", "murmure",
    "stade",  "grade",   "prélude",  "interlude", "gorille",  "vaudeville", "domaine", "capitaine", "magazine",
    "platine", "incendie", "génie",  "parapluie", "sosie",    "messie",   "foie",    "groupe",    "moule",
    "mille",   "moine",   "patrimoine"};

// Decides the gender from word lists first and endings last. "stations" is in no list, loses its
// "s", and counts as feminine through "tion"; "musées" becomes "musée", which the masculine list
// catches. A noun that nothing matches counts as not feminine, so its number stays as it is.
bool feminine_noun(std::string_view noun)
{
    const std::string word = ascii_lower_first(noun);
    if (is_listed(feminine_nouns, word))
        return true;
    // One final "s" or "x" is cut from a word of more than two bytes, whether or not it marks a
    // plural. The view points into word, which must outlive it. The first list is searched before
    // this cut, so it holds plurals and words such as "fois" in full.
    const std::string_view singular =
        word.size() > 2 && (word.ends_with('s') || word.ends_with('x')) ? std::string_view(word).substr(0, word.size() - 1)
                                                                          : std::string_view(word);
    if (is_listed(more_feminine_nouns, singular))
        return true;
    // This has to come before the endings: "musée" ends in "ée" and "stade" in "ade", and the loop
    // below would call both feminine.
    if (is_listed(masculine_despite_ending, singular))
        return false;
    for (std::string_view ending : feminine_endings)
        if (singular.size() > ending.size() && singular.ends_with(ending))
            return true;
    return false;
}

// Works on the spelled number, not on digits. "vingt et un" before "heures" becomes "vingt et
// une", and "quatre-vingt-un" before "pages" becomes "quatre-vingt-une". The space or hyphen asked
// for before "un" keeps out words that merely end in those letters, such as "commun". An empty
// result means the number needs no change.
std::optional<std::string> fr_counted_form(std::string_view number, std::string_view noun)
{
    if (!(number == "un" || number.ends_with(" un") || number.ends_with("-un")) || !feminine_noun(noun))
        return std::nullopt;
    return std::string(number) + "e";
}

} // namespace

std::optional<std::string> FrenchLanguage::verbalize_sentence(const TokenItems& items) const
{
    return verbalize_agreeing_sentence(*this, items, fr_counted_form);
}

namespace {

bool fr_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// "8h15" and "20h30", the clock times of French writing, spaced as "8 h 15",
// which the readers of hours read.
std::optional<CodePoints> space_glued_hours(std::span<const char32_t> chars)
{
    // Stays empty until the first match, so that an unchanged text costs no copy and the caller
    // can tell that nothing was done. copied is the index of the first input character not yet
    // written to out.
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    // Starting at 1 and stopping two short of the end keeps h - 1, h + 1 and h + 2 inside the
    // text. The bound is written as a sum because a subtraction from the size would wrap round on
    // a very short text.
    for (std::size_t h = 1; h + 2 < chars.size(); ++h) {
        if (chars[h] != U'h' || !fr_digit(chars[h - 1]) || !fr_digit(chars[h + 1]) || !fr_digit(chars[h + 2]))
            continue;
        std::size_t a = h;
        while (a > 0 && fr_digit(chars[a - 1]))
            --a;
        const std::size_t b = h + 3;
        // The hour has one or two digits and no letter just before it, and exactly two minute
        // digits follow with no letter or digit after them. "123h15", "A8h15" and "8h150" are
        // therefore left alone.
        if (h - a > 2 || (a > 0 && (is_letter_any_script(chars[a - 1]) || fr_digit(chars[a - 1]))) ||
            (b < chars.size() && (fr_digit(chars[b]) || is_letter_any_script(chars[b]))))
            continue;
        unsigned hours = 0;
        for (std::size_t k = a; k < h; ++k)
            hours = hours * 10 + static_cast<unsigned>(chars[k] - U'0');
        // Only a time of the 24-hour clock is spaced: "23h59" passes, while "24h00" fails on the
        // hour and "8h60" on the first minute digit.
        if (hours > 23 || chars[h + 1] > U'5')
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(h));
        out->insert(out->end(), {U' ', U'h', U' '});
        // Resumes after the "h", which has just been written with its spaces. For "8h15" out holds
        // "8 h " here, and the final copy adds "15" to give "8 h 15".
        copied = h + 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Whether "de", "du", "des" or "d'" stands at at: what a fraction before it
// is a part of ("le 3/4 de la bouteille").
bool of_what(std::u32string_view text, std::size_t at)
{
    // The index is clamped because substr throws when it starts past the end, and a caller may
    // pass the position after the last character.
    const std::u32string_view rest = text.substr(std::min(at, text.size()));
    if (rest.starts_with(U"d'") || rest.starts_with(U"d\u2019"))
        return true;
    // The word has to end here, at a space or at the end of the text, so that "demi" and "dessert"
    // are not taken for "de" and "des". The elided "d'" above needs no such test.
    for (std::u32string_view word : {U"de", U"du", U"des"})
        if (rest.starts_with(word) && (rest.size() == word.size() || rest[word.size()] == U' '))
            return true;
    return false;
}

// "le 3/4 de la bouteille" is "les 3/4 de la bouteille" and "au 2/3 du
// chemin" "aux 2/3 du chemin": a fraction of more than one part before what
// it is a part of takes the plural article.
std::optional<CodePoints> plural_fraction_articles(std::span<const char32_t> chars)
{
    static constexpr std::array<std::pair<std::u32string_view, std::u32string_view>, 8> plurals = {{
        {U"le", U"les"},
        {U"la", U"les"},
        {U"Le", U"Les"},
        {U"La", U"Les"},
        {U"au", U"aux"},
        {U"Au", U"Aux"},
        {U"du", U"des"},
        {U"Du", U"Des"},
    }};
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t slash = text.find(U'/'); slash != std::u32string_view::npos; slash = text.find(U'/', slash + 1)) {
        // Both scans go one digit further than a fraction may have, up to three digits on each
        // side. A longer number then shows as too long and is refused below, where a scan that
        // stopped at two would read "123/4" as "23/4".
        std::size_t a = slash;
        while (a > 0 && fr_digit(text[a - 1]) && slash - a < 3)
            --a;
        std::size_t b = slash + 1;
        while (b < text.size() && fr_digit(text[b]) && b - slash < 4)
            ++b;
        // The order of these tests matters: a < 2 comes before text[a - 1] and the size test
        // before text[b], so neither index leaves the text. An a of at least 2 also leaves room
        // for a word and the space after it.
        if (a == slash || slash - a > 2 || b == slash + 1 || b - slash > 3 || a < 2 || text[a - 1] != U' ' ||
            b >= text.size() || text[b] != U' ' || !of_what(text, b + 1))
            continue;
        unsigned numerator = 0;
        for (std::size_t k = a; k < slash; ++k)
            numerator = numerator * 10 + static_cast<unsigned>(text[k] - U'0');
        unsigned denominator = 0;
        for (std::size_t k = slash + 1; k < b; ++k)
            denominator = denominator * 10 + static_cast<unsigned>(text[k] - U'0');
        // Only a fraction of several parts and less than a whole takes the plural: "3/4" passes,
        // while "1/4" and "3/2" keep their article. Both numbers have at most two digits, so the
        // sums above cannot overflow.
        if (numerator < 2 || denominator <= numerator)
            continue;
        // The word before the fraction runs from start to end, the index of the space after it. In
        // "le 3/4 de la bouteille" a is 3, end is 2 and start is 0, which gives "le".
        const std::size_t end = a - 1;
        std::size_t start = end;
        while (start > 0 && text[start - 1] != U' ')
            --start;
        const std::u32string_view before = text.substr(start, end - start);
        const auto plural = std::find_if(plurals.begin(), plurals.end(), [&](const auto& p) { return p.first == before; });
        // The copy below runs from copied to start, so a word that begins before copied must be
        // skipped or the range would run backwards.
        if (plural == plurals.end() || start < copied)
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.begin() + static_cast<std::ptrdiff_t>(start));
        out->insert(out->end(), plural->second.begin(), plural->second.end());
        // The space and the fraction are not written yet: they stay in the input and go out with
        // the next copy, which here gives "les" and then " 3/4 de la bouteille".
        copied = end;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Whether the fraction written before i ends there: at the text's end or
// before a mark that closes a phrase (a full stop or comma before no digit).
bool closes_fraction(std::u32string_view text, std::size_t i)
{
    // i may equal the size of the text but not exceed it, since the character at i is read next.
    // The digit test after a full stop or comma keeps "1/2,5" from counting as a finished
    // fraction.
    if (i == text.size())
        return true;
    const char32_t c = text[i];
    if (c == U'.' || c == U',')
        return i + 1 == text.size() || !is_ascii_digit(text[i + 1]);
    return c == U';' || c == U':' || c == U'!' || c == U'?' || c == U')' || c == U'\u00BB' || c == U'"' ||
           c == U'\u2026';
}

// "le 1/2 litre" is "le demi-litre", "une 1/2 heure" "une demi-heure": a
// half after an article is said "demi" joined to its noun; a third or a
// quarter there is "tiers" or "quart" ("le quart de tasse").
std::optional<CodePoints> half_after_articles(std::span<const char32_t> chars)
{
    static constexpr std::array<std::u32string_view, 8> articles = {U"le", U"la", U"un", U"une",
                                                                    U"Le", U"La", U"Un", U"Une"};
    static constexpr std::array<std::u32string_view, 5> not_nouns = {U"de", U"du", U"des", U"et", U"ou"};
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    // at is the index of the space before the "1". Searching with that space keeps "11/2" from
    // matching on its second digit, and means that a fraction opening the text is not found.
    for (std::size_t at = text.find(U" 1/"); at != std::u32string_view::npos; at = text.find(U" 1/", at + 1)) {
        if (at + 3 >= text.size() || text[at + 3] < U'2' || text[at + 3] > U'4')
            continue;
        const bool spaced = at + 4 < text.size() && text[at + 4] == U' ';
        // "un 1/2." or "un 1/4," end with the fraction.
        const bool ends = !spaced && closes_fraction(text, at + 4);
        // The denominator must be a single digit. In "1/25" the "2" is followed by another digit,
        // which is neither a space nor a closing mark, so the fraction stays as written.
        if (!spaced && !ends)
            continue;
        const char32_t denominator = text[at + 3];
        std::size_t start = at;
        while (start > 0 && text[start - 1] != U' ')
            --start;
        const std::u32string_view before = text.substr(start, at - start);
        // The next word starts at at + 5, after the space. Without a space end stays just past the
        // denominator and the noun is empty. A space that ends the text gives an empty noun as
        // well.
        std::size_t end = spaced ? at + 5 : at + 4;
        while (end < text.size() && is_letter_any_script(text[end]))
            ++end;
        const std::u32string_view noun = spaced ? text.substr(at + 5, end - at - 5) : std::u32string_view{};
        // The article may follow an elided word ("qu'un", "d'une").
        const std::size_t elided = before.find_last_of(U"'\u2019");
        const std::u32string_view article = elided == std::u32string_view::npos ? before : before.substr(elided + 1);
        const bool indefinite = article.size() >= 2 && (article[0] == U'u' || article[0] == U'U') &&
                                std::find(articles.begin(), articles.end(), article) != articles.end();
        // "un 1/2 de bière" is "un demi de bière", "une 1/2." "une demie.":
        // after "un" or "une" a part that names no noun after it is said
        // alone, as the noun the article goes with.
        if (indefinite && (!spaced || (noun.empty() && at + 5 < text.size() && !is_ascii_digit(text[at + 5])) ||
                           (denominator == U'2' &&
                            (std::find(not_nouns.begin(), not_nouns.end(), noun) != not_nouns.end() ||
                             (end < text.size() && (text[end] == U'\'' || text[end] == U'\u2019')))))) {
            // Reached when the fraction closes its phrase, when the next character is neither
            // letter nor digit, or when a half meets a word of not_nouns or an elided one ("un 1/2
            // d'eau"). "un 1/4 de tasse" is not handled here but by the last branch, which gives
            // "un quart de tasse".
            if (!out)
                out.emplace();
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                        chars.begin() + static_cast<std::ptrdiff_t>(at + 1));
            // An article of three letters is "une", which needs the feminine "demie"; "un" takes
            // "demi". "tiers" and "quart" do not vary.
            const std::u32string_view word = denominator == U'3'   ? U"tiers"
                                             : denominator == U'4' ? U"quart"
                                             : article.size() == 3 ? U"demie"
                                                                   : U"demi";
            out->insert(out->end(), word.begin(), word.end());
            // Skips just past the denominator, so the space or mark after it is kept. In "une
            // 1/2." at is 3, "une " and "demie" are written, and the copy resumes at 7 with the
            // full stop.
            copied = at + 4;
            continue;
        }
        if (!spaced)
            continue;
        if (denominator == U'2' && before.size() == 2 && (before[0] == U'l' || before[0] == U'L') &&
            std::find(articles.begin(), articles.end(), before) != articles.end() && of_what(text, at + 5)) {
            // "le 1/2 des gens" is "la moitié des gens".
            if (!out)
                out.emplace();
            // Copies only up to the article, because "moitié" brings its own: "le" has to go as
            // well, or "le la moitié" would result. This case comes before the general one, which
            // passes over a half followed by "de".
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                        chars.begin() + static_cast<std::ptrdiff_t>(start));
            const std::u32string_view half = before[0] == U'L' ? U"La moitié" : U"la moitié";
            out->insert(out->end(), half.begin(), half.end());
            copied = at + 4;
            continue;
        }
        if (std::find(articles.begin(), articles.end(), before) == articles.end() || noun.empty() ||
            (denominator == U'2' && (std::find(not_nouns.begin(), not_nouns.end(), noun) != not_nouns.end() ||
                                     (end < text.size() && (text[end] == U'\'' || text[end] == U'\u2019')))))
            continue;
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(at + 1));
        // "demi-" joins straight to its noun, while "tiers " and "quart " carry their own space.
        // That is why copied goes to at + 5, past the space of the input: "le 1/2 litre" becomes
        // "le " and "demi-" and "litre".
        const std::u32string_view word = denominator == U'2' ? U"demi-" : denominator == U'3' ? U"tiers " : U"quart ";
        out->insert(out->end(), word.begin(), word.end());
        copied = at + 5;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

constexpr auto section_words = std::to_array<std::u32string_view>(
    {U"version", U"édition", U"section", U"chapitre", U"chap.", U"clause", U"article", U"art.", U"paragraphe",
     U"alinéa", U"§"});
// "iOS 17.4.1" is a version too, where its last group is no year.
const SectionNumberWords section_numbers{section_words, {},    {}, U"point", U"version",
                                         false,         nullptr, false, true};

std::optional<CodePoints> prepare_numbers(std::span<const char32_t> given)
{
    // input may be a view into clocks, so clocks has to live until the end of the function. The
    // same holds for spaced and roman, which the later spans look into.
    const std::optional<CodePoints> clocks = fr_join_clock_ranges(given);
    const std::span<const char32_t> input = clocks ? std::span<const char32_t>(*clocks) : given;
    std::optional<CodePoints> spaced = space_glued_hours(input);
    // Carries the joined clock ranges forward when no glued hour was found. Without it spaced
    // would be empty at the end, and the change made by the first step would be lost.
    if (!spaced && clocks)
        spaced = clocks;
    // The new text is complete before it replaces spaced, so the span it was read from is no
    // longer needed when its storage goes. The next step follows the same pattern.
    if (std::optional<CodePoints> halves = half_after_articles(spaced ? std::span<const char32_t>(*spaced) : input))
        spaced = std::move(halves);
    if (std::optional<CodePoints> parts = plural_fraction_articles(spaced ? std::span<const char32_t>(*spaced) : input))
        spaced = std::move(parts);
    // Taken only after the last assignment to spaced, since an earlier view would point into
    // replaced storage.
    const std::span<const char32_t> chars = spaced ? std::span<const char32_t>(*spaced) : input;
    const std::optional<CodePoints> roman = rewrite_roman_numerals(chars, roman_contexts);
    std::optional<CodePoints> scored = fr_join_scores_and_ranges(roman ? *roman : chars);
    if (scored)
        return scored;
    // roman was made from chars and so contains the earlier changes too. Otherwise spaced is
    // returned, and it is empty only when none of the steps before it changed the text.
    return roman ? roman : spaced;
}

} // namespace

// A version or section number ("article 7.3") is read group by group before
// the clock, date and decimal readers see it; "av." of an address is written
// out first.
std::optional<CodePoints> FrenchLanguage::preprocess(std::span<const char32_t> given) const
{
    return rewrite_in_turn(
        given, fr_write_out_avenue,
        [](std::span<const char32_t> chars) { return rewrite_section_numbers(chars, section_numbers); },
        prepare_numbers);
}

std::optional<std::string> FrenchLanguage::verbalize_token(const FieldList& fields) const
{
    return fr_verbalize_token(fields);
}

const Language& fr_language() { return built_language_object<FrenchLanguage>(); }

} // namespace tavro::normaliser::fr
