/*
 * Defines the phone vocabulary and turns phones into token ids. A symbol's id is its position when
 * the special tokens, marks, consonants and vowels are laid end to end, and isPhone and
 * isVowelPhone just compare that id with the list boundaries. fromText is strict and throws on a
 * phone outside the inventory, while canonical looks for the nearest inventory phones. tokenize
 * runs each phone through canonical and builds parallel lists of symbols, ids and stresses between
 * <bos> and <eos>.
 */
#include "tavro_tinyvoca/dizione/symbols.hpp"

#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tavro::tinyvoca {
namespace {

// These take ids 17 to 42, in this order. Inserting, removing or moving an entry in any list
// shifts the ids after it and can break the limits in isPhone and isVowelPhone.
constexpr std::array<std::u16string_view, 26> kConsonants = {
    u"p",      u"b",      u"t", u"d",      u"k",       u"\u0261",  u"f",      u"v",     u"\u03b8",
    u"\u00f0", u"s",      u"z", u"\u0283", u"\u0292",  u"h",       u"m",      u"n",     u"\u014b",
    u"l",      u"\u0279", u"j", u"w",      u"t\u0283", u"d\u0292", u"\u027e", u"\u0294"};

// Ids 43 to 75. The last two entries are syllabic consonants, listed here so that they count as
// vowels and may carry stress.
constexpr std::array<std::u16string_view, 33> kVowels = {u"\u0259",
                                                         u"\u0250",
                                                         u"\u025a",
                                                         u"\u1d7b",
                                                         u"\u026a",
                                                         u"i",
                                                         u"i\u02d0",
                                                         u"\u025b",
                                                         u"\u00e6",
                                                         u"\u028c",
                                                         u"\u0251\u02d0",
                                                         u"\u0254",
                                                         u"\u0254\u02d0",
                                                         u"\u028a",
                                                         u"u\u02d0",
                                                         u"\u025c\u02d0",
                                                         u"e\u026a",
                                                         u"a\u026a",
                                                         u"\u0254\u026a",
                                                         u"o\u028a",
                                                         u"a\u028a",
                                                         u"i\u0259",
                                                         u"o\u02d0",
                                                         u"\u0251\u02d0\u0279",
                                                         u"\u0254\u02d0\u0279",
                                                         u"o\u02d0\u0279",
                                                         u"\u026a\u0279",
                                                         u"\u025b\u0279",
                                                         u"\u028a\u0279",
                                                         u"a\u026a\u025a",
                                                         u"a\u026a\u0259",
                                                         u"\u0259l",
                                                         u"n\u0329"};

// Ids 5 to 16, right after the five special tokens.
constexpr std::array<std::u16string_view, 12> kMarks = {u",",  u".", u"?", u"!", u";",      u":",
                                                        u"\"", u"'", u"(", u")", u"\u2014", u"\u2026"};

// Ids 0 to 4, so <pad> is 0 and <unk> is 4. They come before the phones and so never pass isPhone.
constexpr std::array<std::u16string_view, 5> kSpecials = {u"<pad>", u"<bos>", u"<eos>", u"<sp>", u"<unk>"};

constexpr char16_t kPrimary = u'\u02c8';
constexpr char16_t kSecondary = u'\u02cc';
constexpr std::u16string_view kLengthMark = u"\u02d0";

// An empty second means that one phone is enough. Both replacements must be inventory phones,
// because tokenize appends them without another lookup in this table and throws on an unknown
// symbol.
struct ForeignRow {
  std::u16string_view symbol;
  std::u16string_view first;
  std::u16string_view second;
};

// Phones of other languages and notations, as the nearest inventory phones.
constexpr std::array<ForeignRow, 39> kForeign = {{
    {u"r", u"\u0279", u""},
    {u"\u027b", u"\u0279", u""},
    {u"\u0281", u"\u0279", u""},
    {u"x", u"k", u""},
    {u"\u00e7", u"h", u""},
    {u"\u026c", u"l", u""},
    {u"\u026b", u"l", u""},
    {u"\u0272", u"n", u"j"},
    {u"ts", u"t", u"s"},
    {u"dz", u"d", u"z"},
    {u"\u03b2", u"v", u""},
    {u"\u0263", u"\u0261", u""},
    {u"\u028e", u"l", u"j"},
    {u"a", u"\u00e6", u""},
    {u"a\u02d0", u"\u0251\u02d0", u""},
    {u"\u0251", u"\u0251\u02d0", u""},
    {u"\u0252", u"\u0251\u02d0", u""},
    {u"\u0251\u0303", u"\u0251\u02d0", u""},
    {u"\u0254\u0303", u"\u0254\u02d0", u""},
    {u"\u025b\u0303", u"\u00e6", u""},
    {u"e", u"e\u026a", u""},
    {u"e\u02d0", u"e\u026a", u""},
    {u"o", u"o\u028a", u""},
    {u"u", u"u\u02d0", u""},
    {u"y", u"u\u02d0", u""},
    {u"y\u02d0", u"u\u02d0", u""},
    {u"\u00f8", u"\u025c\u02d0", u""},
    {u"\u00f8\u02d0", u"\u025c\u02d0", u""},
    {u"\u0153", u"\u025c\u02d0", u""},
    {u"\u025c", u"\u025c\u02d0", u""},
    {u"\u025b\u02d0", u"\u025b", u""},
    {u"\u026a\u02d0", u"\u026a", u""},
    {u"\u0259\u028a", u"o\u028a", u""},
    {u"e\u0259", u"\u025b\u0279", u""},
    {u"\u026a\u0259", u"i\u0259", u""},
    {u"\u028a\u0259", u"\u028a\u0279", u""},
    {u"a\u028a\u025a", u"a\u028a", u"\u025a"},
    {u"l\u0329", u"\u0259l", u""},
    {u"m\u0329", u"\u0259", u"m"},
}};

// Built once, on first use. The keys are views of string literals, so they stay valid as long as
// the program runs.
const std::unordered_map<std::u16string_view, int>& ids() {
  static const auto table = [] {
    std::unordered_map<std::u16string_view, int> map;
    int next = 0;
    for (auto group :
         {std::span<const std::u16string_view>(kSpecials), std::span<const std::u16string_view>(kMarks),
          std::span<const std::u16string_view>(kConsonants), std::span<const std::u16string_view>(kVowels)}) {
      for (std::u16string_view symbol : group) map.emplace(symbol, next++);
    }
    return map;
  }();
  return table;
}

// Returns null when the symbol has no row; otherwise the pointer goes into the constant table and
// never dangles.
const ForeignRow* foreignRow(std::u16string_view symbol) {
  auto found =
      std::find_if(kForeign.begin(), kForeign.end(), [&](const ForeignRow& row) { return row.symbol == symbol; });
  return found == kForeign.end() ? nullptr : &*found;
}

std::vector<std::u16string> replacement(const ForeignRow& row) {
  std::vector<std::u16string> phones{std::u16string(row.first)};
  if (!row.second.empty()) phones.emplace_back(row.second);
  return phones;
}

std::string quoted(std::u16string_view phone) { return "'" + platform::toUtf8(phone) + "'"; }

// <unk> counts as something spoken: it gets word separators, and a text made only of it isn't
// refused as empty.
bool phoneOrUnknown(std::u16string_view symbol) { return symbol == u"<unk>" || isPhone(symbol); }

}  // namespace

std::span<const std::u16string_view> consonantPhoneList() { return kConsonants; }
std::span<const std::u16string_view> vowelPhoneList() { return kVowels; }
std::span<const std::u16string_view> punctuationMarks() { return kMarks; }

bool isPhone(std::u16string_view symbol) {
  auto found = ids().find(symbol);
  // 17 is 5 special tokens plus 12 marks, the id of the first consonant; it must change along with
  // the size of either list.
  return found != ids().end() && found->second >= 17;
}

bool isVowelPhone(std::u16string_view symbol) {
  auto found = ids().find(symbol);
  // 43 is 17 plus the 26 consonants, the id of the first vowel.
  return found != ids().end() && found->second >= 43;
}

std::optional<int> symbolId(std::u16string_view symbol) {
  auto found = ids().find(symbol);
  if (found == ids().end()) return std::nullopt;
  return found->second;
}

// Reads phones separated by white space, each with an optional stress mark in front: "l ˈoʊ" gives
// l with stress 0 and oʊ with stress 1. Nothing is replaced by a near phone here, so a foreign
// phone such as "x" throws.
Phones fromText(std::u16string_view text) {
  Phones phones;
  for (std::u16string& part : pySplit(text)) {
    int stress = part.front() == kPrimary ? 1 : part.front() == kSecondary ? 2 : 0;
    std::u16string_view phone = stress == 0 ? std::u16string_view(part) : std::u16string_view(part).substr(1);
    if (!isPhone(phone)) throw PhonemizeError(quoted(phone) + " is not a phone of the inventory");
    if (stress != 0 && !isVowelPhone(phone)) throw PhonemizeError("stress mark on the consonant " + quoted(phone));
    phones.push_back(Ph{std::u16string(phone), stress});
  }
  return phones;
}

// Tries the symbol as written, then the foreign table, then looser spellings, and returns nothing
// if all fail. The table has to come before the stripping: "l̩" has a row giving "əl", but without
// its combining mark it would be found as plain "l".
std::optional<std::vector<std::u16string>> canonical(std::u16string_view symbol) {
  if (isPhone(symbol)) return std::vector<std::u16string>{std::u16string(symbol)};
  if (const ForeignRow* row = foreignRow(symbol)) return replacement(*row);
  std::u32string bare;
  // Decomposing first splits a precomposed letter from its accents, so those can be dropped as
  // well. "õ" becomes "o", whose row gives "oʊ".
  for (char32_t cp : codePoints(nfd(symbol))) {
    if (combiningClass(cp) == 0) bare.push_back(cp);
  }
  const std::u16string stripped = fromCodePoints(bare);
  std::u16string shorter = stripped;
  for (auto at = shorter.find(kLengthMark); at != std::u16string::npos; at = shorter.find(kLengthMark)) {
    shorter.erase(at, kLengthMark.size());
  }
  // Tried from the closest spelling to the loosest. For "tː" the first candidate equals the
  // symbol, which already failed above, and the second, "t", is a phone.
  for (const std::u16string& candidate : {stripped, shorter, stripped + std::u16string(kLengthMark)}) {
    if (candidate == symbol) continue;
    if (isPhone(candidate)) return std::vector<std::u16string>{candidate};
    if (const ForeignRow* row = foreignRow(candidate)) return replacement(*row);
  }
  return std::nullopt;
}

Phonemized tokenize(std::span<const Piece> pieces) {
  Phonemized out;
  // Looks up the id before writing anything, so the three lists keep the same length even when it
  // throws.
  auto append = [&](std::u16string_view symbol, int stress) {
    std::optional<int> id = symbolId(symbol);
    // Pieces from the normaliser only ever carry marks of the vocabulary.
    if (!id) throw PhonemizeError(quoted(symbol) + " is not a token of the vocabulary");
    out.symbols.emplace_back(symbol);
    out.ids.push_back(*id);
    out.stress.push_back(stress);
  };
  append(u"<bos>", 0);
  for (const Piece& piece : pieces) {
    if (piece.isPunctuation()) {
      // A mark equal to the last symbol is dropped, so two "!" in a row give one token. Reading
      // back() is valid because <bos> is already there.
      if (out.symbols.back() != *piece.mark) append(*piece.mark, 0);
      continue;
    }
    for (const Phones& group : piece.groups) {
      // Separates word groups only after a phone or <unk>, so no <sp> follows <bos> or a mark.
      if (phoneOrUnknown(out.symbols.back())) append(u"<sp>", 0);
      for (const Ph& ph : group) {
        const std::vector<std::u16string> members = canonical(ph.phone).value_or(std::vector<std::u16string>{u"<unk>"});
        auto vowel =
            std::find_if(members.begin(), members.end(), [](const std::u16string& m) { return isVowelPhone(m); });
        // One phone may become two, but only one of them takes the stress: the first vowel, or the
        // first member if there is none. A stressed "m̩" gives ə with the stress and m with 0.
        const std::size_t stressed = vowel == members.end() ? 0 : static_cast<std::size_t>(vowel - members.begin());
        for (std::size_t k = 0; k < members.size(); ++k) append(members[k], k == stressed ? ph.stress : 0);
      }
    }
  }
  append(u"<eos>", 0);
  // Input with nothing but marks, or no pieces at all, ends here with an exception instead of a
  // sequence without sound.
  if (std::none_of(out.symbols.begin(), out.symbols.end(), [](const std::u16string& s) { return phoneOrUnknown(s); })) {
    throw NothingToPronounce();
  }
  return out;
}

}  // namespace tavro::tinyvoca
