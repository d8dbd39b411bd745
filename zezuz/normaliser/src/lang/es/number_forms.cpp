/*
 * Edits spelled numbers to turn their short masculine forms into feminine or full ones.
 * es_feminine splits the text into words and checks what follows each hundreds word, while
 * es_feminine_words and es_full_uno scan the bytes for "un" and "ún" and test what stands after
 * them. Lengths are in UTF-8 bytes, so "ún" counts three.
 */
#include "lang/es/number_forms.h"
#include "lang/es/text_edits.h"
#include "text/split.h"

#include <algorithm>

#include <array>
#include <vector>

namespace tavro::normaliser::es {
namespace {

bool ends_word(std::string_view text, std::size_t at)
{
    return at == text.size() || text[at] == '"' || text[at] == ',' || text[at] == ' ';
}

bool is_hundreds(std::string_view w)
{
    return w.size() > 6 && w.ends_with("ientos");
}

bool is_small_number_word(std::string_view w)
{
    static constexpr std::array<std::string_view, 5> scales = {"millón", "millones", "billón", "billones", "trillón"};
    for (std::string_view s : scales)
        if (w == s)
            return false;
    return w != "trillones";
}

// "un"/"ún"/"uno" at the end of the last word → "una".
std::string feminine_last(std::string_view word)
{
    if (word == "un" || word == "uno")
        return "una";
    if (word.ends_with("ún"))
        return std::string(word.substr(0, word.size() - 3)) + "una";
    return std::string(word);
}

} // namespace

std::string es_feminine(std::string_view text)
{
    // Without one of these there is nothing to change, so the text is returned before it is split.
    if (text.find("ientos") == std::string_view::npos && text.find("un") == std::string_view::npos &&
        text.find("ún") == std::string_view::npos)
        return std::string(text);
    const std::vector<std::string_view> words = split_all(text, ' ');
    std::vector<std::string> out(words.begin(), words.end());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!is_hundreds(words[i]))
            continue;
        // "mil" counts as small, so "doscientos mil" becomes "doscientas mil". In "doscientos
        // millones trescientos" the first word stays and the last one changes.
        bool only_small = true;
        for (std::size_t j = i + 1; j < words.size(); ++j)
            only_small = only_small && is_small_number_word(words[j]);
        if (only_small)
            out[i] = std::string(words[i].substr(0, words[i].size() - 2)) + "as";
    }
    if (!out.empty())
        out.back() = feminine_last(out.back());
    return es_join_words(out);
}

std::string es_feminine_words(std::string_view text)
{
    std::string out(text);
    for (std::size_t at = 0; at < out.size(); ++at) {
        for (std::string_view form : {std::string_view("uno"), std::string_view("ún"), std::string_view("un")}) {
            // A number before a comma is left as it is, although ends_word accepts the comma. At
            // the end of the text the index equals size(), where std::string holds a null
            // character.
            if (out.compare(at, form.size(), form) != 0 || !ends_word(out, at + form.size()) || out[at + form.size()] == ',')
                continue;
            // "un" and "uno" must be whole words, so "alguno" is passed over; "ún" may end a
            // longer word, as in "veintiún".
            if (form != "ún" && at > 0 && out[at - 1] != ' ' && out[at - 1] != '"')
                continue;
            out.replace(at, form.size(), "una");
            // The scan stops at the first match, so later ones stay unchanged.
            return out;
        }
    }
    return out;
}

std::string es_full_uno(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const bool un = text.compare(at, 2, "un") == 0;
        const bool un_accent = text.compare(at, 3, "ún") == 0;
        const std::size_t length = un ? 2 : un_accent ? 3 : 0;
        // "un" before a space stays, so "un millón" keeps its short form. A written "uno" does not
        // match either, because its "o" follows.
        if (length != 0 && (at + length == text.size() || text[at + length] == '"')) {
            out += "uno";
            at += length;
            continue;
        }
        out += text[at];
        ++at;
    }
    return out;
}

} // namespace tavro::normaliser::es
