#pragma once

#include "tavro_tinyvoca/dizione/align.hpp"
#include "tavro_tinyvoca/dizione/clause.hpp"
#include "tavro_tinyvoca/dizione/g2p_model.hpp"
#include "tavro_tinyvoca/dizione/homographs.hpp"
#include "tavro_tinyvoca/dizione/lexicon.hpp"
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "tavro_tinyvoca/dizione/pronunciation_tables.hpp"
#include "tavro_tinyvoca/dizione/tokens.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// The voice's pronouncing front end once its assets are read: the lexicon,
// the alignment scores, the letter-to-sound network, the homographs, the
// pronunciation tables and the normaliser that consults them.
namespace tavro::tinyvoca {

// The asset set as the front end receives it.
struct DizioneData {
  std::u16string lexiconText;           // "lexicon.tsv.gz" unpacked
  std::string alignText;                // "align.json"
  std::string homographsText;           // "homographs.json"
  std::string g2pText;                  // "g2p.json"
  std::vector<std::uint8_t> g2pArrays;  // "g2p.npz" as stored
  TableTexts tableTexts;                // the nine tables by file name
};

class Dizione {
 public:
  // Reads everything; any malformed part or missing table throws
  // (FormatException or PhonemizeError) and nothing is kept.
  static std::unique_ptr<Dizione> load(const DizioneData& data);

  Dizione(const Dizione&) = delete;
  Dizione& operator=(const Dizione&) = delete;

  // In the lexicon, the function words or the one-word exceptions.
  bool isWord(std::u16string_view word) const;

  // The model input of a text: token ids and stresses. Throws
  // PhonemizeError "text must not be empty" for a blank text and
  // NothingToPronounce for a text without phones.
  Phonemized phonemize(std::u16string_view text);
  // The text's punctuation marks and, between them, its stress groups.
  std::vector<Piece> pieces(std::u16string_view text);
  // One clause's words as pronounced units; positions are the words'
  // indexes into tokens, the written forms of the whole text.
  std::vector<Unit> units(std::span<const Word> words, std::span<const std::size_t> positions,
                          std::span<const std::u16string> tokens);

  // Where a word's phones came from.
  enum class Source { dictionary, ending, model };
  struct Pronunciation {
    Phones phones;
    Source source = Source::dictionary;
  };
  // The dictionaries, then endings, then known parts, then the network.
  Pronunciation word(const std::u16string& word);
  // The exceptions, then the lexicon.
  std::optional<Phones> known(std::u16string_view word);
  // The network's guess, or the word spelled when the guess has no vowel.
  Phones guess(std::u16string_view word);
  // Letter by letter; a final "'s" becomes the plural ending.
  Phones spell(std::u16string_view text) const;
  // How many words are in the word cache (emptied past 50,000).
  std::size_t cachedWords() const { return wordCache_.size(); }

  const Lexicon& lexicon() const { return lexicon_; }
  const Aligner& aligner() const { return aligner_; }
  const G2pModel& g2pModel() const { return g2p_; }
  const Homographs& homographs() const { return homographs_; }
  const std::unordered_map<std::u16string, FunctionWord>& functionWords() const { return functionWords_; }
  const std::unordered_map<WordsKey, Phrase, WordsKeyHash>& phrases() const { return phrases_; }
  std::size_t phraseLength() const { return phraseLength_; }
  const std::unordered_map<std::u16string, Entry>& pronunciations() const { return pronunciations_; }
  const std::unordered_map<WordsKey, std::vector<Entry>, WordsKeyHash>& names() const { return names_; }
  const std::set<std::u16string>& nameStarts() const { return nameStarts_; }
  std::size_t nameLength() const { return nameLength_; }
  const std::map<std::u16string, Phones>& letters() const { return letters_; }
  Normalizer& normalizer() { return *normalizer_; }

 private:
  struct Parts;
  explicit Dizione(Parts parts, const TableTexts& tables);

  Lexicon lexicon_;
  Aligner aligner_;
  G2pModel g2p_;
  Homographs homographs_;
  std::unordered_map<std::u16string, FunctionWord> functionWords_;
  std::unordered_map<WordsKey, Phrase, WordsKeyHash> phrases_;
  std::size_t phraseLength_ = 1;
  std::unordered_map<std::u16string, Entry> pronunciations_;
  std::unordered_map<WordsKey, std::vector<Entry>, WordsKeyHash> names_;
  std::set<std::u16string> nameStarts_;
  std::size_t nameLength_ = 1;
  std::map<std::u16string, Phones> letters_;
  std::unique_ptr<Normalizer> normalizer_;

  std::optional<Pronunciation> fromParts(const std::u16string& word);
  std::optional<Phones> ordinary(std::u16string_view word);
  std::optional<Phones> lexiconPhones(std::u16string_view word);
  Phones entryPhones(std::u16string_view word, const Entry& entry) const;
  std::size_t phraseAt(std::span<const Word> words, std::size_t at) const;
  std::size_t nameAt(std::span<const Word> words, std::size_t at) const;

  std::unordered_map<std::u16string, Pronunciation> wordCache_;
  std::unordered_map<std::u16string, Phones> lexiconCache_;
};

}  // namespace tavro::tinyvoca
