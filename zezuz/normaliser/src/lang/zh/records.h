#pragma once
// What the date and time readings keep of a reading: the parsed record that
// the tagger caches with its candidate and later writes as token text
// (date { … }, time { … }). Words are views of the static tables, positions
// index the text being tagged.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tavro::normaliser::zh {

// One date as read from the text; an empty era, month or day is absent.
struct ZhDateItem {
    bool has_year = false;
    std::uint32_t year_start = 0; // the written year digits
    std::uint32_t year_end = 0;
    std::uint32_t end = 0;
    std::string_view era;
    std::string_view month;
    std::string_view day;
    bool era_first = false; // 公元前221年, not 221BC
};

struct ZhDateRange {
    ZhDateItem first;
    ZhDateItem second;
    std::string_view connector; // as written: 到, 至, -, ~, ——, — or empty
    bool from_prefix = false;   // opened by 从
};

enum class ZhTimeUnit : std::uint8_t { none, hours, minutes, seconds };

// One part of a time: number words and the unit in its canonical form.
struct ZhTimeField {
    std::string_view number;
    ZhTimeUnit kind = ZhTimeUnit::none;
    std::string_view unit;
    std::uint32_t end = 0; // after the unit word
};

enum class ZhTimeShape : std::uint8_t { clock, unit_fields, cha_counted, cha_between };

// clock: hours, minutes and optional seconds words in fields[0..2].number;
// unit_fields: up to three fields in text order; cha_counted: the hour part
// in fields[0] with cha_before and cha_after markers around it and up to
// two further parts; cha_between: a minute part, 差, a second part.
struct ZhTimeRecord {
    ZhTimeShape shape = ZhTimeShape::unit_fields;
    ZhTimeField fields[3];
    std::uint32_t cha_before = 0;
    std::uint32_t cha_after = 0;
    std::string_view suffix; // empty: none
    std::uint32_t end = 0;
};

using ZhRenderRecord = std::variant<std::monostate, ZhDateItem, ZhDateRange, ZhTimeRecord>;

// key: "value", no escaping.
void append_key_value(std::string& out, std::string_view key, std::string_view value);
// The token text of a date or time record.
void zh_write_date_time_token(const ZhRenderRecord& record, std::span<const char32_t> text, std::string& out);
// The era, year, month and day fields of one date, one space apart.
void zh_write_date_fields(const ZhDateItem& item, std::span<const char32_t> text, std::string& out);
// hours: "三点" and the like.
void zh_write_time_field(const ZhTimeField& field, std::string& out);
// name: "…" of text[start, end), no escaping.
void zh_write_name_field(std::span<const char32_t> text, std::size_t start, std::size_t end, std::string& out);

} // namespace tavro::normaliser::zh
