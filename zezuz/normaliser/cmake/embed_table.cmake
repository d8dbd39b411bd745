# Writes one table file as a C++ function returning its bytes: run by
# tn_embed_tables at build time (cmake -DINPUT= -DOUTPUT= -DNAMESPACE=
# -DSYMBOL= -P embed_table.cmake). Bytes are written as numbers, so no
# character of the table needs escaping.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.
#include <string_view>

namespace ${NAMESPACE} {
namespace {
constexpr char bytes[] = {
${bytes}'\\0'};
} // namespace

std::string_view ${SYMBOL}() { return {bytes, ${size}}; }

} // namespace ${NAMESPACE}
")
