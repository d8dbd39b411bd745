#pragma once
// The forms of spelled Spanish numbers that a context asks for: the number
// words are written short and masculine ("un", "veintiún", "doscientos").

#include <string>
#include <string_view>

namespace tavro::normaliser::es {

// The feminine form of a spelled cardinal that ends the text: "doscientos"
// .. "novecientos" become "-as" unless a scale word larger than "mil"
// follows them, and a final "un", "ún" or "uno" becomes "una".
std::string es_feminine(std::string_view text);
// The same where more words may follow the number: a final "un", "ún" or
// "uno" before a space, a double quote or the end becomes "una".
std::string es_feminine_words(std::string_view text);
// Every "un" or "ún" that ends the text or stands before a double quote
// becomes "uno" ("veintiún" → "veintiuno").
std::string es_full_uno(std::string_view text);

} // namespace tavro::normaliser::es
