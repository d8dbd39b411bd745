/*
 * Answers what part a control word plays, mostly by scanning fixed tables, with an exact,
 * case-sensitive match. Words are given without backslash or parameter, so fs is found and fs28 is
 * not. The tables may overlap, since each question is asked on its own: pict is both a skipped
 * destination and an image. Lookups that return a value use nullopt for a word that their tables
 * lack, and makesText is built from two of the other answers.
 */
#include "vocabulary.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tavro::rtf::vocabulary {
namespace {

using namespace std::string_view_literals;

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The stated size has to match the entries: a size that is too large would fill the end with empty
// views, and an empty word would then count as a header word.
constexpr std::array<std::string_view, 48> kHeaderWords = {
    "rtf"sv,
    "ansi"sv,
    "mac"sv,
    "pc"sv,
    "pca"sv,
    "ansicpg"sv,
    "uc"sv,
    "deff"sv,
    "adeff"sv,
    "deflang"sv,
    "deflangfe"sv,
    "adeflang"sv,
    "stshfdbch"sv,
    "stshfloch"sv,
    "stshfhich"sv,
    "stshfbi"sv,
    "cocoartf"sv,
    "cocoasubrtf"sv,
    "cocoatextscaling"sv,
    "cocoaplatform"sv,
    "paperw"sv,
    "paperh"sv,
    "margl"sv,
    "margr"sv,
    "margt"sv,
    "margb"sv,
    "gutter"sv,
    "deftab"sv,
    "viewkind"sv,
    "viewscale"sv,
    "viewzk"sv,
    "viewbksp"sv,
    "fet"sv,
    "ftnbj"sv,
    "aenddoc"sv,
    "pgnrestart"sv,
    "pgnstarts"sv,
    "facingp"sv,
    "landscape"sv,
    "widowctrl"sv,
    "hyphauto"sv,
    "readonlydoc"sv,
    "vertdoc"sv,
    "horzdoc"sv,
    "ftnnar"sv,
    "aftnnar"sv,
    "ftnstart"sv,
    "aftnstart"sv,
};

// A list item's marker ("listtext", "pntext") is read as text: see isListMarker.
// "nonesttables" holds a nested table's text again, flattened for readers that
// cannot nest tables; the nested cells themselves are read. A list's
// definition and its levels are skipped wherever they stand, as some
// writers put them outside the list tables.
constexpr std::array<std::string_view, 59> kSkippedDestinations = {
    "fonttbl"sv,      "colortbl"sv,
    "stylesheet"sv,   "info"sv,
    "listtable"sv,    "listoverridetable"sv,
    "pntxta"sv,       "pntxtb"sv,
    "revtbl"sv,       "rsidtbl"sv,
    "generator"sv,    "xmlnstbl"sv,
    "header"sv,       "headerl"sv,
    "headerr"sv,      "headerf"sv,
    "footer"sv,       "footerl"sv,
    "footerr"sv,      "footerf"sv,
    "ftnsep"sv,       "ftnsepc"sv,
    "ftncn"sv,        "aftnsep"sv,
    "aftnsepc"sv,     "aftncn"sv,
    "xe"sv,           "tc"sv,
    "txe"sv,          "private"sv,
    "nonshppict"sv,   "bkmkstart"sv,
    "bkmkend"sv,      "atnid"sv,
    "atnauthor"sv,    "atntime"sv,
    "atnicn"sv,       "atnref"sv,
    "themedata"sv,    "colorschememapping"sv,
    "latentstyles"sv, "datastore"sv,
    "pgdsctbl"sv,     "expandedcolortbl"sv,
    "fldinst"sv,      "listname"sv,
    "pict"sv,         "object"sv,
    "shp"sv,          "shpgrp"sv,
    "footnote"sv,     "upr"sv,
    "field"sv,        "nonesttables"sv,
    "list"sv,         "listoverride"sv,
    "listlevel"sv,    "leveltext"sv,
    "levelnumbers"sv,
};

// pict, object, shp, shpgrp, footnote and upr also stand in kSkippedDestinations, so a caller that
// wants their placeholder has to ask objectDestination before it skips the group; shppict and
// NeXTGraphic are in this table alone.
constexpr std::array<std::pair<std::string_view, AtomKind>, 8> kObjectDestinations = {{
    {"pict"sv, AtomKind::image},
    {"shppict"sv, AtomKind::image},
    {"NeXTGraphic"sv, AtomKind::image},
    {"object"sv, AtomKind::object},
    {"shp"sv, AtomKind::object},
    {"shpgrp"sv, AtomKind::object},
    {"footnote"sv, AtomKind::object},
    {"upr"sv, AtomKind::object},
}};

// Each value is one UTF-16 unit, which is what char16_t can hold; a character above U+FFFF would
// not fit. line maps to U+2028 rather than to a paragraph break, so A\line B stays one paragraph.
constexpr std::array<std::pair<std::string_view, char16_t>, 17> kSpecialCharacters = {{
    {"tab"sv, 0x0009},
    {"line"sv, 0x2028},
    {"page"sv, 0x000C},
    {"emdash"sv, 0x2014},
    {"endash"sv, 0x2013},
    {"emspace"sv, 0x2003},
    {"enspace"sv, 0x2002},
    {"qmspace"sv, 0x2005},
    {"bullet"sv, 0x2022},
    {"lquote"sv, 0x2018},
    {"rquote"sv, 0x2019},
    {"ldblquote"sv, 0x201C},
    {"rdblquote"sv, 0x201D},
    {"zwj"sv, 0x200D},
    {"zwnj"sv, 0x200C},
    {"ltrmark"sv, 0x200E},
    {"rtlmark"sv, 0x200F},
}};

// Words that set a property of their own name.
constexpr std::array<std::string_view, 37> kOwnKeyProperties = {
    "f"sv,       "fs"sv,     "b"sv,       "i"sv,           "ul"sv,        "ulc"sv,        "strike"sv,  "striked"sv,
    "strikec"sv, "cf"sv,     "cb"sv,      "chcbpat"sv,     "highlight"sv, "expnd"sv,      "expndtw"sv, "kerning"sv,
    "caps"sv,    "scaps"sv,  "outl"sv,    "shad"sv,        "embo"sv,      "impr"sv,       "v"sv,       "cs"sv,
    "lang"sv,    "langfe"sv, "langnp"sv,  "langfenp"sv,    "noproof"sv,   "charscalex"sv, "af"sv,      "afs"sv,
    "ab"sv,      "ai"sv,     "fsmilli"sv, "strokewidth"sv, "strokec"sv,
};

// Words that set a property shared with others.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kSharedKeyProperties = {{
    {"uld"sv, "ul"sv},        {"uldash"sv, "ul"sv},    {"uldashd"sv, "ul"sv},    {"uldashdd"sv, "ul"sv},
    {"uldb"sv, "ul"sv},       {"ulhwave"sv, "ul"sv},   {"ulldash"sv, "ul"sv},    {"ulnone"sv, "ul"sv},
    {"ulth"sv, "ul"sv},       {"ulthd"sv, "ul"sv},     {"ulthdash"sv, "ul"sv},   {"ulthdashd"sv, "ul"sv},
    {"ulthdashdd"sv, "ul"sv}, {"ulthldash"sv, "ul"sv}, {"ululdbwave"sv, "ul"sv}, {"ulw"sv, "ul"sv},
    {"ulwave"sv, "ul"sv},     {"super"sv, "vpos"sv},   {"sub"sv, "vpos"sv},      {"nosupersub"sv, "vpos"sv},
    {"up"sv, "updn"sv},       {"dn"sv, "updn"sv},      {"ltrch"sv, "chdir"sv},   {"rtlch"sv, "chdir"sv},
    {"loch"sv, "chset"sv},    {"hich"sv, "chset"sv},   {"dbch"sv, "chset"sv},
}};

// Returns the table's end iterator for an unknown word, so callers compare with end() before they
// read it->second.
template <typename Table>
auto findPair(const Table& table, std::string_view word) {
  return std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == word; });
}

}  // namespace

bool isHeaderWord(std::string_view word) { return contains(kHeaderWords, word); }

bool isSkippedDestination(std::string_view word) { return contains(kSkippedDestinations, word); }

bool isListMarker(std::string_view word) { return word == "listtext" || word == "pntext"; }

// Older Word's paragraph numbering is starred, and read for the paragraphs
// whose marker is not spelled out.
bool isReadWhenStarred(std::string_view word) { return isListMarker(word) || word == "nesttableprops" || word == "pn"; }

std::optional<AtomKind> objectDestination(std::string_view word) {
  const auto it = findPair(kObjectDestinations, word);
  if (it == kObjectDestinations.end()) return std::nullopt;
  return it->second;
}

std::optional<char16_t> specialCharacter(std::string_view word) {
  const auto it = findPair(kSpecialCharacters, word);
  if (it == kSpecialCharacters.end()) return std::nullopt;
  return it->second;
}

// Words that replace one another share a key: ulw and ulnone both give ul, so a property stored by
// key keeps just the later of the two, and super, sub and nosupersub meet under vpos in the same
// way. No word stands in both tables, so the order of the two searches does not change the answer.
std::optional<std::string_view> characterPropertyKey(std::string_view word) {
  const auto own = std::find(kOwnKeyProperties.begin(), kOwnKeyProperties.end(), word);
  // Returns the table's entry and not word, whose characters may belong to a buffer with a shorter
  // life.
  if (own != kOwnKeyProperties.end()) return *own;
  const auto shared = findPair(kSharedKeyProperties, word);
  if (shared != kSharedKeyProperties.end()) return shared->second;
  return std::nullopt;
}

// row and nestrow are left out: the last cell has already ended its paragraph, so a row's end adds
// no empty one.
bool isParagraphBreak(std::string_view word) {
  return word == "par" || word == "sect" || word == "cell" || word == "nestcell";
}

// The optional is tested for presence, not for its value. u is named apart because its character
// comes from its parameter, not from a table.
bool makesText(std::string_view word) { return isParagraphBreak(word) || specialCharacter(word) || word == "u"; }

}  // namespace tavro::rtf::vocabulary
