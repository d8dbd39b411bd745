/*
 * Renders parsed date and time records as token text, appending to the caller's string.
 * zh_write_date_time_token chooses the layout from the record's type, and the date, time and field
 * writers below it each add their key and quoted value. Month, day, era and number words come
 * ready in the record, but a year is held as positions and read from the text here. So a record
 * must be written with the same text it was parsed from.
 */
#include "lang/zh/records.h"

#include "lang/zh/numbers.h"
#include "text/utf8.h"

namespace tavro::normaliser::zh {
namespace {

constexpr std::string_view cha_feature = "morphosyntactic_features: \"差\"";

void write_cha(std::uint32_t count, std::string& out)
{
    // Copies run together with no space: a count of 2 gives the key twice back to back, and 0
    // leaves out unchanged.
    for (std::uint32_t i = 0; i < count; ++i)
        out += cha_feature;
}

// The present fields, one space apart.
void write_fields(std::span<const ZhTimeField> fields, std::string& out)
{
    bool first = true;
    for (const ZhTimeField& f : fields) {
        // Absent fields are skipped before the space is added, since zh_write_time_field would
        // write nothing for them and leave a stray space.
        if (f.kind == ZhTimeUnit::none)
            continue;
        if (!first)
            out.push_back(' ');
        zh_write_time_field(f, out);
        first = false;
    }
}

void write_time(const ZhTimeRecord& t, std::string& out)
{
    out += "time { ";
    switch (t.shape) {
    case ZhTimeShape::clock:
        // This shape takes its units from here and ignores kind and unit in the fields, so only
        // the number words need to be set.
        out += "hours: \"";
        out += t.fields[0].number;
        out += "点\" minutes: \"";
        out += t.fields[1].number;
        out += "分\"";
        if (!t.fields[2].number.empty()) {
            out += " seconds: \"";
            out += t.fields[2].number;
            out += "秒\"";
        }
        break;
    case ZhTimeShape::unit_fields:
        write_fields(t.fields, out);
        break;
    case ZhTimeShape::cha_counted:
        // With counts 1 and 0 the text is marker, space, hour, two spaces, further parts. With 1
        // and 1 the second marker touches the hour's closing quote.
        write_cha(t.cha_before, out);
        out.push_back(' ');
        zh_write_time_field(t.fields[0], out);
        // A 差 on both sides repeats the key, of which the token text keeps
        // only the last: the second follows inside the hour's value.
        if (t.cha_before == 0 || t.cha_after == 0)
            out.push_back(' ');
        write_cha(t.cha_after, out);
        out.push_back(' ');
        write_fields(std::span<const ZhTimeField>(t.fields).subspan(1), out);
        break;
    case ZhTimeShape::cha_between:
        zh_write_time_field(t.fields[0], out);
        out.push_back(' ');
        out += cha_feature;
        out.push_back(' ');
        zh_write_time_field(t.fields[1], out);
        break;
    }
    if (!t.suffix.empty()) {
        out.push_back(' ');
        append_key_value(out, "suffix", t.suffix);
    }
    out += " }";
}

} // namespace

void append_key_value(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += ": \"";
    out += value;
    out.push_back('"');
}

void zh_write_date_fields(const ZhDateItem& item, std::span<const char32_t> text, std::string& out)
{
    bool first = true;
    auto field = [&](std::string_view key, std::string_view value) {
        if (!first)
            out.push_back(' ');
        first = false;
        append_key_value(out, key, value);
    };
    // The era is written at most once, here or after the day, as era_first decides; that keeps the
    // order in which it stood in the text.
    if (item.era_first && !item.era.empty())
        field("era", item.era);
    if (item.has_year) {
        std::string year;
        zh_read_digit_by_digit(text.subspan(item.year_start, item.year_end - item.year_start), year);
        field("year", year);
    }
    if (!item.month.empty())
        field("month", item.month);
    if (!item.day.empty())
        field("day", item.day);
    if (!item.era_first && !item.era.empty())
        field("era", item.era);
}

void zh_write_date_time_token(const ZhRenderRecord& record, std::span<const char32_t> text, std::string& out)
{
    // An empty record (monostate) matches no branch and adds nothing.
    if (const auto* date = std::get_if<ZhDateItem>(&record)) {
        out += "date { ";
        zh_write_date_fields(*date, text, out);
        out += " }";
    } else if (const auto* range = std::get_if<ZhDateRange>(&record)) {
        // The second date repeats the first one's keys, and of repeated keys
        // the token text keeps only the last: so the connector and the
        // second date follow the first date's last value with no space,
        // inside it, and the token parser reads them back one by one.
        out += "date { ";
        if (range->from_prefix)
            out += "range: \"从\" ";
        zh_write_date_fields(range->first, text, out);
        append_key_value(out, "range", range->connector);
        std::string second;
        zh_write_date_fields(range->second, text, second);
        // Only a space right after a quote is dropped: month: "A" day: "B" becomes month: "A"day:
        // "B". The space between a colon and its value stays, as do spaces inside a value.
        for (std::size_t i = 0; i < second.size(); ++i)
            if (!(second[i] == ' ' && i > 0 && second[i - 1] == '"'))
                out.push_back(second[i]);
        out += " }";
    } else if (const auto* time = std::get_if<ZhTimeRecord>(&record)) {
        write_time(*time, out);
    }
}

void zh_write_time_field(const ZhTimeField& field, std::string& out)
{
    switch (field.kind) {
    case ZhTimeUnit::hours:
        out += "hours";
        break;
    case ZhTimeUnit::minutes:
        out += "minutes";
        break;
    case ZhTimeUnit::seconds:
        out += "seconds";
        break;
    // Returns before the shared tail below, which would otherwise write a value without a key.
    case ZhTimeUnit::none:
        return;
    }
    out += ": \"";
    out += field.number;
    out += field.unit;
    out.push_back('"');
}

void zh_write_name_field(std::span<const char32_t> text, std::size_t start, std::size_t end, std::string& out)
{
    out += "name: \"";
    // The end is exclusive, so equal positions give an empty name; end must not pass the size of
    // the text.
    for (std::size_t i = start; i < end; ++i)
        append_utf8(out, text[i]);
    out.push_back('"');
}

} // namespace tavro::normaliser::zh
