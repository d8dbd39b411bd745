/*
 * Parses table texts into maps from a word, or from a sequence of words, to pronunciations. The
 * row-based parsers walk the result of rows, check the column counts and store with
 * insert_or_assign, so a later row replaces an earlier one with the same key. The keys of
 * pronunciations and names are lower-cased, while those of functionWords and phrases are kept as
 * written. A row that is refused ends the whole parse with a FormatException, and no partial table
 * is returned.
 */
#include "tavro_tinyvoca/dizione/pronunciation_tables.hpp"

#include "tavro_tinyvoca/dizione/convert.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"
#include "tavro_tinyvoca/dizione/tables.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <array>

namespace tavro::tinyvoca {
namespace {

constexpr std::array<std::u16string_view, 8> kStressClasses = {u"u", u"uf", u"ur", u"s", u"ss", u"si", u"pf", u"p"};

bool isStressClass(std::u16string_view code) {
  return std::find(kStressClasses.begin(), kStressClasses.end(), code) != kStressClasses.end();
}

// The exception carries the whole table text beside the message, so callers put the row's line
// number into the message.
[[noreturn]] void fail(const std::string& message, std::u16string_view text) {
  throw FormatException(message, std::u16string(text));
}

// Python's split("|"): every part, empty ones included.
std::vector<std::u16string> splitBars(std::u16string_view text) {
  // The result has one part more than there are bars: "a|" gives "a" and an empty part, and an
  // empty text gives one empty part. The callers rely on this when they compare the number of
  // parts with the number of words.
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (std::size_t bar = text.find(u'|'); bar != std::u16string_view::npos; bar = text.find(u'|', start)) {
    parts.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

// Accepts two notations. If the space-separated symbols are all Arpabet they are kept as symbols,
// otherwise the text is read as phones, so exactly one of the entry's two fields is set.
Entry entryOf(std::u16string_view pronunciation) {
  std::vector<std::u16string> symbols = pySplit(pronunciation);
  if (isArpabet(symbols)) return Entry{std::move(symbols), std::nullopt};
  return Entry{std::nullopt, fromText(pronunciation)};
}

// The fourth column is optional, and a row without it has no final form rather than an empty one.
std::optional<Phones> finalForm(const TableRow& row) {
  if (row.columns.size() < 4) return std::nullopt;
  return fromText(row.columns[3]);
}

std::string lineOf(const char* table, const TableRow& row) {
  return std::string(table) + " line " + std::to_string(row.line);
}

}  // namespace

// The hash is computed once, when the key is made, and depends on word order. The loop reads the
// member, because the parameter has already been moved from.
WordsKey::WordsKey(std::vector<std::u16string> words) : words_(std::move(words)), hash_(0) {
  for (const std::u16string& word : words_) {
    hash_ = hash_ * 31 + std::hash<std::u16string>{}(word);
  }
}

std::unordered_map<std::u16string, Entry> pronunciations(std::u16string_view text) {
  std::unordered_map<std::u16string, Entry> table;
  for (const TableRow& row : rows(text)) {
    if (row.columns.size() != 2) {
      fail(std::to_string(row.line) + ": expected a word and its pronunciation, separated by a tab or two spaces",
           text);
    }
    const std::vector<std::u16string> words = pySplit(row.columns[0]);
    // Keys of several words are passed over here without an error. The names parser does the
    // reverse and skips keys of a single word.
    if (words.size() != 1) continue;
    table.insert_or_assign(pyLower(words[0]), entryOf(row.columns[1]));
  }
  return table;
}

std::unordered_map<WordsKey, std::vector<Entry>, WordsKeyHash> names(std::u16string_view text) {
  std::unordered_map<WordsKey, std::vector<Entry>, WordsKeyHash> table;
  for (const TableRow& row : rows(text)) {
    if (row.columns.size() != 2) continue;
    std::vector<std::u16string> words = pySplit(pyLower(row.columns[0]));
    if (words.size() < 2) continue;
    std::vector<std::u16string> parts = splitBars(row.columns[1]);
    // Every word needs its own part, as units later looks up one entry per word: two words go with
    // exactly one bar.
    if (parts.size() != words.size()) {
      fail(std::to_string(row.line) + ": " + platform::toUtf8(row.columns[0]) + " has " + std::to_string(words.size()) +
               " words and " + std::to_string(parts.size()) + " pronunciations",
           text);
    }
    std::vector<Entry> entries;
    // Parts are stripped, so spaces around a bar do no harm.
    for (const std::u16string& part : parts) entries.push_back(entryOf(pyStrip(part)));
    table.insert_or_assign(WordsKey(std::move(words)), std::move(entries));
  }
  return table;
}

std::unordered_map<std::u16string, FunctionWord> functionWords(std::u16string_view text) {
  std::unordered_map<std::u16string, FunctionWord> table;
  for (const TableRow& row : rows(text)) {
    if (row.columns.size() < 3 || row.columns.size() > 4 || !isStressClass(row.columns[1])) {
      fail(lineOf("function_words.txt", row) + ": expected word, class, form[, final form]", text);
    }
    table.insert_or_assign(row.columns[0], FunctionWord{row.columns[1], fromText(row.columns[2]), finalForm(row)});
  }
  return table;
}

std::unordered_map<WordsKey, Phrase, WordsKeyHash> phrases(std::u16string_view text) {
  std::unordered_map<WordsKey, Phrase, WordsKeyHash> table;
  for (const TableRow& row : rows(text)) {
    if (row.columns.size() < 3 || row.columns.size() > 4 || !isStressClass(row.columns[1])) {
      fail(lineOf("phrases.txt", row) + ": expected words, class, form[, final form]", text);
    }
    std::vector<std::u16string> words = pySplit(row.columns[0]);
    std::vector<Phones> forms;
    for (const std::u16string& part : splitBars(row.columns[2])) forms.push_back(fromText(part));
    // One form may have any listed class and speaks for the whole phrase. Two or more forms mark
    // word boundaries, and units then gives each word its own form by index. So a three-word
    // phrase may have no bar or two bars, but one bar is refused.
    if (forms.size() >= 2 && (row.columns[1] != u"p" || forms.size() != words.size())) {
      fail(lineOf("phrases.txt", row) + ": a form with boundaries needs class p and one part per word", text);
    }
    table.insert_or_assign(WordsKey(std::move(words)), Phrase{row.columns[1], std::move(forms), finalForm(row)});
  }
  return table;
}

// Unlike the parsers above, emplace keeps the first entry if a letter comes twice.
std::map<std::u16string, Phones> letterNames(std::u16string_view text) {
  std::map<std::u16string, Phones> table;
  for (const auto& [letter, pronunciation] : mapping(text)) table.emplace(letter, fromText(pronunciation));
  return table;
}

}  // namespace tavro::tinyvoca
