/*
 * Builds inflected Hungarian forms in pairs, one written with a hyphen and one spoken, from
 * paradigm tables loaded once. inflect picks a paradigm by the whole word or by its longest listed
 * ending, cuts the word to a stem, and adds each ending to it. written_suffix then works out how
 * much of that ending shows in writing. inflect_by_letter_name runs inflect twice, once for the
 * sound of the last letter and once for the word, and joins the results by position.
 */
#include "lang/hu/graph_utils.h"

#include "built_once.h"
#include "lang/hu/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace tavro::normaliser::hu {
namespace {

using Forms = std::vector<std::string>;

// The same key, a word or an ending, serves the case lists and the plurals. The transparent
// comparison allows lookups by string_view without a copy.
struct Paradigms {
    std::map<std::string, Forms, std::less<>> endings, plurals, words;
    std::vector<std::string> endings_longest_first;
};

Forms split_words(std::string_view text)
{
    Forms out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

std::map<std::string, Forms, std::less<>> to_map(const Rows& rows)
{
    // The first column is the key and the second its endings, split at white space. A repeated key
    // keeps its last row, and a row without a second column gets an empty list.
    std::map<std::string, Forms, std::less<>> out;
    for (const TsvRow& row : rows)
        out[row.at(0)] = split_words(row.size() > 1 ? row[1] : std::string());
    return out;
}

Paradigms build_paradigms()
{
    Paradigms p;
    p.endings = to_map(ending_paradigm_rows());
    p.plurals = to_map(plural_paradigm_rows());
    p.words = to_map(word_paradigm_rows());
    for (const auto& entry : p.endings)
        p.endings_longest_first.push_back(entry.first);
    // Longest first, in bytes, so that a specific ending is tried before a shorter one it
    // contains.
    std::stable_sort(p.endings_longest_first.begin(), p.endings_longest_first.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return p;
}

const Paradigms& paradigms()
{
    return built_once<Paradigms, build_paradigms>();
}

// The bytes of the first character of a text.
std::size_t first_char_bytes(std::string_view text)
{
    std::size_t length = 0;
    decode_at(text, 0, length);
    return length;
}

std::string stem_of(std::string_view spoken)
{
    // The paradigm endings bring back the letters cut here: "óra" is cut to "ór", and "át" makes
    // it "órát".
    std::string_view stem = spoken;
    for (std::string_view end : {"ny", "ly", "év", "út", "a", "e"})
        if (stem.ends_with(end))
            stem.remove_suffix(end.size());
    return std::string(stem);
}

// The letter name that decides the written suffix of an initialism.
std::string letter_name(char32_t last)
{
    // The result is just the part of the name that inflect needs to find a paradigm, so "D" gives
    // "é". Letters outside these cases, such as "x", give an empty name and thus no forms.
    const char32_t c = hu_lower(last);
    switch (c) {
    case 'b': case 'c': case 'd': case 'g': case 'j': case 'p': case 't': case 'v': case 'z':
        return "é";
    case 'f': case 'l': case 'm': case 'n': case 'r': case 's': {
        std::string name = "e";
        append_utf8(name, c);
        return name;
    }
    case 'h': case 'k':
        return "á";
    default: {
        const std::u32string_view vowels = U"aáeéiíoóöőuúüű";
        if (vowels.find(c) == std::u32string_view::npos)
            return {};
        std::string name;
        append_utf8(name, c);
        return name;
    }
    }
}

} // namespace

std::string written_suffix(std::string_view stem, std::string_view word, std::string_view ending)
{
    // With nothing cut from the word, the whole ending is written. Otherwise the letters that
    // merely restore the word must be dropped.
    if (stem == word)
        return std::string(ending);
    const std::string_view e = ending;
    if (e.starts_with("e-") || e.starts_with("ny"))
        return std::string(e.substr(2));
    if (e.size() >= 3) {
        // A doubled "ny" or "ly" keeps one: "nnyal" is written "nyal".
        if (e.starts_with("nny"))
            return "ny" + std::string(e.substr(3));
        if (e.starts_with("lly"))
            return "ly" + std::string(e.substr(3));
        if (e.starts_with("ly") || e.starts_with("ev"))
            return std::string(e.substr(2));
        // Three bytes, as the accented vowel takes two: "évvel" leaves "vel". These tests must
        // come before the single-vowel one below, which would leave "vvel".
        if (e.starts_with("év") || e.starts_with("út"))
            return std::string(e.substr(3));
    }
    if (e == "ly" || e == "ev")
        return {};
    if (e.starts_with("ut"))
        return std::string(e.substr(2));
    if (e == "a" || e == "e")
        return {};
    if (e.starts_with("a") || e.starts_with("e") || e.starts_with("á") || e.starts_with("é"))
        return std::string(e.substr(first_char_bytes(e)));
    return std::string(e);
}

FormPairs inflect(std::string_view written, std::string_view spoken, bool without_plural)
{
    const Paradigms& p = paradigms();
    const Forms* forms = nullptr;
    std::string key;
    // A listed whole word wins over any ending, so irregular words can have their own forms.
    if (const auto whole = p.words.find(spoken); whole != p.words.end()) {
        key = whole->first;
        forms = &whole->second;
    } else {
        for (const std::string& ending : p.endings_longest_first)
            if (std::string_view(spoken).ends_with(ending)) {
                key = ending;
                forms = &p.endings.find(ending)->second;
                break;
            }
    }
    FormPairs out;
    if (forms == nullptr)
        return out;
    const std::string stem = stem_of(spoken);
    const std::string first(written.substr(0, std::min(written.find('-'), written.size())));
    const bool hyphenated = written.find('-') != std::string_view::npos;
    // A written form "x-y" with suffix "t" gives both "x-t" and "x-yt"; without a hyphen there is
    // one entry per form.
    const auto add = [&](const std::string& suffix, const std::string& spoken_form) {
        out.emplace_back(first + "-" + suffix, spoken_form);
        if (hyphenated)
            out.emplace_back(std::string(written) + suffix, spoken_form);
    };
    for (const std::string& f : *forms)
        add(written_suffix(stem, spoken, f), stem + f);
    if (without_plural)
        return out;
    const auto plural = p.plurals.find(key);
    if (plural == p.plurals.end())
        return out;
    for (const std::string& ending : plural->second) {
        const std::string s = written_suffix(stem, spoken, ending);
        add(s, stem + ending);
        // The bare plural "k" joins the key to find its cases, so key "é" looks up "ék"; a longer
        // plural ending is itself the key. Without such a paradigm the plural stands with no case
        // forms.
        const std::string plural_key = ending == "k" ? key + "k" : ending;
        if (const auto cases = p.endings.find(plural_key); cases != p.endings.end())
            for (const std::string& g : cases->second)
                add(s + g, stem + ending + g);
    }
    return out;
}

FormPairs inflect_by_letter_name(std::string_view abbreviation, std::string_view spoken, bool without_plural)
{
    const CodePoints chars = to_code_points(abbreviation);
    if (chars.empty())
        return {};
    const std::string name = letter_name(chars.back());
    if (name.empty())
        return {};
    // The written side of this call is thrown away, so "." is a mere filler. Pairing by position
    // holds when both paradigms list their cases in the same order and the abbreviation has no
    // hyphen, since a hyphen makes inflect add two entries per form.
    const FormPairs spoken_forms = inflect(".", spoken, without_plural);
    const FormPairs written_forms = inflect(abbreviation, name, without_plural);
    FormPairs out;
    for (std::size_t i = 0; i < std::min(spoken_forms.size(), written_forms.size()); ++i)
        out.emplace_back(written_forms[i].first, spoken_forms[i].second);
    return out;
}

} // namespace tavro::normaliser::hu
