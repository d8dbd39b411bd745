/*
 * Reads tab-separated test tables strictly and writes text back in their escaped form.
 * for_each_line() hands read_table() one line at a time, which is checked in its raw form, split
 * at tabs, and only then unescaped and checked field by field. A row that fails a check becomes a
 * problem with its file and line and is left out, while the rows after it are still read.
 */
#include "harness/table_file.h"

#include "text/utf8.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tavro::normaliser::harness {
namespace {

std::string hex_code(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The field with its escapes read, or an error message.
bool unescape(std::string_view raw, std::string& out, std::string& error)
{
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(raw[i]);
            continue;
        }
        if (i + 1 == raw.size()) {
            error = "a lone backslash ends the field";
            return false;
        }
        const char kind = raw[++i];
        if (kind == 't' || kind == 'n' || kind == '\\') {
            out.push_back(kind == 't' ? '\t' : kind == 'n' ? '\n' : '\\');
            continue;
        }
        if (kind != 'u') {
            error = std::string("unknown escape \\") + kind;
            return false;
        }
        if (raw.size() - i - 1 < 4) {
            error = "\\u needs four hexadecimal digits";
            return false;
        }
        char32_t c = 0;
        for (std::size_t d = 1; d <= 4; ++d) {
            const int v = hex_digit(raw[i + d]);
            if (v < 0) {
                error = "\\u needs four hexadecimal digits";
                return false;
            }
            c = c * 16 + static_cast<char32_t>(v);
        }
        i += 4;
        append_utf8(out, c);
    }
    return true;
}

// U+FFFD counts as the decoder's sign of a malformed sequence, unless the text really holds that
// character, which is the three bytes EF BF BD.
bool valid_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        if (c == 0xFFFD && text.substr(i, 3) != "\xEF\xBF\xBD")
            return false;
        i += length;
    }
    return true;
}

} // namespace

// The tab is listed although it separates fields, so read_table() has to exempt it. The carriage
// return is not listed and is refused there separately.
bool needs_escape(char32_t c)
{
    return c == 0x00A0 || c == 0x00AD || (c >= 0x200B && c <= 0x200F) || c == 0x202F || c == 0xFEFF || c == '\t';
}

std::string escape_field(std::string_view text)
{
    std::string out;
    for (char32_t c : to_code_points(text)) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (needs_escape(c)) {
            // Fits the backslash, the u, four digits and the closing null, 7 bytes in all. A
            // character above U+FFFF added to needs_escape() would be cut short.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        } else
            append_utf8(out, c);
    }
    return out;
}

// Gives false when ICU itself fails, so a text that could not be checked is treated as not
// normalized. The normalizer is ICU's own shared instance and must not be deleted.
bool is_nfc(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return false;
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const bool normalized = nfc->isNormalized(s, status);
    return U_SUCCESS(status) && normalized;
}

bool for_each_line(const std::string& path, std::string_view what, std::vector<std::string>& problems,
                   const std::function<void(const std::string& line, const std::string& where)>& each)
{
    // Binary mode keeps a carriage return at the line end on every platform, so read_table() can
    // refuse it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": the " + std::string(what) + " cannot be read");
        return false;
    }
    std::size_t number = 0;
    // Comment and blank lines are counted too, so the number matches what an editor shows.
    for (std::string line; std::getline(in, line);)
        each(line, path + ":" + std::to_string(++number));
    return true;
}

TableFile read_table(const std::string& path, std::size_t min_columns, std::size_t columns,
                     std::vector<std::size_t> input_columns)
{
    TableFile table;
    // The result can be ignored: an unreadable file has already put its problem into the table.
    for_each_line(path, "table", table.problems, [&](const std::string& line, const std::string& where) {
        if (line.empty() || line[0] == '#')
            return;
        if (!valid_utf8(line)) {
            table.problems.push_back(where + ": the row is not valid UTF-8");
            return;
        }
        std::string raw_problem;
        // Must look at the raw line, because once unescaped a permitted escape and a forbidden raw
        // character are the same. If several are found, the last is reported.
        for (char32_t c : to_code_points(line))
            if (c != '\t' && (needs_escape(c) || c == '\r'))
                raw_problem = "raw " + hex_code(c) + " (write it as an escape, e.g. " + escape_field(to_utf8({&c, 1})) + ")";
        if (!raw_problem.empty()) {
            table.problems.push_back(where + ": " + raw_problem);
            return;
        }
        TableRow row{where, {}};
        std::istringstream fields(line);
        bool bad = false;
        // Splitting comes before unescaping, so a tab written as an escape stays inside its field.
        for (std::string raw; std::getline(fields, raw, '\t');) {
            std::string field, error;
            if (!unescape(raw, field, error)) {
                table.problems.push_back(where + ": " + error);
                bad = true;
                break;
            }
            row.fields.push_back(std::move(field));
        }
        // getline() yields no empty field after a final tab: "a", tab, "b", tab gives two fields,
        // and this adds the third.
        if (!line.empty() && line.back() == '\t')
            row.fields.emplace_back();
        if (bad)
            return;
        if (row.fields.size() < min_columns || row.fields.size() > columns) {
            table.problems.push_back(where + ": " + std::to_string(row.fields.size()) + " fields, expected " +
                                     (min_columns == columns ? std::to_string(columns)
                                                             : std::to_string(min_columns) + " to " +
                                                                   std::to_string(columns)));
            return;
        }
        // A column the row does not have is passed over, as it may be optional. Each failing input
        // is reported before the row is dropped.
        for (std::size_t column : input_columns)
            if (column < row.fields.size() && !is_nfc(row.fields[column])) {
                table.problems.push_back(where + ": the input \"" + escape_field(row.fields[column]) +
                                         "\" is not NFC");
                bad = true;
            }
        if (!bad)
            table.rows.push_back(std::move(row));
    });
    return table;
}

} // namespace tavro::normaliser::harness
