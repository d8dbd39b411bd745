#pragma once
// The English taggers, in the group's order (english.cpp); the cardinal and
// word taggers are declared with what they share (cardinal.h, word.h).

#include "lang/en/text_scan.h"
#include "language.h"

namespace tavro::normaliser::en {

// Written forms with a fixed spoken form, as name items: symbols, the
// whitelist of abbreviations and acronyms, "St." before a first name, three
// or more dotted capitals (U.S.A.) and a city before a state code.
class WhitelistTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Clock times (time.h).
class TimeTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Dates (date.h).
class DateTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Decimal numbers (decimal.h).
class DecimalTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Quantities with a unit or a similar word (measure.h).
class MeasureTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Written ordinals (ordinal.h).
class OrdinalTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Prices as money tokens (money_amounts.h).
class MoneyTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Fractions (fraction.h).
class FractionTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Spans read as a whole and handed on already spoken, as one name token:
// time and year ranges (10:00-11:30, 1990-95), sums (1+2+3), dotted ranges
// (1...5), approximations (~10) and mid-decades (mid-90s).
class RangeTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Price ranges written with a hyphen ($5-$10) as three items: the first
// amount, the word "to" and the second amount. A chain of further amounts is
// not read.
class MoneyRangeTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Telephone numbers, IP addresses and social security numbers read digit by
// digit as telephone items, with the phrase that announces them.
class TelephoneTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// E-mail addresses, domain names, URLs and card numbers (electronic.h).
class ElectronicTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Codes that mix letters, digits and symbols (serial.h).
class SerialTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
