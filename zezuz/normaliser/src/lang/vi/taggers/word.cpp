#include "lang/vi/taggers/word.h"

#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::vi {
namespace {

constexpr std::int64_t ascii_word_weight = 99'000'000;
constexpr std::int64_t other_word_weight = 100'000'000;

constexpr std::array<char32_t, 39> symbol_chars{
    '#',    '$',    '%',    '&',    '^',    '~',    0xA0,   0xA2,   0xA3,   0xA5,   0xA7,   0xA9,   0xAE,
    0xB0,   0xB1,   0xB2,   0xB3,   0xBC,   0xBD,   0xBE,   0x03A9, 0x058F, 0x09F3, 0x0E3F, 0x2030, 0x2032,
    0x2033, 0x20A3, 0x20A6, 0x20B1, 0x20B4, 0x20B5, 0x20B9, 0x20BA, 0x20BD, 0x2103, 0x2109, 0x2122, 0x2126};

// Inside a long word, ends this far from the start and from the word's end.
constexpr std::size_t near_end = 64;

// For the text being tagged: where the word through each position ends,
// and where its next character other than an ASCII letter lies.
struct WordRuns {
    const char32_t* text = nullptr;
    std::size_t length = 0;
    std::vector<std::uint32_t> run_end;
    std::vector<std::uint32_t> next_non_letter;

    void clear()
    {
        text = nullptr;
        length = 0;
        run_end.clear();
        next_non_letter.clear();
    }

    void open(std::span<const char32_t> chars)
    {
        if (text == chars.data() && length == chars.size() && run_end.size() == chars.size() + 1)
            return;
        text = chars.data();
        length = chars.size();
        const auto n = static_cast<std::uint32_t>(chars.size());
        run_end.assign(chars.size() + 1, n);
        next_non_letter.assign(chars.size() + 1, n);
        for (std::size_t i = chars.size(); i-- > 0;) {
            run_end[i] = vi_is_word_char(chars[i]) ? run_end[i + 1] : static_cast<std::uint32_t>(i);
            next_non_letter[i] = is_ascii_letter(chars[i]) ? next_non_letter[i + 1] : static_cast<std::uint32_t>(i);
        }
    }
};

} // namespace

void vi_word_begin_text() { text_scratch<WordRuns>(0); }

bool vi_is_symbol_char(char32_t c)
{
    if ((c >= '0' && c <= '9') || (c >= 0x20A8 && c <= 0x20AC) || (c >= 0x2150 && c <= 0x215E))
        return true;
    return std::find(symbol_chars.begin(), symbol_chars.end(), c) != symbol_chars.end();
}

// A word is offered whole from its first character. From a later start a
// plain word fills the gap between two other readings, so it is offered up
// to 64 characters long and within 64 characters of the word's end: the
// readings it sits between reach no further into a word, and each start
// then costs at most 128 candidates, not the rest of the word.
void ViWordTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size() || !vi_is_word_char(chars[pos]))
        return;
    const auto runs = text_scratch<WordRuns>(pos);
    runs->open(chars);
    const std::size_t end = runs->run_end[pos];
    const std::size_t letters_end = runs->next_non_letter[pos];
    const bool word_start = pos == 0 || !vi_is_word_char(chars[pos - 1]);
    const auto push = [&](std::size_t k) {
        out.push_back({std::string(), static_cast<std::uint32_t>(k + 1), k < letters_end ? ascii_word_weight : other_word_weight, 0});
    };
    if (word_start || end - pos <= 2 * near_end) {
        for (std::size_t k = pos; k < end; ++k)
            push(k);
        return;
    }
    for (std::size_t k = pos; k < pos + near_end; ++k)
        push(k);
    for (std::size_t k = end - near_end; k < end; ++k)
        push(k);
}

void ViWordTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    std::string text = "name: \"";
    for (std::size_t k = start; k < candidate.end; ++k)
        append_utf8(text, chars[k]);
    text += '"';
    candidate.text = std::move(text);
}

} // namespace tavro::normaliser::vi
