#pragma once
// Speaking Chinese tokens. The taggers already wrote the numbers as Chinese
// words, so most tokens are only checked for their shape and their values
// joined in spoken order; the spoken tokens of a sentence are joined without
// separators.

#include "language.h"

#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::zh {

// Appends the spoken token; on failure out is left as it was.
bool zh_verbalize_fields(const FieldList& fields, std::string& out);
std::optional<std::string> zh_verbalize_token(const FieldList& fields);
std::optional<std::string> zh_verbalize_sentence(const Language& language, const TokenItems& items);

// The token parsers of the fields written back as token text; each appends
// the spoken form and says whether the text has its class's shape.
struct TokenCursor {
    std::span<const char32_t> chars;
    std::size_t pos = 0;
};
bool zh_parse_cardinal(TokenCursor& cursor, std::string& out);
bool zh_parse_decimal(TokenCursor& cursor, std::string& out);
bool zh_parse_fraction(TokenCursor& cursor, std::string& out);
bool zh_parse_measure(TokenCursor& cursor, std::string& out);
bool zh_parse_money(TokenCursor& cursor, std::string& out);
bool zh_parse_ordinal(TokenCursor& cursor, std::string& out);
bool zh_parse_date(TokenCursor& cursor, std::string& out);
bool zh_parse_time(TokenCursor& cursor, std::string& out);
bool zh_name_char(TokenCursor& cursor, std::string& out);
bool zh_name_or_erhua(TokenCursor& cursor, std::string& out);
void zh_skip_whitespace(TokenCursor& cursor);

// The kinds of the fields of a date, and whether they come in an order that
// is spoken.
enum class ZhDateKind : std::uint8_t { era, year, month, day, range };
bool zh_date_order_valid(std::span<const ZhDateKind> kinds);
// The date fields spoken, or false for an order that is not: a single
// date, a range of two, or a range of two of which one carries an era.
bool zh_speak_date(std::span<const ZhDateKind> kinds, std::span<const std::string_view> values, std::string& out);
// The words a date field adds after its value ("年" for a year); a range
// field's spoken connector.
void zh_speak_date_field(ZhDateKind kind, std::string_view value, std::string& out);

enum class ZhTimeKind : std::uint8_t { hours, minutes, seconds, feature };
bool zh_time_order_valid(std::span<const ZhTimeKind> kinds);

} // namespace tavro::normaliser::zh
