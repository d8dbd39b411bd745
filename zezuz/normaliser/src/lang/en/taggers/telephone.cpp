#include "lang/en/taggers/taggers.h"

#include "lang/common/span_white.h"
#include "lang/en/number_words.h"
#include "lang/en/taggers/phone_patterns.h"
#include "lang/en/tagging_state.h"
#include "lang/en/whitelist_tables.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t telephone_weight = 1100000;

// What a reading is; a number's own kinds are the priorities of PhoneMatch.
enum class PhoneReading : std::uint32_t {
    number = 0,
    extension = 1,
    ip_address = 2,
    social_security = 3,
    dotted_number = 4
};

struct PhoneParse {
    PhoneReading reading = PhoneReading::number;
    bool lead_in = false;
    std::uint32_t lead_in_row = 0;
    PhoneMatch match{}; // numbers
    std::uint32_t digits_start = 0; // IP addresses, social security and dotted numbers
    std::uint32_t group_lengths = 0; // IP addresses: one byte a group, first lowest

    TagPayload pack() const
    {
        const PhoneCodeInfo& c = match.code;
        const bool number = reading == PhoneReading::number || reading == PhoneReading::extension;
        return {telephone_payload_tag,
                {static_cast<std::uint32_t>(reading), lead_in ? 1u : 0u, lead_in_row, c.code_start, c.code_end,
                 c.plus, number ? match.area_start : digits_start, match.number_start,
                 static_cast<std::uint32_t>(match.separator), number ? match.extension_start : group_lengths}};
    }

    static PhoneParse unpack(const TagPayload& p)
    {
        const auto* v = p.values.data();
        PhoneParse r;
        r.reading = static_cast<PhoneReading>(v[0]);
        r.lead_in = v[1] != 0;
        r.lead_in_row = v[2];
        r.match.code.code_start = v[3];
        r.match.code.code_end = v[4];
        r.match.code.plus = static_cast<std::uint8_t>(v[5]);
        r.match.area_start = v[6];
        r.match.number_start = v[7];
        r.digits_start = v[6];
        r.match.separator = v[8];
        r.match.extension_start = v[9];
        r.group_lengths = v[9];
        return r;
    }
};

const WordTable& lead_in_table(PhoneReading r)
{
    return r == PhoneReading::ip_address        ? en_ip_phrase_table()
           : r == PhoneReading::social_security ? en_ssn_phrase_table()
                                                : en_phone_cue_table();
}

// A version or section number, group by group: "3.12.1" is "three point
// twelve point one"; a group with a leading zero or of more than three digits
// is read digit by digit.
void append_dotted_number(std::string& out, Chars chars, std::size_t start, std::size_t end)
{
    for (std::size_t p = start; p < end;) {
        const std::size_t e = digit_run_end(chars, p);
        if (p > start)
            out += " point ";
        const std::string group = ascii_text(chars, p, e);
        const std::optional<std::string> words =
            group.size() <= 3 && (group.size() == 1 || group[0] != '0') ? en_cardinal_words(group) : std::nullopt;
        if (words)
            out += *words;
        else
            en_append_digit_words(out, chars, p, e - p);
        p = e + 1;
    }
}

std::string phone_text(Chars chars, std::size_t end, const PhoneParse& r)
{
    std::string fields;
    const PhoneMatch& m = r.match;
    const bool number = r.reading == PhoneReading::number || r.reading == PhoneReading::extension;
    const bool code = number && m.code.code_end > m.code.code_start;
    if (r.lead_in || code) {
        std::string value;
        if (r.lead_in)
            value = lead_in_table(r.reading).entries.at(r.lead_in_row).spoken;
        if (code) {
            if (r.lead_in)
                value += ' ';
            if (m.code.plus)
                value += "plus ";
            en_append_digit_words(value, chars, m.code.code_start, m.code.code_end - m.code.code_start);
            value += ',';
        }
        fields = "country_code: \"" + value + "\" ";
    }
    fields += "number_part: \"";
    if (r.reading == PhoneReading::ip_address) {
        std::size_t p = r.digits_start;
        for (int g = 0; g < 4; ++g) {
            const std::size_t length = (r.group_lengths >> (8 * g)) & 0xFF;
            if (g > 0)
                fields += " dot ";
            en_append_digit_words(fields, chars, p, length);
            p += length + 1;
        }
    } else if (r.reading == PhoneReading::dotted_number) {
        append_dotted_number(fields, chars, r.digits_start, end);
    } else if (r.reading == PhoneReading::social_security) {
        en_append_digit_words(fields, chars, r.digits_start, 3);
        fields += ", ";
        en_append_digit_words(fields, chars, r.digits_start + 4, 2);
        fields += ", ";
        en_append_digit_words(fields, chars, r.digits_start + 7, 4);
    } else {
        if (text_at(chars, m.area_start, "800"))
            fields += "eight hundred";
        else
            en_append_digit_words(fields, chars, m.area_start, 3);
        fields += ", ";
        std::size_t p = m.number_start;
        for (int taken = 0; taken < 7; ++taken, ++p) {
            const char32_t c = peek(chars, p);
            const bool separated = peek(chars, p + 1) == m.separator;
            if (is_ascii_digit(c)) {
                en_append_digit_words(fields, chars, p, 1);
                fields += separated ? ", " : " ";
            } else if (is_ascii_letter(c)) {
                fields += ascii_text(chars, p, p + 1);
                if (separated)
                    fields += ' ';
            } else {
                break;
            }
            if (separated)
                ++p;
        }
    }
    fields += '"';
    if (r.reading == PhoneReading::extension) {
        fields += " extension: \"";
        en_append_digit_words(fields, chars, m.extension_start, end - m.extension_start);
        fields += '"';
    }
    return "telephone { " + fields + " }";
}

// A character that makes a number one with what is beside it.
bool joins_number(char32_t c)
{
    return is_ascii_alnum(c) || c == ',' || c == '.' || c == '-' || c == '+' || c == ':' || c == '/';
}

// Whether a dotted number may end at e: before white space, the text's end
// or the sentence's marks, not before a unit, sign or more digits
// ("3.0.1'", "5.0.1-10", "1.0.1...5").
bool ends_dotted_number(Chars chars, std::size_t e)
{
    const char32_t c = peek(chars, e);
    if (e >= chars.size() || is_span_white(c))
        return true;
    if (c == '.')
        return e + 1 >= chars.size() || is_span_white(chars[e + 1]);
    return c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' || c == ']';
}

class PhoneScan {
public:
    PhoneScan(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) : chars_(chars), pos_(pos), out_(out) {}

    void run()
    {
        if (!worth_reading())
            return;
        numbers();
        after_lead_in(PhoneReading::ip_address, [this](std::size_t s, const PhoneParse& lead) { ip_address(s, lead); });
        if (is_ascii_digit(chars_[pos_]))
            dotted_number();
        after_lead_in(PhoneReading::social_security,
                      [this](std::size_t s, const PhoneParse& lead) { social_security(s, lead); });
    }

private:
    bool worth_reading() const
    {
        const char32_t c = chars_[pos_];
        if (c == '(')
            return true;
        if (c == '+' || is_ascii_digit(c)) {
            if (c == '+')
                return true;
            // Only the first mark or the fourth character matters, so the
            // look stops there and a long "1-1-1-…" stays linear.
            for (std::size_t e = pos_; e < chars_.size() && !is_span_white(chars_[e]); ++e) {
                const char32_t m = chars_[e];
                if (m == '(' || m == ')' || m == '-' || m == '.')
                    return true;
                if (e - pos_ >= 3)
                    return false;
            }
            return true;
        }
        return table_key_at(en_phone_cue_table(), chars_, pos_) || table_key_at(en_ip_phrase_table(), chars_, pos_) ||
               table_key_at(en_ssn_phrase_table(), chars_, pos_);
    }

    void emit(std::size_t end, const PhoneParse& r)
    {
        if (!en_span_end_ok(chars_, end))
            return;
        propose_logged(out_, telephone_kind, pos_, end, telephone_weight, 0, r.pack(),
                       [&] { return phone_text(chars_, end, r); });
    }

    // Calls read at pos when digits start there, else after every phrase of
    // the reading's table that whitespace follows.
    template <class Read>
    void after_lead_in(PhoneReading reading, Read read)
    {
        if (is_ascii_digit(chars_[pos_])) {
            read(pos_, PhoneParse{reading});
            return;
        }
        const WordTable& table = lead_in_table(reading);
        PrefixWalk w = word_table_prefix_walk(table, chars_, pos_);
        while (auto m = word_table_prefix_next(w)) {
            const std::size_t after = pos_ + m->consumed;
            if (!is_span_white(peek(chars_, after)))
                continue;
            PhoneParse lead{reading};
            lead.lead_in = true;
            lead.lead_in_row = static_cast<std::uint32_t>(m->entry - table.entries.data());
            read(after + 1, lead);
        }
    }

    void numbers()
    {
        std::vector<PhoneMatch> found;
        std::vector<std::uint32_t> lead_rows; // one per match: row + 1, or 0
        const auto collect = [&](std::size_t at, const PhoneCodeInfo& code, std::uint32_t lead) {
            en_phone_collect_after_code(chars_, at, code, found);
            lead_rows.resize(found.size(), lead);
        };
        for (const PhoneAreaMatch& m : en_phone_area_number_matches(chars_, pos_))
            en_phone_add_with_extensions(chars_, m, {}, false, found);
        lead_rows.resize(found.size(), 0);
        en_phone_country_codes(chars_, pos_, 0, 0,
                               [&](std::size_t at, const PhoneCodeInfo& code) { collect(at, code, 0); });
        after_lead_in(PhoneReading::number, [&](std::size_t s, const PhoneParse& lead) {
            if (!lead.lead_in)
                return;
            const std::uint32_t row = lead.lead_in_row + 1;
            en_phone_country_codes(chars_, s, 1, static_cast<std::uint16_t>(lead.lead_in_row),
                                   [&](std::size_t at, const PhoneCodeInfo& code) { collect(at, code, row); });
            collect(s, {1, static_cast<std::uint16_t>(lead.lead_in_row), u32(s), u32(s), 0}, row);
        });
        std::vector<std::uint64_t> ends;
        for (const PhoneMatch& m : found)
            ends.push_back(m.end);
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        for (std::uint64_t end : ends) {
            std::uint8_t best = 255;
            for (const PhoneMatch& m : found)
                if (m.end == end)
                    best = std::min(best, m.kind);
            for (std::size_t i = 0; i < found.size(); ++i) {
                const PhoneMatch& m = found[i];
                if (m.end != end || m.kind != best)
                    continue;
                PhoneParse r;
                r.reading = m.has_extension ? PhoneReading::extension : PhoneReading::number;
                r.lead_in = lead_rows[i] != 0;
                r.lead_in_row = r.lead_in ? lead_rows[i] - 1 : 0;
                r.match = m;
                emit(end, r);
            }
        }
    }

    void ip_address(std::size_t s, PhoneParse r)
    {
        std::size_t p = s;
        std::uint32_t lengths = 0;
        for (int g = 0; g < 3; ++g) {
            const std::size_t e = digit_run_end(chars_, p);
            if (e == p || e - p > 3 || peek(chars_, e) != '.')
                return;
            lengths |= u32(e - p) << (8 * g);
            p = e + 1;
        }
        const std::size_t last = std::min<std::size_t>(3, digit_run_end(chars_, p) - p);
        r.digits_start = u32(s);
        for (std::size_t m = 1; m <= last; ++m) {
            r.group_lengths = lengths | (u32(m) << 24);
            emit(p + m, r);
        }
    }

    // Digit groups of at most three digits apart by single dots, three groups
    // or more but for an address's four, the last of one digit: a version or
    // section ("3.2.1", "2.0.1"), which would otherwise fall apart into a
    // number, a full stop and a decimal.
    void dotted_number()
    {
        // Not a piece of a longer number or sign ("1,000.0.1", "-5.2.1").
        if (pos_ > 0 && joins_number(chars_[pos_ - 1]))
            return;
        std::size_t groups = 0, p = pos_, last = 0;
        for (;;) {
            const std::size_t e = digit_run_end(chars_, p);
            if (e == p || e - p > 3)
                return;
            ++groups;
            last = e - p;
            if (peek(chars_, e) != '.' || !is_ascii_digit(peek(chars_, e + 1))) {
                p = e;
                break;
            }
            p = e + 1;
        }
        if (groups < 3 || groups == 4 || last != 1)
            return;
        if (!ends_dotted_number(chars_, p))
            return;
        PhoneParse r{PhoneReading::dotted_number};
        r.digits_start = u32(pos_);
        emit(p, r);
    }

    void social_security(std::size_t s, PhoneParse r)
    {
        const auto digits = [&](std::size_t at, std::size_t count) { return digit_run_end(chars_, at) == at + count; };
        if (!digits(s, 3) || peek(chars_, s + 3) != '-' || !digits(s + 4, 2) || peek(chars_, s + 6) != '-' ||
            digit_run_end(chars_, s + 7) < s + 11)
            return;
        r.digits_start = u32(s);
        emit(s + 11, r);
    }

    Chars chars_;
    std::size_t pos_;
    std::vector<SpanCandidate>& out_;
};

} // namespace

void TelephoneTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos < chars.size())
        PhoneScan(chars, pos, out).run();
}

void TelephoneTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    render_from_log(*this, telephone_kind, telephone_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        return phone_text(chars, candidate.end, PhoneParse::unpack(p));
                    });
}

} // namespace tavro::normaliser::en
