#pragma once
// The Vietnamese verbalisers: the taggers have already written every number
// as words, so these arrange the words of one token, add the connecting
// words ("phẩy", "phần", "giờ", "tháng" ...) and refuse any field order they
// do not know, leaving the core to try the others.

#include "language.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::vi {

// One token: a single class item or a plain name; U+00A0 comes back as a
// space.
std::optional<std::string> vi_verbalize_fields(const FieldList& fields);
// The token text of one token as a tagger writes it, spoken at once, trying
// the other field orders when the written one is refused.
std::optional<std::string> vi_parse_token_text_any_order(std::string_view token_text);

// The class verbalisers, each over the children of its class item.
std::optional<std::string> vi_verbalize_cardinal(const FieldList& children);
std::optional<std::string> vi_verbalize_decimal(const FieldList& children);
std::optional<std::string> vi_verbalize_fraction(const FieldList& children);
std::optional<std::string> vi_verbalize_measure(const FieldList& children);
std::optional<std::string> vi_verbalize_roman(const FieldList& children);
std::optional<std::string> vi_verbalize_telephone(const FieldList& children);
std::optional<std::string> vi_verbalize_whitelist(const FieldList& children);
std::optional<std::string> vi_verbalize_electronic(const FieldList& children);
std::optional<std::string> vi_verbalize_date(const FieldList& children);
std::optional<std::string> vi_verbalize_time(const FieldList& children);
std::optional<std::string> vi_verbalize_money(const FieldList& children);

// Parts of an address as they are spoken: digits and symbols named, letters
// as written, single spaces.
std::string vi_spell_electronic_text(std::string_view text);
// A domain, with its known endings read as words.
std::string vi_spell_domain(std::string_view text);

// The language's token and sentence verbalisers and its last clean-up.
std::optional<std::string> vi_verbalize_token(const FieldList& fields);
std::optional<std::string> vi_verbalize_sentence(const Language& language, const TokenItems& items);
// No space before ! ) , . : ; ? ] } and none after ( [ {.
std::string vi_postprocess(std::string text);

} // namespace tavro::normaliser::vi
