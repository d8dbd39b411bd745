// A text to the speech model's tokens: the normaliser's words and marks,
// each clause's words pronounced as units (preset phones, spelled words,
// names, phrases, homographs, function words, then the word lookup), its
// stresses settled and its word groups made.
#include "tavro_tinyvoca/dizione/dizione.hpp"
#include "tavro_tinyvoca/dizione/morphology.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

namespace tavro::tinyvoca {
namespace {

using Text = std::u16string;

// Builds the key of n consecutive words starting at the given index. The caller must keep at + n
// within the span; phraseAt and nameAt do so by capping n at the words that remain.
WordsKey keyOf(std::span<const Word> words, std::size_t at, std::size_t n) {
  std::vector<Text> texts;
  for (std::size_t k = at; k < at + n; ++k) texts.push_back(words[k].text);
  return WordsKey(std::move(texts));
}

// True for a word whose sound is already settled, by given phones or by spelling out. Such a word
// may not be absorbed into a phrase or a name.
bool preset(const Word& word) { return word.phones.has_value() || word.spelled; }

}  // namespace

// Returns the length of the longest phrase starting at this word, or 0. Lengths are tried
// downwards, so a three-word phrase wins over a two-word one with the same start. The result is
// never 1, because with a single word left the loop does not run.
std::size_t Dizione::phraseAt(std::span<const Word> words, std::size_t at) const {
  for (std::size_t n = std::min(phraseLength_, words.size() - at); n >= 2; --n) {
    // The first word's joined flag is not tested here, since units passes it on to the phrase's
    // first unit. A joined word further in breaks the match.
    bool broken = preset(words[at]);
    for (std::size_t k = at + 1; k < at + n && !broken; ++k) broken = preset(words[k]) || words[k].joined;
    if (!broken && phrases_.contains(keyOf(words, at, n))) return n;
  }
  return 0;
}

// The same longest-first search as phraseAt, with the same rules for preset and joined words, but
// against the names.
std::size_t Dizione::nameAt(std::span<const Word> words, std::size_t at) const {
  for (std::size_t n = std::min(nameLength_, words.size() - at); n >= 2; --n) {
    bool broken = false;
    for (std::size_t k = at; k < at + n && !broken; ++k) broken = preset(words[k]) || (k > at && words[k].joined);
    if (!broken && names_.contains(keyOf(words, at, n))) return n;
  }
  return 0;
}

// Turns one clause's words into units, trying the sources in a fixed order, so the first that
// applies wins. The words and positions spans run in parallel: positions[c] is the index of word c
// in tokens. With empty tokens the homograph step is skipped.
std::vector<Unit> Dizione::units(std::span<const Word> words, std::span<const std::size_t> positions,
                                 std::span<const std::u16string> tokens) {
  std::vector<Unit> out;
  std::size_t c = 0;
  while (c < words.size()) {
    const Word& w = words[c];
    if (w.phones) {
      out.push_back(Unit{w.text, *w.phones, u"p", std::nullopt, w.joined});
      ++c;
      continue;
    }
    if (w.spelled) {
      out.push_back(Unit{w.text, spell(w.text), u"p", std::nullopt, w.joined});
      ++c;
      continue;
    }
    // The set of first words is asked before nameAt, so no keys are built for a word that starts
    // no name.
    if (const std::size_t n = nameStarts_.contains(w.text) ? nameAt(words, c) : 0; n >= 1) {
      const std::vector<Entry>& entries = names_.at(keyOf(words, c, n));
      for (std::size_t k = 0; k < n; ++k) {
        const Text& text = words[c + k].text;
        // Each word of a name stays a unit of its own. Only the first can carry the joined flag,
        // because nameAt refuses a name with a joined word after its start.
        out.push_back(Unit{text, entryPhones(text, entries.at(k)), u"p", std::nullopt, k == 0 && w.joined});
      }
      c += n;
      continue;
    }
    if (const std::size_t m = phraseAt(words, c); m >= 1) {
      const Phrase& phrase = phrases_.at(keyOf(words, c, m));
      // A single form covers the whole phrase, which becomes one unit with the texts joined by
      // spaces. Several forms give one unit per word instead, and those units carry no final form.
      if (phrase.forms.size() == 1) {
        Text joined;
        for (std::size_t k = c; k < c + m; ++k) joined += (joined.empty() ? u"" : u" ") + words[k].text;
        out.push_back(Unit{joined, phrase.forms[0], phrase.stressClass, phrase.finalForm, w.joined});
      } else {
        for (std::size_t k = 0; k < m; ++k) {
          out.push_back(
              Unit{words[c + k].text, phrase.forms.at(k), phrase.stressClass, std::nullopt, k == 0 && w.joined});
        }
      }
      c += m;
      continue;
    }
    const Text& t = w.text;
    // A word with an entry in the pronunciation table skips the homograph reading, so that the
    // table's entry is not overruled by context.
    if (!tokens.empty() && homographs_.reads(t) && !pronunciations_.contains(t)) {
      // The position is an index into the whole text's tokens, not into the clause, so the reading
      // can be chosen from words and marks beyond the clause's edges.
      const ChosenReading reading = homographs_.pronounce(t, tokens, positions[c], w.joined);
      Phones phones = fromText(reading.phones);
      out.push_back(Unit{t, reading.plural ? plural(phones) : phones, u"c", std::nullopt, w.joined});
    } else if (const auto function = functionWords_.find(t); function != functionWords_.end()) {
      out.push_back(Unit{t, function->second.form, function->second.stressClass, function->second.finalForm, w.joined});
    } else {
      // Class c marks an ordinary word. It is not among the classes the table parsers accept, so
      // no table row can assign it.
      out.push_back(Unit{t, word(t).phones, u"c", std::nullopt, w.joined});
    }
    ++c;
  }
  return out;
}

// Works in two passes: the first writes out all tokens so that homographs can look ahead, the
// second cuts the text into clauses at the marks. For two words, a comma and a word, the clauses
// get positions {0, 1} and {3}, with the comma as a piece between them.
std::vector<Piece> Dizione::pieces(std::u16string_view text) {
  const std::vector<Token> tokens = normalizer_->tokens(text);
  std::vector<Text> written;
  for (const Token& token : tokens) {
    if (const auto* mark = std::get_if<Punct>(&token)) {
      written.push_back(mark->mark);
    } else {
      const Word& w = std::get<Word>(token);
      // One string is written for each token, with x standing in for a word that has no text,
      // because positions index this list and a gap would shift them.
      written.push_back(!w.written.empty() ? w.written : !w.text.empty() ? w.text : u"x");
    }
  }
  std::vector<Piece> out;
  std::vector<Word> pending;
  std::vector<std::size_t> positions;
  auto flush = [&] {
    // Marks in a row, or a mark at the start, leave nothing pending, and no empty clause is put
    // out.
    if (pending.empty()) return;
    std::vector<Unit> clause = units(pending, positions, written);
    // The clause is changed in place by these two steps, and only then split into groups.
    stressClause(clause);
    joinClause(clause);
    out.push_back(Piece{std::nullopt, groups(clause)});
    pending.clear();
    positions.clear();
  };
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (const auto* mark = std::get_if<Punct>(&tokens[k])) {
      flush();
      out.push_back(Piece{mark->mark, {}});
    } else {
      pending.push_back(std::get<Word>(tokens[k]));
      positions.push_back(k);
    }
  }
  // A text that does not end in a mark still has its last clause pending here.
  flush();
  return out;
}

Phonemized Dizione::phonemize(std::u16string_view text) {
  // Text that is empty once stripped is refused before any work is done.
  if (pyStrip(text).empty()) throw PhonemizeError("text must not be empty");
  const std::vector<Piece> all = pieces(text);
  return tokenize(all);
}

}  // namespace tavro::tinyvoca
