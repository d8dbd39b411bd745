// The small voice's loader over a whole asset set: the test fixture's set
// with one of its files, which the first byte picks, replaced by the rest of
// the input, read together and then used on a sentence. A malformed file
// fails the load with the reader's own error, never with a crash, and a set
// that loads phonemizes or says why not.
#include "tavro_tinyvoca/dizione/asset_folder.hpp"
#include "tavro_tinyvoca/dizione/dizione.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/symbols.hpp"

#include <tavro_text/utf.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tavro::tinyvoca;

constexpr std::size_t kDataParts = 5;  // lexicon, alignment, homographs, network configuration and arrays

// Puts the bytes in the place of the part numbered which.
void replacePart(DizioneData& data, std::size_t which, std::string_view bytes) {
  switch (which) {
    case 0: data.lexiconText = tavro::text::utf8ToUtf16(bytes); break;
    case 1: data.alignText = std::string(bytes); break;
    case 2: data.homographsText = std::string(bytes); break;
    case 3: data.g2pText = std::string(bytes); break;
    case 4: data.g2pArrays.assign(bytes.begin(), bytes.end()); break;
    default: data.tableTexts[tableNames()[which - kDataParts]] = tavro::text::utf8ToUtf16(bytes); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const DizioneData fixture = readAssetFolder(std::string(TINYVOCA_FIXTURE_DIR) + "/assets");
  if (size == 0 || size > 1 << 16) return 0;
  DizioneData assets = fixture;
  replacePart(assets, data[0] % (kDataParts + tableNames().size()),
              std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  try {
    Dizione::load(assets)->phonemize(u"Dr. Smith read 12 books in 1999, didn't he? The wind wound round.");
  } catch (const FormatException&) {
  } catch (const PhonemizeError&) {
  } catch (...) {
    std::abort();
  }
  return 0;
}
