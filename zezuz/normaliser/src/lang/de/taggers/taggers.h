#pragma once
// The German taggers, in the group's order (german.cpp).

#include "lang/de/tagger_set.h"

namespace tavro::normaliser::de {

// Abbreviations replaced whole ("z.B." is "zum beispiel").
class DeWhitelistTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

// German clock times ending in "Uhr" (14 Uhr, 8uhr, 14:30 Uhr, 9.05 Uhr,
// 14:30:15 Uhr), optionally followed by a time zone.
class DeTimeTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

// German measures: a number and a unit (5 km, 1,5kg, 3/4 l, -2 °C,
// 100 km/h, 5%), a number and "x" or a hyphen word (2x, 3-fach), and a
// letter code, a hyphen and a number (A-4).
class DeMeasureTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

class DeCardinalTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

class DeFractionTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

class DeDateTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

// German ordinals written with digits: 3. and 3te, 3ter, 3tes, 3tem, 3ten.
class DeOrdinalTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

class DeDecimalTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

// German amounts of money: the sign or code first (€5, $3,50, chf12,5,
// €1,5 millionen) and, as German prices are usually written, the amount
// first with the sign after it, joined or after one space (5,50 €, 5€).
class DeMoneyTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

// German telephone numbers: a country code, a trunk zero or an area code,
// one space and a subscriber number of at least seven characters
// (+49 30 1234567, 030 1234567, (030) 123-4567).
class DeTelephoneTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

// Web addresses with or without protocol, domain names, e-mail addresses
// and "@" handles, written into the token as they stand.
class DeElectronicTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

// Every whitespace-free run, also cut where another reading can begin.
class DeWordTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

} // namespace tavro::normaliser::de
