#pragma once
// Sums of money, with the currency first ("$5", "US$1,000.50", "VND 500")
// or the amount first ("100 đồng", "100đ", "5tr USD", "0,50 $"), read as
// `money { … }` tokens whose values are already words, each also offered
// with a per-unit suffix written right after it ("/giờ", "/kg").

#include "lang/common/reading_sink.h"
#include "language.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::vi {

// Every money reading that begins at start, with its whole token text and
// its weight relative to the tagger's base. The range reader reads one side
// of a range with it.
void vi_money_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);

// Whether a currency may follow the number that begins at start: the
// money tagger gives up on a number without a currency in front when not.
bool vi_currency_follows(std::span<const char32_t> text, std::size_t start);
// Empties what vi_currency_follows keeps of the text it reads, for a new
// text.
void vi_money_begin_text();

// A minor-unit amount (the cents) of one or two digits, from the digits
// after a separator: "5" is "50", "05" is "5", "500" is "50"; none for
// "000" or "125".
std::optional<std::string> vi_minor_amount(std::span<const char32_t> digits);

class ViMoneyTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
