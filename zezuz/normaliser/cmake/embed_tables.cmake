# Writes one language's word tables as one C++ file, each table the text of
# a function named after its file: run by tn_embed_tables at build time
# (cmake -DTABLES=<file>|<file>... -DOUTPUT= -DNAMESPACE= -P
# embed_tables.cmake). Bytes are written as numbers, so no character of a
# table needs escaping.
string(REPLACE "|" ";" tables "${TABLES}")
set(text "// Generated from the tables named below; do not edit.
#include <string_view>

namespace ${NAMESPACE} {
")
foreach(table IN LISTS tables)
  get_filename_component(stem ${table} NAME_WE)
  string(MAKE_C_IDENTIFIER ${stem} symbol)
  file(READ ${table} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND text "
// ${stem}.tsv
namespace {
constexpr char ${symbol}_bytes[] = {
${bytes}'\\0'};
} // namespace

std::string_view ${symbol}_tsv() { return {${symbol}_bytes, ${size}}; }
")
endforeach()
string(APPEND text "
} // namespace ${NAMESPACE}
")
file(WRITE ${OUTPUT} "${text}")
