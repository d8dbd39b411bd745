#pragma once
// A word said twice in a row once: a clock time that speaks its own word for
// "o'clock" ("छह बजे") before that word as written ("6:00 बजे").

#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <string>
#include <string_view>

namespace tavro::normaliser {

// The text with each "word word" (apart by one space, no letter before the
// first or after the second) as "word".
inline std::string drop_repeated_word(std::string text, std::string_view word)
{
    const std::string twice = std::string(word) + " " + std::string(word);
    for (std::size_t at = text.find(twice); at != std::string::npos; at = text.find(twice, at)) {
        const std::size_t end = at + twice.size();
        const bool starts = at == 0 || text[at - 1] == ' ';
        std::size_t length = 0;
        const bool ends = end == text.size() || !is_alphabetic(decode_at(text, end, length));
        if (starts && ends)
            text.erase(at + word.size(), word.size() + 1);
        else
            at += word.size();
    }
    return text;
}

} // namespace tavro::normaliser
