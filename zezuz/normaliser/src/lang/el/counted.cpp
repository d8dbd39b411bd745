/*
 * Works out the gender a counted Greek noun wants from its spelling, and reshapes the number's
 * neuter words to match. el_counted_gender looks at stems before most endings, because masculine
 * and feminine forms can share an ending. el_may_agree is a quick text search for words that could
 * change, and el_counted_words applies a gender to one cardinal or to the ends of a range. No
 * state is kept between the calls, so the caller carries the gender from one to the next.
 */
#include "lang/el/counted.h"

#include "lang/el/number.h"

#include <array>
#include <initializer_list>
#include <span>

namespace tavro::normaliser::el {
namespace {

// Stems of masculine nouns whose forms also end as feminine ones do
// ("αγώνες" as "ώρες", "αγώνα" as "ώρα").
constexpr std::u32string_view masculine_stems[] = {
    U"αγών",    U"αιών",     U"χειμών",   U"καύσων",  U"μήν",      U"άντρ",     U"άνδρ",    U"παίκτ",
    U"μαθητ",   U"πελάτ",    U"εργάτ",    U"αθλητ",   U"φοιτητ",   U"καθηγητ",  U"επιβάτ",  U"στρατιώτ",
    U"ταξιδιώτ", U"γείτον",  U"θεατ",     U"νικητ",   U"πρωταθλητ", U"οδηγ",    U"επισκέπτ", U"κάτοικ",
    U"πολίτ",   U"ψαράδ",    U"μάγειρ",   U"Έλλην",   U"έλλην",    U"συγγραφ",  U"γον",
    U"πατέρ",   U"φύλακ",   U"ήρω",      U"ηθοποι",   U"αστυνομικ", U"γιατρ",
    U"δάσκαλ",  U"σταθμ",    U"διαγωνισμ", U"κολυμβητ"};
// Stems of feminine nouns in -ος ("περίοδοι", "οδοί").
constexpr std::u32string_view feminine_os_stems[] = {
    U"περίοδ", U"μέθοδ", U"είσοδ", U"έξοδ", U"οδ", U"διάμετρ", U"λεωφόρ", U"παράγραφ"};
// Feminine "αδελφές" as against masculine "αδελφοί": a stem alone does not
// tell, the ending does.
constexpr std::u32string_view both_stems[] = {U"αδελφ", U"αδερφ"};

// At most three characters may follow the stem, which leaves room for an ending but shuts out
// longer words. "οδηγοί" begins with the feminine stem "οδ", but its six characters pass that
// stem's limit of five, so it goes on to match the masculine "οδηγ".
bool has_stem(std::u32string_view word, std::span<const std::u32string_view> stems)
{
    for (const std::u32string_view stem : stems)
        if (word.starts_with(stem) && word.size() <= stem.size() + 3)
            return true;
    return false;
}

bool ends_any(std::u32string_view word, std::initializer_list<std::u32string_view> endings)
{
    for (const std::u32string_view ending : endings)
        if (word.ends_with(ending))
            return true;
    return false;
}

// Words too short or too common to be a counted noun ("ή", "και", "τις").
bool no_noun(std::u32string_view word)
{
    // Some of these end as nouns do: "τους" would pass for a masculine plural by its "ους", and
    // "της" for a masculine singular by its "ης".
    static constexpr std::array<std::u32string_view, 14> words{
        U"και", U"τις", U"τους", U"της", U"του", U"των", U"στις", U"στους", U"στης", U"στου", U"που", U"έως",
        U"μέχρι", U"είναι"};
    if (word.size() < 3)
        return true;
    for (const std::u32string_view w : words)
        if (word == w)
            return true;
    return false;
}

} // namespace

ElCountedGender el_counted_gender(std::u32string_view word, bool one)
{
    if (no_noun(word))
        return ElCountedGender::neuter;
    // The ending alone decides for these stems. A form with neither ending, such as "αδελφάκι",
    // stays neuter.
    if (has_stem(word, both_stems)) {
        if (one)
            return ends_any(word, {U"ή"}) ? ElCountedGender::feminine
                   : ends_any(word, {U"ός"}) ? ElCountedGender::masculine
                                              : ElCountedGender::neuter;
        return ends_any(word, {U"ές"}) ? ElCountedGender::feminine
               : ends_any(word, {U"οί"}) ? ElCountedGender::masculine
                                          : ElCountedGender::neuter;
    }
    // This has to come before the endings: the "ος" of "περίοδος" and the "οι" of "περίοδοι" would
    // both make the word masculine.
    if (has_stem(word, feminine_os_stems))
        return ElCountedGender::feminine;
    const bool masculine_stem = has_stem(word, masculine_stems);
    if (one) {
        // The order of these three tests matters. "αγώνας" is masculine by its "ας"; "αγώνα" has
        // no such ending but a masculine stem, so it is the object form; "ώρα" has neither and
        // reaches the feminine endings.
        if (ends_any(word, {U"ος", U"ός", U"ας", U"άς", U"ης", U"ής", U"ές"}))
            return ElCountedGender::masculine;
        if (masculine_stem)
            return ElCountedGender::masculine_object;
        if (ends_any(word, {U"α", U"ά", U"η", U"ή"}))
            return ElCountedGender::feminine;
        return ElCountedGender::neuter;
    }
    // The stem is asked first because "αγώνες" ends in "ες" just as "ώρες" does. Accents count in
    // the endings: "είς" does not match "λέξεις", which the feminine list takes by "ξεις".
    if (masculine_stem || ends_any(word, {U"οι", U"οί", U"ους", U"ούς", U"είς"}))
        return ElCountedGender::masculine;
    if (ends_any(word, {U"ες", U"ές", U"σεις", U"ξεις", U"ψεις", U"μεις", U"πόλεις"}))
        return ElCountedGender::feminine;
    return ElCountedGender::neuter;
}

bool el_may_agree(std::string_view words)
{
    // A plain substring search, so a hit means that the words may change, not that they will.
    // "όσια" covers the hundreds by their shared tail, as in "διακόσια" and "τριακόσια".
    return words.find("ένα") != std::string_view::npos || words.find("τρία") != std::string_view::npos ||
           words.find("τέσσερα") != std::string_view::npos || words.find("χίλια") != std::string_view::npos ||
           words.find("όσια") != std::string_view::npos;
}

std::string el_counted_words(std::string_view words, ElCountedGender gender)
{
    if (gender == ElCountedGender::neuter)
        return std::string(words);
    const bool masculine = gender != ElCountedGender::feminine;
    static constexpr std::string_view joint = " έως ";
    std::string out;
    for (std::size_t from = 0;;) {
        const std::size_t at = words.find(joint, from);
        const std::string_view end = words.substr(from, at == std::string_view::npos ? words.npos : at - from);
        // Each end is reshaped on its own: "δύο έως τρία" passes "δύο", then "τρία", and the joint
        // is put back between them.
        std::string part = el_gendered_number_words(end, masculine);
        // The helper is told only masculine or not, so the object form starts from the masculine
        // words and is changed here, for "ένας" standing alone.
        if (gender == ElCountedGender::masculine_object && part == "ένας")
            part = "έναν";
        out += part;
        if (at == std::string_view::npos)
            return out;
        out += joint;
        from = at + joint.size();
    }
}

} // namespace tavro::normaliser::el
