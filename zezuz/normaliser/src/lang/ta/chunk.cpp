// The chunk tagger: from every position after a separator it offers each
// chunk up to a later punctuation boundary as a plain word, at a weight so
// high that chunks are chosen only where nothing else covers the text.

#include "lang/ta/ta_language.h"

#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"
#include "tag/fields.h"

namespace tavro::normaliser::ta {
namespace {

constexpr std::u32string_view special_symbols =
    U"$¢€₩£¥₹₨₦৳₽₫₱฿₵₪₺₴₸₼₾֏#%‰~±&©®™§¶½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒";
constexpr std::u32string_view marked_punctuation = U"%‰~&§¶";
// Chunks from inside a word end within this many characters; a word is
// offered whole from its start, so a long run costs linear time.
constexpr std::size_t longest_inner_chunk = 64;

bool is_tamil_word_char(char32_t c)
{
    return (in_tamil_block(c) && !is_digit(c)) || c == 0x200C || c == 0x200D;
}

} // namespace

void TamilChunkTagger::propose(std::span<const char32_t> chars, std::size_t p, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    if (p >= n || (p > 0 && !ta_is_boundary(chars[p - 1])))
        return;
    bool word_chunk = true, text = false, in_word = false, tamil_word = true, marked = false;
    std::size_t tamil_words = 0, run = 0;
    const bool word_start = p == 0 || is_span_white(chars[p - 1]);
    for (std::size_t i = p; i < n && !is_span_white(chars[i]);) {
        if (!word_start && i - p >= longest_inner_chunk)
            return;
        const char32_t c = chars[i];
        if (ta_is_punctuation(c)) {
            if (in_word) {
                tamil_words += tamil_word ? 1 : 0;
                tamil_word = true;
                run = 0;
                marked = false;
                in_word = false;
            }
            ++run;
            marked = marked || marked_punctuation.find(c) != std::u32string_view::npos;
            if (run >= 2 && marked)
                word_chunk = false;
        } else {
            if (special_symbols.find(c) != std::u32string_view::npos)
                word_chunk = false;
            marked = false;
            tamil_word = tamil_word && is_tamil_word_char(c);
            text = true;
            in_word = true;
            run = 0;
        }
        ++i;
        if (i < n && !ta_is_boundary(chars[i]))
            continue;
        // From a word's start, past the inner length only the word's end.
        if (i - p > longest_inner_chunk && i < n && !is_span_white(chars[i]))
            continue;
        if (!quotable(chars.subspan(p, i - p)))
            continue;
        const auto end = static_cast<std::uint32_t>(i);
        if (word_chunk && text) {
            const std::size_t k = tamil_words + (in_word && tamil_word ? 1 : 0);
            out.push_back({std::string(), end, weight_from_cost(100.0 - 0.0001 * static_cast<double>(k)), 0});
        }
        out.push_back({std::string(), end, 200'000'000, 1});
    }
}

void TamilChunkTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    candidate.text = name_field(chars.subspan(start, candidate.end - start)).value_or(std::string());
}

} // namespace tavro::normaliser::ta
