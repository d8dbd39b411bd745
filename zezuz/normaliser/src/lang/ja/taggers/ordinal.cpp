// Ordinals: 第 before a number (第3) and a number before 番目 (3番目).

#include "lang/common/reading_sink.h"
#include "lang/ja/number_words.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::ja {
namespace {

void emit_ordinal(std::size_t end, Chars digits, std::string_view before, std::string_view after,
                  ReadingSink& sink)
{
    // The builder refers to this call's parameters, so it must run before emit returns.
    sink.emit(end, ja_w_ordinal, 0, [&] {
        std::string text = "ordinal { integer: \"";
        text += before;
        ja_kanji_number(digits, text);
        return text + std::string(after) + "\" }";
    });
}

} // namespace

void ja_ordinal_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    if (chars[p] == U'第') {
        if (!ja_digit_at(chars, p + 1))
            return;
        const std::size_t limit = ja_number_limit(chars, p + 1);
        // 第12 is offered both as 第1 and as 第12: e takes 2 and 3, the ends after each digit.
        for (std::size_t e = p + 2; e <= limit; ++e)
            emit_ordinal(e, chars.subspan(p + 1, e - p - 1), "第", "", sink);
        // 第3番目 therefore yields 第3 here and no ordinal that takes in 番目.
        return;
    }
    if (!is_ascii_digit(chars[p]))
        return;
    // Unlike the digits after 第, these are taken only as a whole; for 3番目 q is 1 and the reading
    // ends at 3.
    const std::size_t q = ja_whole_number_end(chars, p);
    if (q != 0 && ja_text_at(chars, q, U"番目"))
        emit_ordinal(q + 2, chars.subspan(p, q - p), "", "番目", sink);
}

} // namespace tavro::normaliser::ja
