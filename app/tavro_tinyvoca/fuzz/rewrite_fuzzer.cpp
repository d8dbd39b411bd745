// The normaliser reads and cuts any text into tokens without throwing or
// crashing: every pass that fails leaves its text as it was.
#include "tavro_tinyvoca/dizione/normalizer.hpp"

#include <tavro_text/utf.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

tavro::tinyvoca::Normalizer& normalizer() {
  static tavro::tinyvoca::Normalizer instance(
      [](std::u16string_view word) { return word.size() > 3; },
      {
          {"abbreviations.txt",
           u"mr\ttitle\tmister\nno\tnumber\tnumber\nsun\tday\tSunday\nest\tother\testablished\n"
           u"max\tother\tmaximum\nft\tsmall\tfeet\n"},
          {"units.txt",
           u"m\tmetre\tmetres\nkm\tkilometre\tkilometres\nft\tfoot\tfeet\nMB\tmegabyte\tmegabytes\texact\n"},
          {"chat.txt", u"lol\tlaughing out loud\nk\tokay\talone\ngr8\tgreat\nomg\t*omg\nhmm\n"},
          {"endings.txt", u"com\tword\ntxt\tspelled\n"},
      });
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::u16string text = tavro::text::utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    (void)normalizer().tokens(text);
  } catch (...) {
    std::abort();
  }
  return 0;
}
