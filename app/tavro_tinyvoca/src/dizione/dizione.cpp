/*
 * Builds a Dizione from its data and derives the values that later lookups need. load parses
 * everything into a Parts, fetching the small tables by file name through table, and the
 * constructor moves each piece into its member. The normalizer is made last because it calls back
 * into isWord, which reads the lexicon, function words and pronunciations.
 */
#include "tavro_tinyvoca/dizione/dizione.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <algorithm>

namespace tavro::tinyvoca {
namespace {

const std::u16string& table(const TableTexts& tables, const std::string& name) {
  auto found = tables.find(name);
  if (found == tables.end()) throw FormatException("the table " + name + " is missing", {});
  return found->second;
}

}  // namespace

// Everything read, in the order the load reads it.
struct Dizione::Parts {
  Lexicon lexicon;
  Aligner aligner;
  G2pModel g2p;
  Homographs homographs;
  std::unordered_map<std::u16string, FunctionWord> functionWords;
  std::unordered_map<WordsKey, Phrase, WordsKeyHash> phrases;
  std::unordered_map<std::u16string, Entry> pronunciations;
  std::unordered_map<WordsKey, std::vector<Entry>, WordsKeyHash> names;
  std::map<std::u16string, Phones> letters;
};

std::unique_ptr<Dizione> Dizione::load(const DizioneData& data) {
  const TableTexts& tables = data.tableTexts;
  // Braces run these initialisers from top to bottom, so they must keep the field order of Parts,
  // and the first reader that throws ends the load before a Dizione exists. exceptions.txt is
  // parsed twice, once keyed by a single string and once by a sequence of words.
  Parts parts{
      Lexicon(data.lexiconText),
      Aligner::fromJson(data.alignText),
      G2pModel::load(data.g2pText, data.g2pArrays),
      Homographs(data.homographsText, readRules(table(tables, "homograph_rules.txt"))),
      tinyvoca::functionWords(table(tables, "function_words.txt")),
      tinyvoca::phrases(table(tables, "phrases.txt")),
      tinyvoca::pronunciations(table(tables, "exceptions.txt")),
      tinyvoca::names(table(tables, "exceptions.txt")),
      letterNames(table(tables, "letters.txt")),
  };
  return std::unique_ptr<Dizione>(new Dizione(std::move(parts), tables));
}

Dizione::Dizione(Parts parts, const TableTexts& tables)
    : lexicon_(std::move(parts.lexicon)),
      aligner_(std::move(parts.aligner)),
      g2p_(std::move(parts.g2p)),
      homographs_(std::move(parts.homographs)),
      functionWords_(std::move(parts.functionWords)),
      phrases_(std::move(parts.phrases)),
      pronunciations_(std::move(parts.pronunciations)),
      names_(std::move(parts.names)),
      letters_(std::move(parts.letters)) {
  for (const auto& [key, phrase] : phrases_) phraseLength_ = std::max(phraseLength_, key.words().size());
  for (const auto& [key, entries] : names_) {
    // front() needs every key to hold at least one word.
    nameStarts_.insert(key.words().front());
    nameLength_ = std::max(nameLength_, key.words().size());
  }
  // The callback captures this, so the object must keep its address while the normalizer can call
  // it; load constructs it directly on the heap.
  normalizer_ = std::make_unique<Normalizer>([this](std::u16string_view word) { return isWord(word); }, tables);
}

bool Dizione::isWord(std::u16string_view word) const {
  const std::u16string key(word);
  return lexicon_.contains(word) || functionWords_.contains(key) || pronunciations_.contains(key);
}

}  // namespace tavro::tinyvoca
