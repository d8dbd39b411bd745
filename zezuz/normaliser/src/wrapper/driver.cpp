/*
 * Speaks a text while copying spans between a U+E000 and the next U+E001 through unchanged,
 * markers included. The text around those spans goes through normalize_piece, which tries a piece
 * whole first and cuts it into sentences only when that gives no result. A sentence that gives no
 * result either is kept as it stands, so one failure does not cost the rest of the piece.
 */
#include "wrapper/normalise.h"

#include "registry.h"
#include "text/utf8.h"
#include "text/whitespace.h"
#include "wrapper/math_words.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tavro::normaliser {
namespace {

constexpr char32_t marker_open = 0xE000;
constexpr char32_t marker_close = 0xE001;

bool is_general_mark(char32_t c)
{
    return c == '.' || c == '!' || c == '?' || c == ';' || c == ':';
}

bool is_script_mark(char32_t c)
{
    return c == 0x0964 || c == 0x06D4 || c == 0x061F || c == 0x061B || c == 0x0589 || c == 0x0965;
}

bool is_cjk_mark(char32_t c)
{
    return c == 0x3002 || c == 0xFF01 || c == 0xFF1F;
}

// m is a possible cut just before c[m], judged by the mark at c[m - 1]. General and script marks
// cut only when whitespace follows, so "3.5 is." stays whole while "Hi. Yo" gives "Hi." and "Yo",
// the blank between them dropped. CJK marks cut at once, as no space need follow them.
std::vector<std::string> split_sentences(const CodePoints& c, bool script_marks)
{
    std::vector<std::string> sentences;
    std::size_t start = 0;
    constexpr std::size_t no_cut = static_cast<std::size_t>(-1);
    std::size_t last_cut = no_cut;
    for (std::size_t m = 1; m <= c.size();) {
        const char32_t before = c[m - 1];
        const bool ends = is_general_mark(before) || (script_marks && is_script_mark(before));
        if (ends && m < c.size() && is_whitespace(c[m])) {
            sentences.push_back(to_utf8({c.data() + start, m - start}));
            while (m < c.size() && is_whitespace(c[m]))
                ++m;
            start = m;
            last_cut = no_cut;
            if (m == c.size())
                break;
            continue;
        }
        if (is_cjk_mark(before) && last_cut != m) {
            sentences.push_back(to_utf8({c.data() + start, m - start}));
            start = m;
            last_cut = m;
        }
        ++m;
    }
    // The remainder is added even when it is empty, as after a final CJK mark; normalize_piece
    // skips blank sentences.
    sentences.push_back(to_utf8({c.data() + start, c.size() - start}));
    return sentences;
}

} // namespace

std::string normalize_piece(const Language& language, std::string_view piece)
{
    const std::string c = collapsed(piece);
    if (trim_whitespace(c).empty())
        return c;
    if (std::optional<std::string> whole = normalize_sentence(language, c))
        return std::move(*whole);
    const std::string_view code = language.code();
    const bool script_marks = math_words_for(code) != nullptr;
    // Splitting dropped the blanks between sentences, so a separator is put back here, none for
    // Japanese and Chinese.
    const std::string_view joiner = (code == "ja" || code == "zh") ? "" : " ";
    std::string out;
    bool first = true;
    for (const std::string& sentence : split_sentences(to_code_points(c), script_marks)) {
        if (trim_whitespace(sentence).empty())
            continue;
        if (!first)
            out += joiner;
        first = false;
        std::optional<std::string> spoken = normalize_sentence(language, sentence);
        out += spoken ? *spoken : sentence;
    }
    return out;
}

std::string normalize_guarded(const Language& language, std::string_view text)
{
    const CodePoints c = to_code_points(text);
    if (std::find(c.begin(), c.end(), marker_open) == c.end())
        return normalize_piece(language, text);

    std::string out;
    auto add_text = [&](std::size_t from, std::size_t to) {
        const std::string segment = to_utf8({c.data() + from, to - from});
        // normalize_piece sees only the trimmed segment, so the blanks next to a guarded span are
        // copied around its result; otherwise words could run into the span.
        if (trim_whitespace(segment).empty()) {
            out += segment;
            return;
        }
        out += leading_whitespace(segment);
        out += normalize_piece(language, trim_whitespace(segment));
        out += trailing_whitespace(segment);
    };
    std::size_t text_start = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i] != marker_open || i + 1 >= c.size())
            continue;
        // Another opening marker ends the search: in "open a open b close" the first marker counts
        // as plain text and only "open b close" is guarded.
        std::size_t k = i + 1;
        while (k < c.size() && c[k] != marker_open && c[k] != marker_close)
            ++k;
        if (k >= c.size() || c[k] != marker_close)
            continue;
        add_text(text_start, i);
        out += to_utf8({c.data() + i, k + 1 - i});
        text_start = k + 1;
        i = k;
    }
    // Takes the tail after the last guarded span, including an opening marker that was never
    // closed.
    add_text(text_start, c.size());
    return out;
}

std::string normalize_guarded(std::string_view text, std::string_view code)
{
    const Language* language = language_for_code(code);
    if (language == nullptr)
        return collapsed(text);
    return normalize_guarded(*language, text);
}

} // namespace tavro::normaliser
