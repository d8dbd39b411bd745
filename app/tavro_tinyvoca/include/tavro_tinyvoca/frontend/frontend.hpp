#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the model asks of the text side: a piece of text as model tokens
// and their stresses.
namespace tavro::tinyvoca {

struct ModelTokens {
  std::vector<std::int64_t> ids;
  std::vector<std::int64_t> stress;
};

class TinyVocaFrontend {
 public:
  virtual ~TinyVocaFrontend() = default;
  // Throws NothingToSay when the piece has nothing the voice can read.
  virtual ModelTokens phonemize(std::u16string_view piece) = 0;
};

// The pronouncing front end over the asset files: "lexicon.tsv.gz" (gzip),
// "align.json", "homographs.json", "g2p.json" and "g2p.npz" by name, and the
// nine tables' texts (UTF-8) by file name. A missing or malformed file
// throws.
std::unique_ptr<TinyVocaFrontend> dizioneFrontend(const std::map<std::string, std::vector<std::uint8_t>>& files,
                                                  const std::map<std::string, std::string>& tables);

}  // namespace tavro::tinyvoca
