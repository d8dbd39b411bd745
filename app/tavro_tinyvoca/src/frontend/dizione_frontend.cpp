/*
 * Turns one piece of text into the token ids and stress values of the speech model by handing it
 * to a loaded Dizione. dizioneFrontend gathers the asset bytes and table texts into one
 * DizioneData, loads the Dizione from it and wraps it in the class. After that, phonemize calls go
 * straight to the Dizione, which the class owns.
 */
#include "tavro_tinyvoca/dizione/asset_folder.hpp"
#include "tavro_tinyvoca/dizione/dizione.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/frontend/frontend.hpp"
#include "tavro_tinyvoca/tiny_voca/speech_errors.hpp"

#include <tavro_platform/text/utf16.hpp>

namespace tavro::tinyvoca {
namespace {

class DizioneFrontend final : public TinyVocaFrontend {
 public:
  explicit DizioneFrontend(std::unique_ptr<Dizione> dizione) : dizione_(std::move(dizione)) {}

  ModelTokens phonemize(std::u16string_view piece) override {
    Phonemized phonemized;
    try {
      phonemized = dizione_->phonemize(piece);
    } catch (const PhonemizeError& error) {
      // A PhonemizeError becomes NothingToSay, which TinyVocaModel::read catches to skip this
      // piece and go on; other exceptions pass through and end the whole request.
      throw NothingToSay(error.what());
    }
    return {{phonemized.ids.begin(), phonemized.ids.end()}, {phonemized.stress.begin(), phonemized.stress.end()}};
  }

 private:
  std::unique_ptr<Dizione> dizione_;
};

// The returned reference points into the map, so it is valid only while files is.
const std::vector<std::uint8_t>& file(const std::map<std::string, std::vector<std::uint8_t>>& files,
                                      const std::string& name) {
  const auto found = files.find(name);
  if (found == files.end()) {
    const std::string message = "the asset " + name + " is missing";
    throw FormatException(message, platform::toUtf16(message));
  }
  return found->second;
}

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

std::unique_ptr<TinyVocaFrontend> dizioneFrontend(const std::map<std::string, std::vector<std::uint8_t>>& files,
                                                  const std::map<std::string, std::string>& tables) {
  DizioneData data;
  data.lexiconText = platform::toUtf16(gunzip(file(files, "lexicon.tsv.gz"), "lexicon.tsv.gz", kLexiconByteLimit));
  data.alignText = text(file(files, "align.json"));
  data.homographsText = text(file(files, "homographs.json"));
  data.g2pText = text(file(files, "g2p.json"));
  // The npz archive is binary, so it stays bytes while the JSON files become text.
  data.g2pArrays = file(files, "g2p.npz");
  for (const auto& [name, table] : tables) data.tableTexts[name] = platform::toUtf16(table);
  return std::make_unique<DizioneFrontend>(Dizione::load(data));
}

}  // namespace tavro::tinyvoca
