#pragma once
// E-mail addresses, domain names, URLs, slash-joined words and card numbers
// after a card phrase, as electronic items whose fields hold the address
// speller's text. The form filter picks one of the five forms.

#include "lang/en/text_scan.h"
#include "language.h"

#include <string>
#include <vector>

namespace tavro::normaliser::en {

inline constexpr std::uint8_t electronic_kind = 4;
inline constexpr std::uint16_t electronic_payload_tag = 16;
inline constexpr std::int64_t electronic_base_weight = 1110000;

struct UrlPrefix {
    std::string text; // spoken protocol, ending in a space
    std::size_t domain_start;
    std::int64_t cost;
};

std::vector<UrlPrefix> en_url_prefixes(Chars chars, std::size_t start);

class ElectronicTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
