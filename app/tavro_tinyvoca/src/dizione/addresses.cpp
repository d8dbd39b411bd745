// Web and mail addresses and file names read piece by piece: labels as
// words, signs by name, domain and file endings by the endings table, and
// short unknown pieces letter by letter.
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>
#include <array>

namespace tavro::tinyvoca::detail {
namespace {

// A sign missing from this table, such as "?" or "#", yields an empty word that spokenAddress
// leaves out, so it is passed over in silence.
constexpr std::array<std::pair<View, View>, 9> kAddressSigns = {{
    {u".", u"dot"},
    {u"/", u"slash"},
    {u"@", u"at"},
    {u"-", u"dash"},
    {u"_", u"underscore"},
    {u":", u"colon"},
    {u"=", u"equals"},
    {u"&", u"and"},
    {u"+", u"plus"},
}};

// Two-letter pieces that addressPart may say as words. Others of that length are spelled even when
// the dictionary knows them.
const WordSet& shortWords() {
  static const WordSet set = words(u"my to in on of go up no do me we us it is at by be so or an as if he hi ok");
  return set;
}

// "7" and "42" are read as numbers and "1984" as a year, while "05", "007" and "3000" go digit by
// digit. A leading zero would be lost in a cardinal.
Text addressDigits(View digits) {
  const std::size_t n = cpLen(digits);
  if (isAsciiDigits(digits)) {
    if (n == 1 || (n == 2 && digits[0] != u'0')) return cardinalOf(digits);
    if (n == 4) {
      const std::int64_t value = smallInt(digits);
      if (value >= 1900 && value <= 2099) return year(value);
    }
  }
  return tinyvoca::digits(digits);
}

bool isAllLetters(View piece) {
  return !piece.empty() && std::all_of(piece.begin(), piece.end(),
                                       [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

}  // namespace

Text Rules::addressWords(const PyMatch& m) const {
  const View whole = m.text();
  // Closing punctuation belongs to the sentence rather than the address, so it is cut off here and
  // returned unspoken behind the result.
  const Text body = rstripChars(whole, u".,;:!?)");
  const View tail = whole.substr(body.size());
  if (m.named(u"file")) {
    const View ending = m.named(u"ending").value_or(u"");
    const bool known = endings_.contains(pyLower(ending));
    const bool pathLike = !m.named(u"folder").value_or(u"").empty() || !m.named(u"path").value_or(u"").empty() ||
                          m.named(u"stem").value_or(u"").find(u'_') != View::npos;
    const bool plainCase = isLower(ending) || isUpper(ending);
    // An unknown ending counts as a file name only with a folder, a path or an underscore in the
    // stem, and then it must be at most five characters, in one case and no dictionary word. This
    // keeps two sentences run together at a dot from being read as a file.
    if (!known && !(pathLike && cpLen(ending) <= 5 && plainCase && !isWord_(pyLower(ending)))) return Text(whole);
  }
  Text rest = rule(P::addressStart).sub(body, [](const PyMatch&) { return Text(); });
  while (!rest.empty() && rest.back() == u'/') rest.pop_back();
  return u" " + spokenAddress(rest) + u" " + Text(tail);
}

Text Rules::spokenAddress(View address) const {
  const std::vector<Text> pieces = rule(P::addressPieces).findall(address);
  // In a mail address the dots before the "@" part a name, so the domain rules wait for afterAt.
  // Without an "@" they hold from the start.
  const bool hasAt = address.find(u'@') != View::npos;
  bool afterAt = false;
  std::vector<Text> out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Text& piece = pieces[i];
    const View next = i + 1 < pieces.size() ? View(pieces[i + 1]) : View();
    if (piece == u"@") afterAt = true;
    if (isDigit(piece)) {
      out.push_back(addressDigits(piece));
      continue;
    }
    if (!isAllLetters(piece)) {
      Text word;
      for (const auto& [sign, name] : kAddressSigns) {
        if (sign == piece) word = name;
      }
      out.push_back(word);
      continue;
    }
    const Text lower = pyLower(piece);
    if (i > 0 && pieces[i - 1] == u"." && (afterAt || !hasAt)) {
      const bool last = next.empty() || next == u"/" || next == u":" || next == u"?" || next == u"#";
      const auto ending = endings_.find(lower);
      // The last label takes this path whatever its length. An inner one must be short and either
      // listed or unknown to the dictionary, as "co" in "site.co.uk" may be.
      if (last || (cpLen(piece) <= 3 && (ending != endings_.end() || !isWord_(lower)))) {
        out.push_back(ending != endings_.end() && ending->second == u"word" ? lower : spelled(piece));
        continue;
      }
    }
    // Camel-case parts; neighbouring parts read as letters make one run.
    Text letters;
    // Parts to be spelled gather in letters and are written out before the next word part, which
    // keeps the order and makes one spelled run of them.
    auto flush = [&] {
      if (!letters.empty()) out.push_back(spelled(letters));
      letters.clear();
    };
    for (const Text& part : rule(P::camelParts).findall(piece)) {
      const Text read = addressPart(part);
      // Spelling wraps the part in marks, so an unchanged result shows that it was accepted as a
      // word.
      if (read == part) {
        flush();
        out.push_back(read);
      } else {
        letters += part;
      }
    }
    flush();
  }
  Text spoken;
  for (const Text& item : out) {
    if (item.empty()) continue;
    spoken += (spoken.empty() ? u"" : u" ") + item;
  }
  return spoken;
}

// The part as written when it reads as a word, else spelled.
Text Rules::addressPart(View part) const {
  // One letter is spelled, two need both the dictionary and shortWords, three need the dictionary,
  // and four or more are said as written even if unknown.
  const std::size_t n = cpLen(part);
  if (n >= 2 && isWord_(pyLower(part)) && (n >= 3 || contains(shortWords(), pyLower(part)))) return Text(part);
  if (n > 3) return Text(part);
  return spelled(part);
}

}  // namespace tavro::tinyvoca::detail
