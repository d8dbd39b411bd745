#include "docx_numbering.hpp"

#include <algorithm>
#include <utility>

#include "count_words.hpp"
#include "docx_xml.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_text/list_counts.hpp"
#include "tavro_text/symbol_fonts.hpp"

namespace tavro::exporting::docx {
namespace {

// Word's own bound on a list's counts.
constexpr int kMostCount = 32767;
// A marker longer than this is cut: a level's text may name all nine
// levels, each counted in letters as long as its count.
constexpr std::size_t kMostMarker = 64;

// The figures of a custom format of zero-padded decimals ("001, 002, 003,
// ..."), or 0 for any other.
std::size_t zeroPadded(std::string_view format) {
  const std::size_t one = format.find_first_not_of('0');
  if (one == 0 || one == std::string_view::npos || format[one] != '1') return 0;
  return one + 1 < format.size() && format[one + 1] >= '0' && format[one + 1] <= '9' ? 0 : one + 1;
}

constexpr std::string_view kMarkupCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// The level's number format: its own, or, where it is written for newer
// readers and older ones, the newer one when it is zero-padded decimals
// and otherwise the older one.
pugi::xml_node numberFormat(pugi::xml_node lvl) {
  if (pugi::xml_node own = wChild(lvl, "numFmt")) return own;
  const pugi::xml_node alternatives = xml::child(lvl, kMarkupCompatibility, "AlternateContent");
  for (pugi::xml_node choice : alternatives.children()) {
    if (!xml::isElement(choice, kMarkupCompatibility, "Choice")) continue;
    const pugi::xml_node format = wChild(choice, "numFmt");
    if (wVal(format) == "custom" && zeroPadded(xml::attribute(format, W, "format").value())) return format;
  }
  return wChild(xml::child(alternatives, kMarkupCompatibility, "Fallback"), "numFmt");
}

int count(const std::optional<std::string>& text, int fallback) {
  return std::clamp(parseInt(text).value_or(fallback), 0, kMostCount);
}

}  // namespace

std::u16string formattedCount(int n, const std::string& format, std::size_t figures, const std::string& language) {
  if (format == "ordinal") return ordinalFigures(n, language);
  if (format == "ordinalText") return ordinalWords(n, language);
  if (format == "cardinalText") return cardinalWords(n, language);
  if (format == "chineseCounting" || format == "chineseCountingThousand") return chineseCount(n);
  if (format == "ideographTraditional") return stemCount(n);
  if (format == "decimalEnclosedCircle") return text::circledCount(n);
  if (format == "lowerLetter") return text::letterCount(n, false, kMostMarker);
  if (format == "upperLetter") return text::letterCount(n, true, kMostMarker);
  if (format == "lowerRoman") return text::romanCount(n, false);
  if (format == "upperRoman") return text::romanCount(n, true);
  if (format == "decimalZero" && n >= 0 && n < 10) return u"0" + text::decimalCount(n);
  if (format == "none" || format == "bullet") return u"";
  const std::u16string decimal = text::decimalCount(n);
  return decimal.size() < figures ? std::u16string(figures - decimal.size(), u'0') + decimal : decimal;
}

ListNumbering::ListNumbering(const std::optional<std::string>& part, NumberingStyles styles)
    : styles_(std::move(styles)) {
  if (!part) return;
  pugi::xml_document document;
  if (!parsePart(document, *part)) return;
  xml::forEachElement(document, [this](pugi::xml_node node) {
    if (isW(node, "abstractNum")) {
      Abstract& abstract = abstracts_[xml::attribute(node, W, "abstractNumId").value()];
      abstract.numberedThrough = wVal(wChild(node, "numStyleLink")).value_or("");
      abstract.definesStyle = wVal(wChild(node, "styleLink")).value_or("");
      for (pugi::xml_node lvl : node.children()) {
        const std::optional<int> level = parseInt(xml::attribute(lvl, W, "ilvl").value());
        if (isW(lvl, "lvl") && level && *level >= 0 && *level < kLevels) {
          abstract.levels[static_cast<std::size_t>(*level)] = readLevel(lvl);
        }
      }
      return false;
    }
    if (isW(node, "num")) {
      Instance& instance = instances_[xml::attribute(node, W, "numId").value()];
      instance.abstractId = wVal(wChild(node, "abstractNumId")).value_or("");
      for (pugi::xml_node override : node.children()) {
        if (!isW(override, "lvlOverride")) continue;
        const std::optional<int> level = parseInt(xml::attribute(override, W, "ilvl").value());
        if (!level || *level < 0 || *level >= kLevels) continue;
        if (pugi::xml_node start = wChild(override, "startOverride")) {
          instance.startOverrides[*level] = count(wVal(start), 0);
        }
        // A level defined in the override replaces the abstract one for
        // this list.
        if (pugi::xml_node lvl = wChild(override, "lvl")) instance.levels[*level] = readLevel(lvl);
      }
      return false;
    }
    return true;
  });
}

ListNumbering::Level ListNumbering::readLevel(pugi::xml_node lvl) {
  Level level;
  // A level that names no start starts at 0, as Word counts it.
  level.start = count(wVal(wChild(lvl, "start")), 0);
  const pugi::xml_node format = numberFormat(lvl);
  level.format = wVal(format).value_or("decimal");
  if (level.format == "custom") {
    level.figures = zeroPadded(xml::attribute(format, W, "format").value());
    level.format = "decimal";
  }
  // A bullet is a code of its level's font when that is a symbol font.
  const pugi::xml_node fonts = wChild(wChild(lvl, "rPr"), "rFonts");
  text::SymbolFont font = text::symbolFontNamed(xml::attribute(fonts, W, "ascii").value());
  if (font == text::SymbolFont::none) font = text::symbolFontNamed(xml::attribute(fonts, W, "hAnsi").value());
  level.text = platform::toUtf16(wVal(wChild(lvl, "lvlText")).value_or(""));
  // A bullet drawn as a picture: its text is only what a reader without
  // pictures draws, often a symbol font's letter.
  if (level.format == "bullet" && wChild(lvl, "lvlPicBulletId")) level.text = u"\u2022";
  for (char16_t& c : level.text) {
    c = text::fromSymbolFont(font, c);
    // A bullet that is still a font's private code draws nothing that
    // Unicode names: it is a bullet all the same.
    if (level.format == "bullet" && c >= 0xE000 && c <= 0xF8FF) c = u'\u2022';
  }
  if (pugi::xml_node restart = wChild(lvl, "lvlRestart")) level.restartAfter = count(wVal(restart), 0);
  level.followedBySpace = wVal(wChild(lvl, "suff")).value_or("tab") != "nothing";
  level.legal = toggle(wChild(lvl, "isLgl")).value_or(false);
  return level;
}

ListNumbering::Abstract* ListNumbering::counting(const std::string& abstractId) {
  auto found = abstracts_.find(abstractId);
  if (found == abstracts_.end()) return nullptr;
  const std::string& style = found->second.numberedThrough;
  if (style.empty()) return &found->second;
  // The style names its list, whose abstract holds the levels; failing
  // that, the abstract that says it defines the style holds them.
  if (auto list = styles_.lists.find(style); list != styles_.lists.end()) {
    if (auto instance = instances_.find(list->second); instance != instances_.end()) {
      auto defining = abstracts_.find(instance->second.abstractId);
      if (defining != abstracts_.end() && defining->second.numberedThrough.empty()) return &defining->second;
    }
  }
  for (auto& [id, abstract] : abstracts_) {
    if (abstract.definesStyle == style && abstract.numberedThrough.empty()) return &abstract;
  }
  return nullptr;
}

std::u16string ListNumbering::next(const std::string& numId, int levelIndex, const std::string& language) {
  auto instance = instances_.find(numId);
  if (instance == instances_.end()) return {};
  Abstract* counted = counting(instance->second.abstractId);
  if (!counted) return {};
  Abstract& abstract = *counted;
  // The list's own levels, where it defines them, in place of the abstract's.
  std::array<const Level*, kLevels> levels;
  for (std::size_t i = 0; i < kLevels; ++i) {
    auto defined = instance->second.levels.find(static_cast<int>(i));
    levels[i] = defined != instance->second.levels.end() ? &defined->second : &abstract.levels[i];
  }
  const auto level = static_cast<std::size_t>(std::clamp(levelIndex, 0, kLevels - 1));
  std::map<int, int>& overrides = instance->second.startOverrides;
  // The list's first item at a level, or the first since the level
  // restarted, counts from the level's start.
  const auto begin = [&](std::size_t at) {
    if (auto start = overrides.find(static_cast<int>(at)); start != overrides.end()) {
      abstract.counts[at] = start->second - 1;
      abstract.counted[at] = true;
      overrides.erase(start);
    } else if (!abstract.counted[at]) {
      abstract.counts[at] = levels[at]->start - 1;
      abstract.counted[at] = true;
    }
  };
  // A level above that has had no item yet counts one all the same, so
  // that its first real item is its second number ("1.1." then "2.").
  for (std::size_t above = 0; above < level; ++above) {
    if (abstract.counted[above]) continue;
    begin(above);
    abstract.counts[above] = std::min(abstract.counts[above] + 1, kMostCount);
  }
  begin(level);
  abstract.counts[level] = std::min(abstract.counts[level] + 1, kMostCount);
  // A level restarts after any level above it, unless it names the last
  // level that restarts it (0: none does).
  for (std::size_t below = level + 1; below < kLevels; ++below) {
    const std::optional<int> after = levels[below]->restartAfter;
    if (!after || *after > static_cast<int>(level)) abstract.counted[below] = false;
  }
  const Level& own = *levels[level];
  std::u16string marker;
  for (std::size_t i = 0; i < own.text.size() && marker.size() < kMostMarker; ++i) {
    const char16_t c = own.text[i];
    if (c == u'%' && i + 1 < own.text.size() && own.text[i + 1] >= u'1' && own.text[i + 1] <= u'9') {
      const auto named = static_cast<std::size_t>(own.text[++i] - u'1');
      const int n = abstract.counted[named] ? abstract.counts[named] : levels[named]->start;
      // Legal numbering shows the counts of every level in figures.
      const std::string& format = levels[named]->format;
      marker += formattedCount(n, own.legal && format != "decimalZero" && format != "none" ? "decimal" : format,
                               levels[named]->figures, language);
    } else {
      marker += c;
    }
  }
  if (marker.size() > kMostMarker) {
    marker.resize(platform::isHighSurrogate(marker[kMostMarker - 1]) ? kMostMarker - 1 : kMostMarker);
  }
  if (trim(marker).empty()) return {};
  return marker + (own.followedBySpace ? u" " : u"");
}

}  // namespace tavro::exporting::docx
