/*
 * Writes number records as token text or as spoken words. A record holds offsets into the
 * sentence, and its digits are read only when the text is built, so the writers need the same text
 * the offsets were taken from. Pieces of a chain point to the piece before them by index, so the
 * writers go back to the oldest one first and then speak forwards.
 */
#include "lang/zh/taggers/writers.h"

#include "lang/zh/numbers.h"
#include "lang/zh/records.h"
#include "text/utf8.h"

namespace tavro::normaliser::zh {
namespace {

// The index must be a real node: -1 turns into a huge number in the cast and at() throws, so
// callers test for it first.
const auto& node_at(const auto& store, std::int32_t index)
{
    return store.at(static_cast<std::size_t>(index));
}

void write_cardinal_piece(const ZhMeasureNode& node, ZhText text, std::string& out)
{
    out += "cardinal { ";
    if (node.negative)
        out += "negative: \"-\" ";
    out += "integer: \"";
    zh_read_digits(text.subspan(node.int_start, node.int_end - node.int_start), out);
    out += "\" }  ";
}

// A piece of a chain as spoken: sign, number, unit.
void speak_piece(const ZhMeasureNode& node, ZhText text, std::string& out)
{
    if (node.is_decimal) {
        const ZhDecimalItem& d = node.decimal;
        // Each hyphen is spoken as its own 负, so two of them give 负负; a written 负 counts once.
        const std::uint32_t signs = d.sign == ZhSign::fu ? 1 : d.sign == ZhSign::hyphens ? d.hyphen_count : 0;
        for (std::uint32_t i = 0; i < signs; ++i)
            out += "负";
        zh_read_digits(text.subspan(d.int_start, d.point - d.int_start), out);
        out += "点";
        // The point itself belongs to neither part: for 12.75 at offset 0, point is 2 and frac_end
        // 5, so this reads 5 - 2 - 1 = 2 characters from offset 3.
        zh_read_digit_by_digit(text.subspan(d.point + 1, d.frac_end - d.point - 1), out);
        zh_append_word(out, d.quantity);
    } else {
        if (node.negative)
            out += "负";
        zh_read_digits(text.subspan(node.int_start, node.int_end - node.int_start), out);
    }
    out += node.unit;
}

} // namespace

void zh_append_word(std::string& out, std::u32string_view word)
{
    for (char32_t c : word)
        append_utf8(out, c);
}

void zh_write_decimal_body(const ZhDecimalItem& item, ZhText text, std::string& out)
{
    if (item.sign == ZhSign::fu) {
        out += "negative: \"负\" ";
    } else if (item.sign == ZhSign::hyphens) {
        // Repeats the whole field for each hyphen, with no space between; decimal_body in the
        // parsers reads such fields in a loop.
        for (std::uint32_t i = 0; i < item.hyphen_count; ++i)
            out += "negative: \"负\"";
        out.push_back(' ');
    }
    out += "integer_part: \"";
    zh_read_digits(text.subspan(item.int_start, item.point - item.int_start), out);
    out += "\" fractional_part: \"";
    zh_read_digit_by_digit(text.subspan(item.point + 1, item.frac_end - item.point - 1), out);
    out.push_back('"');
    if (!item.quantity.empty()) {
        out += " quantity: \"";
        zh_append_word(out, item.quantity);
        out.push_back('"');
    }
}

void zh_emit_decimal(ZhCandidateSink& sink, const ZhDecimalItem& item)
{
    // The candidate ends at item.end and not at frac_end, since a quantity word may follow the
    // digits.
    sink.emit(item.end, 0, [&] {
        std::string out = "decimal { ";
        zh_write_decimal_body(item, sink.text(), out);
        out += " }";
        return out;
    });
}

void zh_write_point_chain(ZhText text, const std::vector<ZhPointNode>& store, std::int32_t index, std::string& out)
{
    const ZhPointNode& node = node_at(store, index);
    // Goes back to the oldest piece before writing anything, one call deep for each piece of the
    // chain.
    if (node.parent != -1)
        zh_write_point_chain(text, store, node.parent, out);
    zh_read_digits(text.subspan(node.int_start, node.point - node.int_start), out);
    out += "点";
    zh_read_digit_by_digit(text.subspan(node.point + 1, node.frac_end - node.point - 1), out);
}

void zh_write_measure_chain(ZhText text, const std::vector<ZhMeasureNode>& store, std::int32_t index,
                            std::string& out)
{
    // Filled from the last piece back to the first, so back() is the start of the chain. The index
    // must not be -1, as the chain would then be empty.
    std::vector<const ZhMeasureNode*> chain;
    for (std::int32_t i = index; i != -1; i = node_at(store, i).parent)
        chain.push_back(&node_at(store, i));
    const ZhMeasureNode& first = *chain.back();
    if (first.is_decimal) {
        out += "decimal { ";
        zh_write_decimal_body(first.decimal, text, out);
        out += " } ";
    } else {
        write_cardinal_piece(first, text, out);
    }
    // The later pieces of a chain (1米80厘米) repeat the first one's keys, of
    // which the token text would keep only the last: they are spoken into
    // the first unit's value, after it.
    out += "units: \"";
    out += first.unit;
    // Starts after the first piece, which is already written: 1米80厘米 becomes a cardinal of 1 with
    // the units value 米八十厘米.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        speak_piece(**it, text, out);
    out.push_back('"');
}

} // namespace tavro::normaliser::zh
