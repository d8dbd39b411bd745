// The asset readers take any bytes: a malformed archive, lexicon or table
// fails with the reader's own error, never with a crash or a read outside
// the buffer. The first byte picks the reader; the JSON files are read
// the same way. An archive is also run as the letter-to-sound network of
// the test fixture's configuration (seeded with that network), so arrays
// of any shape meet the network's checks before it reads them.
#include "tavro_tinyvoca/dizione/align.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/g2p_model.hpp"
#include "tavro_tinyvoca/dizione/homographs.hpp"
#include "tavro_tinyvoca/dizione/lexicon.hpp"
#include "tavro_tinyvoca/dizione/npz.hpp"
#include "tavro_tinyvoca/dizione/pronunciation_tables.hpp"
#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <tavro_text/utf.hpp>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

using namespace tavro::tinyvoca;

void readWith(std::uint8_t reader, std::span<const std::uint8_t> bytes) {
  const std::u16string text =
      tavro::text::utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  switch (reader % 11) {
    case 0: {
      static constexpr std::string_view kConfig =
          R"({"letters": "abcdefghijklmnopqrstuvwxyz'", "symbols": ["AH0", "AE1", "B", "K", "T", "IY1", "S", "N",)"
          R"( "EH1", "R", "L", "ER0", "OW2", "D", "M"], "slots": 3, "convs": 2, "layers": 2})";
      const G2pModel model = G2pModel::load(kConfig, bytes);
      (void)model.predict(u"quick'");
      break;
    }
    case 1: (void)readNpy(bytes, "fuzz.npy"); break;
    case 2: {
      const Lexicon lexicon(text);
      (void)lexicon.value(u"the");
      break;
    }
    case 3:
      (void)pronunciations(text);
      (void)names(text);
      break;
    case 4: (void)functionWords(text); break;
    case 5: (void)phrases(text); break;
    case 6: (void)letterNames(text); break;
    case 7: (void)readRules(text); break;
    case 8: (void)Homographs(utf8, {}); break;
    case 9: (void)Aligner::fromJson(utf8); break;
    default: (void)G2pModel::load(utf8, {}); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 1 << 16) return 0;
  try {
    readWith(data[0], std::span<const std::uint8_t>(data + 1, size - 1));
  } catch (const FormatException&) {
  } catch (const PhonemizeError&) {
  } catch (...) {
    std::abort();
  }
  return 0;
}
