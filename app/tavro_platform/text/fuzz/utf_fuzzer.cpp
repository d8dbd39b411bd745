// Any bytes, read as UTF-8 and as UTF-16: every path agrees, the repaired
// text is well-formed, and no offset falls inside a pair; read as a text
// file, they give well-formed text, the same as UTF-8 gives where nothing
// was replaced.
#include "tavro_text/offsets.hpp"
#include "tavro_text/text_file.hpp"
#include "tavro_text/utf.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::text;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string utf16 = utf8ToUtf16(bytes);
  const std::string repaired = repairUtf8(bytes);
  require(utf16ToUtf8(utf16) == repaired);
  require(utf32ToUtf8(utf8ToUtf32(bytes)) == repaired);
  require(isValidUtf8(repaired) && isValidUtf16(utf16));
  require(isValidUtf8(bytes) == (repaired == bytes));
  require(utf16Length(bytes) == utf16.size());

  const DecodedTextFile file = decodeTextFile(bytes);
  require(isValidUtf8(file.utf8));
  if (file.encoding == TextEncoding::utf8 && file.replaced == 0) {
    require(file.utf8 == (bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes));
  }
  std::u16string shown = utf8ToUtf16(file.utf8);
  replaceUnshowable(shown);
  require(!holdsUnshowable(std::u16string_view(shown)));

  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  const std::u16string fixed = utf8ToUtf16(utf16ToUtf8(units));
  require(fixed.size() == units.size() && fixed == utf32ToUtf16(utf16ToUtf32(units)));
  for (std::size_t pos = 0; pos <= units.size(); ++pos) {
    const std::size_t back = snapBack(units, pos);
    require(utf16ToUtf8(units.substr(0, back)) + utf16ToUtf8(units.substr(back)) == utf16ToUtf8(units));
    require(nextCharacter(units, pos) >= std::min(pos, units.size()));
  }
  return 0;
}
