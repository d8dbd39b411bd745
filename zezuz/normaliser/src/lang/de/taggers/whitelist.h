#pragma once
// Abbreviations replaced whole ("z.B." is "zum beispiel") and the word tagger
// that covers every whitespace-free run, also cut where another reading can
// begin.

#include "lang/de/mod.h"

#include <string>

namespace tavro::normaliser::de {

class DeWhitelistTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

class DeWordTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

std::string de_word_token(Text text, std::size_t start, std::size_t end);
// Some currency key of the German table matches at pos.
bool de_currency_at(Text text, std::size_t pos);

} // namespace tavro::normaliser::de
