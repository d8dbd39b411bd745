// Ordinals (mode 8): 第 with digits (第3) and ranges of them (第3到第5,
// 从第3至5).

#include "lang/zh/numbers.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/search.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::zh {
namespace {

// Reads ordinals and ranges of them from the sink's start. zh_read_ordinals tries each possible
// end of the first number, emits it as an ordinal of its own unless 从 stands before it, and then
// looks for a connector and a second number. Each connector is kept in two encodings, one to match
// the text and one to write the token.
struct OrdinalConnector {
    std::u32string_view written;
    std::string_view utf8;
};

// For —— the single — matches as well, but the second dash then stands where a number should, so
// that try emits nothing.
constexpr std::array<OrdinalConnector, 6> ordinal_connectors{{{U"-", "-"}, {U"~", "~"}, {U"——", "——"}, {U"—", "—"}, {U"到", "到"}, {U"至", "至"}}};

void write_integer(ZhText text, std::size_t from, std::size_t to, std::string& out)
{
    // 第 goes inside the quoted value, before the digits are read.
    out += "integer: \"第";
    zh_read_digits(text.subspan(from, to - from), out);
    out.push_back('"');
}

} // namespace

void zh_read_ordinals(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    const std::size_t start = sink.start();
    const bool from = text[start] == U'从';
    const std::size_t di = from ? start + 1 : start;
    // The digit test also guarantees that the first number has an end, so the loop below needs no
    // check for an empty range.
    if (!zh_at(text, di, U'第') || di + 1 >= text.size() || !is_ascii_digit(text[di + 1]))
        return;
    const std::size_t p = di + 1;
    const ZhNumberEnds first = zh_number_ends(text, p);
    for (std::size_t a = first.first; a <= first.last; ++a) {
        // 从第3 alone is not emitted; after 从 a reading needs its connector and second number.
        if (!from)
            sink.emit(a, 0, [&] {
                std::string out = "ordinal { ";
                write_integer(text, p, a, out);
                out += " }";
                return out;
            });
        for (const OrdinalConnector& connector : ordinal_connectors) {
            if (!zh_starts_with(text, a, connector.written))
                continue;
            const std::size_t c = a + connector.written.size();
            // The second 第 is optional: 第3到第5 and 第3到5 both match, and without it the second value
            // is written as bare digits.
            const bool second_di = zh_at(text, c, U'第');
            const std::size_t q = second_di ? c + 1 : c;
            // The connector may end the text or have no digit after it; the range is then empty
            // and nothing is emitted.
            const ZhNumberEnds second = zh_number_ends(text, q);
            for (std::size_t b = second.first; !second.empty() && b <= second.last; ++b)
                sink.emit(b, 0, [&] {
                    std::string out = "ordinal { ";
                    if (from)
                        out += "range: \"从\" ";
                    // The second range and integer fields follow with no
                    // space, inside the first integer's value: of repeated
                    // keys the token text keeps only the last.
                    write_integer(text, p, a, out);
                    out += "range: \"";
                    out += connector.utf8;
                    out += "\"";
                    if (second_di) {
                        write_integer(text, q, b, out);
                    } else {
                        out += "integer: \"";
                        zh_read_digits(text.subspan(q, b - q), out);
                        out.push_back('"');
                    }
                    out += " }";
                    return out;
                });
        }
    }
}

} // namespace tavro::normaliser::zh
