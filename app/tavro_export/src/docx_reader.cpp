#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "docx_names.hpp"
#include "docx_numbering.hpp"
#include "docx_xml.hpp"
#include "tavro_export/docx.hpp"
#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_text/symbol_fonts.hpp"
#include "xml_names.hpp"
#include "zip_reader.hpp"

namespace tavro::exporting {

namespace {

using platform::toUtf16;

using docx::isW;
using docx::parseInt;
using docx::toggle;
using docx::W;
using docx::wChild;
using docx::wVal;

std::string lower(std::string_view text) { return platform::toUtf8(platform::toLowerCase(toUtf16(text))); }

// Gives the sink its checkpoint every few hundred elements read, so that a
// long reading can be stopped between any two of them.
class Pace {
 public:
  explicit Pace(ImportSink* sink) : sink_(sink) {}
  void step() {
    if (sink_ && ++steps_ % 256 == 0) sink_->checkpoint();
  }

 private:
  ImportSink* sink_;
  std::size_t steps_ = 0;
};

struct StyleInfo {
  std::string name;
  std::optional<std::string> basedOn;
  std::optional<int> outlineLevel;
  std::optional<bool> italic;
  std::optional<bool> bold;
  // The list the style's paragraphs are items of, and their level.
  std::optional<std::string> numId;
  std::optional<int> numLevel;
  // The language its text is marked in, as a two-letter code.
  std::optional<std::string> language;
};

using Styles = std::map<std::string, StyleInfo>;

// The language that the run properties mark their text in ("fr-FR" gives
// "fr"), when they mark one.
std::optional<std::string> languageOf(pugi::xml_node rPr) {
  const std::optional<std::string> tag = wVal(wChild(rPr, "lang"));
  if (!tag || tag->empty()) return std::nullopt;
  return lower(tag->substr(0, tag->find('-')));
}

// The styles, and the document's language as the defaults of its text name
// it.
Styles readStyles(const std::optional<std::string>& part, Pace& pace, std::string& language) {
  Styles styles;
  if (!part) return styles;
  pugi::xml_document document;
  if (!docx::parsePart(document, *part)) return styles;
  xml::forEachElement(document, [&](pugi::xml_node node) {
    pace.step();
    if (isW(node, "docDefaults")) {
      if (std::optional<std::string> own = languageOf(wChild(wChild(node, "rPrDefault"), "rPr"))) language = *own;
      return false;
    }
    if (!isW(node, "style")) return true;
    pugi::xml_attribute id = xml::attribute(node, W, "styleId");
    if (!id) return false;
    StyleInfo info;
    info.name = wVal(wChild(node, "name")).value_or(id.value());
    info.basedOn = wVal(wChild(node, "basedOn"));
    info.outlineLevel = parseInt(wVal(wChild(wChild(node, "pPr"), "outlineLvl")));
    pugi::xml_node numPr = wChild(wChild(node, "pPr"), "numPr");
    info.numId = wVal(wChild(numPr, "numId"));
    info.numLevel = parseInt(wVal(wChild(numPr, "ilvl")));
    pugi::xml_node rPr = wChild(node, "rPr");
    info.italic = toggle(wChild(rPr, "i"));
    info.bold = toggle(wChild(rPr, "b"));
    info.language = languageOf(rPr);
    styles[id.value()] = std::move(info);
    return false;
  });
  return styles;
}

const platform::Regex& headingId() {
  static const platform::Regex re(u"^heading\\s*(\\d)$", {.caseInsensitive = true});
  return re;
}

std::optional<int> headingLevel(const std::optional<std::string>& styleId, pugi::xml_node pPr, const Styles& styles) {
  if (std::optional<int> v = parseInt(wVal(wChild(pPr, "outlineLvl")))) {
    if (*v >= 9) return std::nullopt;
    return std::max(*v, 0) + 1;
  }
  std::optional<std::string> id = styleId;
  for (int step = 0; id && step < 8; ++step) {
    auto found = styles.find(*id);
    const std::string name = found != styles.end() ? found->second.name : *id;
    if (lower(*id) == "title" || lower(name) == "title") return 1;
    // The style's own outline level says more than its name: a style
    // named "Heading 0" is a top-level heading, as its level 0 says.
    if (found != styles.end() && found->second.outlineLevel) {
      if (*found->second.outlineLevel >= 9) return std::nullopt;
      return std::max(*found->second.outlineLevel, 0) + 1;
    }
    for (const std::string& candidate : {*id, name}) {
      const std::u16string text = toUtf16(candidate);
      if (auto match = headingId().firstMatch(text)) return std::max(text[match->groups[0]->start] - u'0', 1);
    }
    if (found == styles.end()) return std::nullopt;
    id = found->second.basedOn;
  }
  return std::nullopt;
}

// The list and level a paragraph is an item of: its own numbering, else its
// style's, else that of the style it is based on. List "0" is none.
std::optional<std::pair<std::string, int>> listItem(const std::optional<std::string>& styleId, pugi::xml_node pPr,
                                                    const Styles& styles) {
  pugi::xml_node numPr = wChild(pPr, "numPr");
  std::optional<std::string> numId = wVal(wChild(numPr, "numId"));
  std::optional<int> level = parseInt(wVal(wChild(numPr, "ilvl")));
  std::optional<std::string> id = styleId;
  for (int step = 0; id && step < 8 && (!numId || !level); ++step) {
    auto found = styles.find(*id);
    if (found == styles.end()) break;
    if (!numId) numId = found->second.numId;
    if (!level) level = found->second.numLevel;
    id = found->second.basedOn;
  }
  if (!numId || *numId == "0") return std::nullopt;
  return std::pair{*numId, level.value_or(0)};
}

// The language a paragraph's text is marked in: its own mark's, else that
// of the first of its runs that marks one (as text typed in a language is
// marked), else its style's or that of the style it is based on, else the
// document's.
std::string paragraphLanguage(pugi::xml_node pPr, const std::optional<std::string>& runs,
                              const std::optional<std::string>& styleId, const Styles& styles,
                              const std::string& document) {
  if (std::optional<std::string> own = languageOf(wChild(pPr, "rPr"))) return *own;
  if (runs) return *runs;
  std::optional<std::string> id = styleId;
  for (int step = 0; id && step < 8; ++step) {
    auto found = styles.find(*id);
    if (found == styles.end()) break;
    if (found->second.language) return *found->second.language;
    id = found->second.basedOn;
  }
  return document;
}

std::optional<ScriptElementKind> scriptKind(const std::string& styleId) {
  for (int i = 0; i < 8; ++i) {
    if (styleId == docx::kScriptStyles[i]) return static_cast<ScriptElementKind>(i);
  }
  return std::nullopt;
}

// The text of every footnote, endnote and comment by kind and id; a
// comment's text starts with its author's name and a colon.
using Notes = std::map<std::pair<std::string, std::string>, std::u16string>;

// The symbol font that a run's properties set for its text.
text::SymbolFont runSymbolFont(pugi::xml_node rPr) {
  const pugi::xml_node fonts = wChild(rPr, "rFonts");
  const text::SymbolFont ascii = text::symbolFontNamed(xml::attribute(fonts, W, "ascii").value());
  return ascii != text::SymbolFont::none ? ascii : text::symbolFontNamed(xml::attribute(fonts, W, "hAnsi").value());
}

std::optional<char16_t> hexCode(std::string_view hex) {
  if (hex.empty() || hex.size() > 4) return std::nullopt;
  char16_t value = 0;
  for (char c : hex) {
    const int digit = c >= '0' && c <= '9'                     ? c - '0'
                      : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                               : -1;
    if (digit < 0) return std::nullopt;
    value = static_cast<char16_t>(value * 16 + digit);
  }
  return value;
}

// How Word numbers each kind of note, as the settings part says: the
// format of the numbers and the first of them. Endnotes count in small
// roman figures unless it says otherwise.
struct NoteNumbering {
  struct Kind {
    std::string format;
    int start = 1;
  };
  Kind footnotes{"decimal"};
  Kind endnotes{"lowerRoman"};
  std::string language = "en";
};

NoteNumbering readNoteNumbering(const std::optional<std::string>& part, const std::string& language) {
  NoteNumbering numbering;
  numbering.language = language;
  pugi::xml_document document;
  if (!part || !docx::parsePart(document, *part)) return numbering;
  const pugi::xml_node settings = wChild(document, "settings");
  for (auto [element, kind] : {std::pair{"footnotePr", &numbering.footnotes}, {"endnotePr", &numbering.endnotes}}) {
    const pugi::xml_node properties = wChild(settings, element);
    kind->format = wVal(wChild(properties, "numFmt")).value_or(kind->format);
    kind->start = std::clamp(parseInt(wVal(wChild(properties, "numStart"))).value_or(1), 0, 32767);
  }
  return numbering;
}

class ParagraphReader {
 public:
  ParagraphReader(const Styles& styles, const Notes& notes, Pace& pace, NoteNumbering numbering = {})
      : styles_(styles), notes_(notes), pace_(pace), numbering_(std::move(numbering)) {}

  std::vector<ExportRun> runs(pugi::xml_node paragraph) {
    std::vector<ExportRun> out;
    runsLanguage_.reset();
    walk(paragraph, out, 0);
    return normalizeRuns(out);
  }

  // The language of the first run of the paragraph last read that marks one.
  const std::optional<std::string>& runsLanguage() const { return runsLanguage_; }
  // Whether text nested past the wrappers read was left out.
  bool leftOutNestedText() const { return leftOutNestedText_; }

 private:
  // Wrappers nested deeper than any word processor writes are passed over,
  // so that a hostile file cannot exhaust the stack, nor make each of its
  // elements' namespace, found through their ancestors, cost its depth.
  static constexpr int kMaxWrapperDepth = 64;

  void walk(pugi::xml_node element, std::vector<ExportRun>& out, int depth) {
    if (depth > kMaxWrapperDepth) {
      leftOutNestedText_ = leftOutNestedText_ || holdsText(element);
      return;
    }
    // A direction embedding or override ("dir", "bdo") holds runs of
    // right-to-left words and numbers.
    static constexpr std::string_view kWalkedInto[] = {"hyperlink", "ins",       "smartTag", "sdt", "sdtContent",
                                                       "fldSimple", "customXml", "moveTo",   "dir", "bdo"};
    for (pugi::xml_node node : element.children()) {
      pace_.step();
      if (node.type() != pugi::node_element || xml::namespaceOf(node) != W) continue;
      const std::string_view local = xml::localName(node.name());
      if (local == "r") {
        readRun(node, out, depth);
      } else if (local == "br") {
        // A break outside a run, as some converters write it, is a break
        // all the same.
        if (breaksLine(node)) out.push_back({u"\n", false, false});
      } else if (std::find(std::begin(kWalkedInto), std::end(kWalkedInto), local) != std::end(kWalkedInto)) {
        walk(node, out, depth + 1);
      }
    }
  }

  // Whether a w:br breaks the line: a page or column break does not.
  static bool breaksLine(pugi::xml_node br) {
    pugi::xml_attribute type = xml::attribute(br, W, "type");
    return !type || std::string_view(type.value()) == "textWrapping";
  }

  // Whether the element holds text of a run.
  static bool holdsText(pugi::xml_node element) {
    bool found = false;
    xml::forEachElement(element, [&](pugi::xml_node node) {
      found = found || (xml::localName(node.name()) == "t" && xml::namespaceOf(node) == W);
      return !found;
    });
    return found;
  }

  void readRun(pugi::xml_node run, std::vector<ExportRun>& out, int depth) {
    pugi::xml_node rPr = wChild(run, "rPr");
    if (!runsLanguage_) runsLanguage_ = languageOf(rPr);
    bool styleItalic = false;
    bool styleBold = false;
    if (std::optional<std::string> runStyle = wVal(wChild(rPr, "rStyle"))) {
      auto found = styles_.find(*runStyle);
      const std::string name = lower(found != styles_.end() ? found->second.name : *runStyle);
      styleItalic = found != styles_.end() && found->second.italic ? *found->second.italic : name == "emphasis";
      styleBold = found != styles_.end() && found->second.bold ? *found->second.bold : name == "strong";
    }
    const bool italic = toggle(wChild(rPr, "i")).value_or(styleItalic);
    const bool bold = toggle(wChild(rPr, "b")).value_or(styleBold);
    const text::SymbolFont font = runSymbolFont(rPr);
    std::u16string text;
    std::u16string afterRun;
    for (pugi::xml_node node : run.children()) {
      pace_.step();
      if (node.type() != pugi::node_element || xml::namespaceOf(node) != W) continue;
      const std::string_view local = xml::localName(node.name());
      if (local == "t") {
        std::u16string t = toUtf16(node.text().get());
        for (char16_t& c : t) c = text::fromSymbolFont(font, c);
        text += t;
      } else if (local == "sym") {
        // A character of a symbol font, by the font's own code.
        if (std::optional<char16_t> code = hexCode(xml::attribute(node, W, "char").value())) {
          text += text::fromSymbolFont(text::symbolFontNamed(xml::attribute(node, W, "font").value()), *code);
        }
      } else if (local == "tab") {
        text += u'\t';
      } else if (local == "br") {
        if (breaksLine(node)) text += u'\n';
      } else if (local == "cr") {
        text += u'\n';
      } else if (local == "noBreakHyphen") {
        text += u'-';
      } else if (local == "footnoteReference" || local == "endnoteReference" || local == "commentReference") {
        // A footnote's number stays where Word draws it, in the run's own
        // formatting, and the note's text follows it; an author's own mark
        // is the rest of the run, and the note follows that.
        if (std::optional<Note> note = noteAt(node, local, text); note && note->afterMark) {
          afterRun = std::move(note->text);
        } else if (note) {
          if (!text.empty()) out.push_back({std::move(text), italic, bold});
          text.clear();
          out.push_back({std::move(note->text), false, false});
        }
      } else if (local == "ruby") {
        // Ruby is a base text with its reading set small above it: the base
        // is the text, as a reader without the reading reads it.
        if (!text.empty()) out.push_back({std::move(text), italic, bold});
        text.clear();
        walk(wChild(node, "rubyBase"), out, depth + 1);
      }
    }
    if (!text.empty()) out.push_back({std::move(text), italic, bold});
    if (!afterRun.empty()) out.push_back({std::move(afterRun), false, false});
  }

  struct Note {
    std::u16string text;  // " [Footnote: …]"
    bool afterMark;       // after the author's mark, which follows the reference
  };

  // Notes stay where they were referenced, as inline text. A note is
  // written whole once; each later reference to it gives its first words
  // only, so a short file that refers to one long note thousands of times
  // imports no more text than it holds. A reference to a note that is not
  // there, or holds no text, gives nothing. A footnote or endnote
  // numbered by Word, not by a mark of the author's that follows it, adds
  // its number to the text before it.
  std::optional<Note> noteAt(pugi::xml_node reference, std::string_view local, std::u16string& before) {
    const std::string kind = local == "footnoteReference"  ? "footnote"
                             : local == "endnoteReference" ? "endnote"
                                                           : "comment";
    pugi::xml_attribute id = xml::attribute(reference, W, "id");
    const std::pair<std::string, std::string> key{kind, id ? id.value() : ""};
    const std::string_view customMark = xml::attribute(reference, W, "customMarkFollows").value();
    const bool ownMark = customMark == "1" || customMark == "true" || customMark == "on";
    const bool numbered = kind != "comment" && !ownMark;
    int& counted = kind == "footnote" ? footnotesNumbered_ : endnotesNumbered_;
    if (numbered) ++counted;
    auto note = notes_.find(key);
    if (note == notes_.end() || note->second.empty()) return std::nullopt;
    if (numbered) {
      const NoteNumbering::Kind& numbers = kind == "footnote" ? numbering_.footnotes : numbering_.endnotes;
      before += docx::formattedCount(numbers.start + counted - 1, numbers.format, 0, numbering_.language);
    }
    const std::u16string_view text = note->second;
    const bool again = !written_.insert(key).second;
    const std::u16string label = kind == "comment"   ? (again ? u"See comment by " : u"Comment by ")
                                 : kind == "endnote" ? (again ? u"See endnote: " : u"Endnote: ")
                                                     : (again ? u"See footnote: " : u"Footnote: ");
    return Note{u" [" + label + (again ? firstWords(text) : std::u16string(text)) + u"]", ownMark};
  }

  // At most kMostRepeatedNote code units of the text, ended at a space when
  // one is near, never inside a surrogate pair, with an ellipsis when cut.
  static std::u16string firstWords(std::u16string_view text) {
    static constexpr std::size_t kMostRepeatedNote = 40;
    if (text.size() <= kMostRepeatedNote) return std::u16string(text);
    std::size_t end = kMostRepeatedNote;
    if (platform::isLowSurrogate(text[end])) --end;
    const std::size_t space = text.substr(0, end).rfind(u' ');
    if (space != std::u16string_view::npos && space >= kMostRepeatedNote / 2) end = space;
    return trim(text.substr(0, end)) + u"\u2026";
  }

  const Styles& styles_;
  const Notes& notes_;
  Pace& pace_;
  std::set<std::pair<std::string, std::string>> written_;
  NoteNumbering numbering_;
  int footnotesNumbered_ = 0;
  int endnotesNumbered_ = 0;
  std::optional<std::string> runsLanguage_;
  bool leftOutNestedText_ = false;
};

std::string folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// The parts read are inflated whole and then parsed into a tree several
// times their size: a novel's main part is a few megabytes. How far a part
// may inflate is judged by its markup below, not by its bytes.
constexpr ZipLimits kDocxLimits{.maxEntrySize = 64ull << 20, .maxRatio = std::numeric_limits<std::uint64_t>::max()};

// A part over a megabyte may hold at most this many elements and
// attributes for each byte it takes in the archive. Text costs nothing
// once inflated, so a long paragraph that compresses a thousand times
// reads; a few kilobytes of empty elements that would make millions of
// nodes in the tree are a bomb. Written prose has well under one of each a
// byte; even paragraphs repeated word for word, about thirty.
constexpr std::uint64_t kMostMarkupPerCompressedByte = 64;
constexpr std::uint64_t kMarkupCheckedFrom = 1ull << 20;

// The parts of the package, each read as the limits allow.
class Parts {
 public:
  explicit Parts(std::string_view bytes) : zip_(bytes, kDocxLimits) {}

  std::optional<std::string> read(const std::string& path) const {
    std::optional<std::string> part = zip_.read(path);
    if (!part || part->size() <= kMarkupCheckedFrom) return part;
    const std::uint64_t markup = static_cast<std::uint64_t>(std::count(part->begin(), part->end(), '<')) +
                                 static_cast<std::uint64_t>(std::count(part->begin(), part->end(), '='));
    if (markup / kMostMarkupPerCompressedByte > zip_.compressedSize(path).value_or(0)) {
      throw ZipTooLargeError("part inflates too far");
    }
    return part;
  }

 private:
  ZipReader zip_;
};

std::string mainDocumentPath(const Parts& zip) {
  const std::string fallback = "word/document.xml";
  std::optional<std::string> rels = zip.read("_rels/.rels");
  if (!rels) return fallback;
  pugi::xml_document document;
  if (!xml::parse(document, *rels)) return fallback;
  std::optional<std::string> path;
  xml::forEachElement(document, [&](pugi::xml_node node) {
    if (path || std::string_view(node.name()) != "Relationship") return !path;
    const std::string_view type = node.attribute("Type").value();
    if (type.ends_with("/officeDocument") && node.attribute("Target")) {
      std::string target = node.attribute("Target").value();
      path = target.starts_with("/") ? target.substr(1) : target;
    }
    return false;
  });
  return path.value_or(fallback);
}

// The kinds of note that a relationship's type names, by the element each
// note of the part is.
std::string noteKindOf(std::string_view type) {
  return type.ends_with("/footnotes")  ? "footnote"
         : type.ends_with("/endnotes") ? "endnote"
         : type.ends_with("/comments") ? "comment"
                                       : "";
}

// Footnotes, endnotes and comments from the parts that the main part's
// relationships name. Each part is read once, however many relationships
// name it and as whichever kinds: a short file naming one large part
// thousands of times reads it once.
Notes readNotes(const Parts& zip, const std::string& mainPath, const Styles& styles, Pace& pace,
                bool& leftOutNestedText) {
  Notes notes;
  const std::string folder = folderOf(mainPath);
  std::optional<std::string> rels = zip.read(folder + "_rels/" + mainPath.substr(folder.size()) + ".rels");
  if (!rels) return notes;
  pugi::xml_document relsDocument;
  if (!xml::parse(relsDocument, *rels)) return notes;
  const Notes none;
  ParagraphReader paragraphs(styles, none, pace);
  // Each part's path, in the order first named, with the kinds named for it.
  std::vector<std::pair<std::string, std::set<std::string>>> noteParts;
  std::map<std::string, std::size_t> partIndex;
  xml::forEachElement(relsDocument, [&](pugi::xml_node node) {
    pace.step();
    if (std::string_view(node.name()) != "Relationship") return true;
    const std::string kind = noteKindOf(node.attribute("Type").value());
    if (kind.empty()) return false;
    const std::string target = node.attribute("Target").value();
    const std::string path = target.starts_with("/") ? target.substr(1) : folder + target;
    auto [at, added] = partIndex.try_emplace(path, noteParts.size());
    if (added) noteParts.push_back({path, {}});
    noteParts[at->second].second.insert(kind);
    return false;
  });
  for (const auto& [path, kindsNamed] : noteParts) {
    // A reference of its own: clang 14 cannot capture a structured binding.
    const std::set<std::string>& kinds = kindsNamed;
    std::optional<std::string> part = zip.read(path);
    pugi::xml_document document;
    if (!part || !docx::parsePart(document, *part)) continue;
    std::string().swap(*part);
    xml::forEachElement(document, [&](pugi::xml_node note) {
      pace.step();
      if (xml::namespaceOf(note) != W) return true;
      const std::string kind(xml::localName(note.name()));
      if (!kinds.contains(kind)) return true;
      std::vector<std::u16string> texts;
      xml::forEachElement(note, [&](pugi::xml_node p) {
        pace.step();
        if (!isW(p, "p")) return true;
        std::u16string text;
        for (const ExportRun& run : paragraphs.runs(p)) text += run.text;
        text = trim(text);
        if (!text.empty()) texts.push_back(std::move(text));
        return false;
      });
      std::u16string text = join(texts, u" ");
      if (kind == "comment") {
        const std::u16string author = trim(toUtf16(xml::attribute(note, W, "author").value()));
        text = (author.empty() ? u"someone" : author) + u": " + text;
      }
      notes[{kind, xml::attribute(note, W, "id").value()}] = std::move(text);
      return false;
    });
  }
  leftOutNestedText = paragraphs.leftOutNestedText();
  return notes;
}

// The list each numbering style names.
docx::NumberingStyles numberingStyles(const Styles& styles) {
  docx::NumberingStyles numbering;
  for (const auto& [id, style] : styles) {
    if (style.numId) numbering.lists[id] = *style.numId;
  }
  return numbering;
}

class DocumentReader {
 public:
  DocumentReader(std::u16string_view fallbackTitle, const Styles& styles, const Notes& notes,
                 const std::optional<std::string>& numbering, const std::optional<std::string>& settings,
                 const std::string& language, Pace& pace, ImportSink* sink)
      : builder_(std::u16string(fallbackTitle), sink),
        styles_(styles),
        language_(language),
        pace_(pace),
        paragraphs_(styles, notes, pace, readNoteNumbering(settings, language)),
        lists_(numbering, numberingStyles(styles)) {}

  // The documents of the main part; the notes' text is told as left out
  // when notesLeftOutNestedText says so.
  std::vector<ImportedDocument> read(pugi::xml_node root, bool notesLeftOutNestedText) {
    paragraphsIn(root, 0);
    finish();
    if (notesLeftOutNestedText || paragraphs_.leftOutNestedText()) {
      builder_.leftOut(
          u"Some text of this Word file lies inside more than 64 direction runs, links or other wrappers nested in "
          u"each other, deeper than Tavro reads, and was not imported.");
    }
    return std::move(builder_).build();
  }

 private:
  // Text boxes inside text boxes deeper than any word processor writes are
  // passed over, so that a hostile file cannot exhaust the stack.
  static constexpr int kMaxTextBoxDepth = 8;

  // The other form of a drawing (a picture for older readers) repeats it.
  static bool isFallback(pugi::xml_node node) {
    return xml::isElement(node, "http://schemas.openxmlformats.org/markup-compatibility/2006", "Fallback");
  }

  // Each paragraph in order; the paragraphs of its shapes and text boxes
  // follow it.
  void paragraphsIn(pugi::xml_node root, int depth) {
    xml::forEachElement(root, [this, depth](pugi::xml_node node) {
      pace_.step();
      if (isFallback(node)) return false;
      if (!isW(node, "p")) return true;
      paragraph(node);
      if (depth < kMaxTextBoxDepth) textBoxesIn(node, depth + 1);
      return false;
    });
  }

  void textBoxesIn(pugi::xml_node p, int depth) {
    xml::forEachElement(p, [this, depth](pugi::xml_node node) {
      pace_.step();
      if (isFallback(node)) return false;
      if (!isW(node, "txbxContent")) return true;
      paragraphsIn(node, depth);
      return false;
    });
  }

  void sceneBreak() {
    if (!builder_.currentIsEmpty()) builder_.add(kSceneBreak);
  }

  // Text still waiting for the paragraph it belongs to, at the document's
  // end or before a scene break, stands alone.
  void finish() {
    std::vector<ExportRun> runs = trimRuns(std::exchange(carried_, {}));
    if (!runs.empty()) builder_.add(ParagraphBlock{runs});
  }

  void paragraph(pugi::xml_node p) {
    pugi::xml_node pPr = wChild(p, "pPr");
    std::optional<std::string> styleId;
    if (pugi::xml_node pStyle = wChild(pPr, "pStyle")) styleId = wVal(pStyle);
    if (styleId &&
        (*styleId == docx::kTitleStyle || *styleId == docx::kBylineStyle || *styleId == docx::kWordCountStyle)) {
      return;
    }
    // Our own scene break carries no text: text running on into one stands
    // on its own before it.
    if (styleId && *styleId == docx::kSceneBreakStyle) {
      finish();
      return sceneBreak();
    }
    std::vector<ExportRun> runs = std::exchange(carried_, {});
    for (ExportRun& run : paragraphs_.runs(p)) runs.push_back(std::move(run));
    runs = normalizeRuns(runs);
    // A drop cap is a frame of its own before the paragraph it starts, and
    // a paragraph whose mark is a tracked deletion, or was moved away with
    // its text, runs on into the next: neither is a paragraph, nor a list
    // item counted, of the text as its changes are accepted.
    const pugi::xml_attribute dropCap = xml::attribute(wChild(pPr, "framePr"), W, "dropCap");
    const pugi::xml_node markChanges = wChild(pPr, "rPr");
    if ((dropCap && std::string_view(dropCap.value()) != "none") || wChild(markChanges, "del") ||
        wChild(markChanges, "moveFrom")) {
      carried_ = std::move(runs);
      return;
    }
    // A list item's number or bullet is counted even for an empty item, as
    // Word counts it, and kept as text at the item's start.
    std::u16string marker;
    if (std::optional<std::pair<std::string, int>> item = listItem(styleId, pPr, styles_)) {
      marker = lists_.next(item->first, item->second,
                           paragraphLanguage(pPr, paragraphs_.runsLanguage(), styleId, styles_, language_));
    }
    std::u16string text;
    for (const ExportRun& run : runs) text += run.text;
    std::u16string trimmed = trim(text);
    if (styleId) {
      if (std::optional<ScriptElementKind> kind = scriptKind(*styleId)) {
        std::vector<ExportRun> element = trimRuns(runs);
        if (element.empty()) return;
        if (*kind == ScriptElementKind::parenthetical && trimmed.starts_with(u"(") && trimmed.ends_with(u")")) {
          element.front().text.erase(0, 1);
          element.back().text.pop_back();
          element = trimRuns(std::move(element));
        }
        builder_.add(scriptBlock(*kind, element));
        return;
      }
    }
    // An outline level set on a list item that shows a number or bullet
    // leaves it an item: only a heading style makes it a heading. Outline
    // numbering that shows nothing is how headings are written elsewhere.
    // A numbered heading keeps its number in its title.
    if (std::optional<int> level = headingLevel(styleId, marker.empty() ? pPr : pugi::xml_node(), styles_)) {
      if (trimmed.empty()) return;
      trimmed = marker + trimmed;
      if (*level >= 3) {
        builder_.add(HeadingBlock{textLevelOf(*level), trimmed});
      } else {
        builder_.startDocumentAtHeading(trimmed, *level);
      }
      return;
    }
    if (trimmed.empty()) return;
    if (!marker.empty()) {
      runs.front().text = trimLeft(runs.front().text);
      runs.insert(runs.begin(), ExportRun{marker});
      return builder_.add(ParagraphBlock{normalizeRuns(runs)});
    }
    if (isSceneBreakLine(trimmed)) return sceneBreak();
    builder_.add(ParagraphBlock{runs});
  }

  ImportBuilder builder_;
  const Styles& styles_;
  const std::string& language_;  // the document's
  Pace& pace_;
  ParagraphReader paragraphs_;
  docx::ListNumbering lists_;
  std::vector<ExportRun> carried_;
};

// Reads the package into the builder's documents, or the sink's.
std::vector<ImportedDocument> readDocx(std::string_view bytes, std::u16string_view fallbackTitle, ImportSink* sink) {
  try {
    Pace pace(sink);
    const Parts zip(bytes);
    const std::string mainPath = mainDocumentPath(zip);
    std::optional<std::string> main = zip.read(mainPath);
    if (!main) throw ImportFormatError("DOCX has no main document part (" + mainPath + ")");
    std::string language = "en";
    const Styles styles = readStyles(zip.read(folderOf(mainPath) + "styles.xml"), pace, language);
    bool notesLeftOutNestedText = false;
    const Notes notes = readNotes(zip, mainPath, styles, pace, notesLeftOutNestedText);
    const std::optional<std::string> numbering = zip.read(folderOf(mainPath) + "numbering.xml");
    if (sink) sink->checkpoint();
    pugi::xml_document document;
    if (pugi::xml_parse_result parsed = docx::parsePart(document, *main); !parsed) {
      throw ImportFormatError(std::string("Malformed document.xml: ") + parsed.description());
    }
    std::string().swap(*main);
    if (sink) sink->checkpoint();
    const std::optional<std::string> settings = zip.read(folderOf(mainPath) + "settings.xml");
    return DocumentReader(fallbackTitle, styles, notes, numbering, settings, language, pace, sink)
        .read(document, notesLeftOutNestedText);
  } catch (const ZipOpenError& error) {
    throw ImportFormatError(std::string("Not a DOCX (zip) file: ") + error.what());
  } catch (const ZipTooLargeError&) {
    throw ImportFormatError("This DOCX is too large to import.");
  } catch (const ZipDamagedError& error) {
    throw ImportFormatError(std::string("This DOCX is damaged: ") + error.what() + ".");
  }
}

}  // namespace

std::vector<ImportedDocument> importDocx(std::string_view bytes, std::u16string_view fallbackTitle) {
  return readDocx(bytes, fallbackTitle, nullptr);
}

void importDocxTo(std::string_view bytes, std::u16string_view fallbackTitle, ImportSink& sink) {
  readDocx(bytes, fallbackTitle, &sink);
}

}  // namespace tavro::exporting
