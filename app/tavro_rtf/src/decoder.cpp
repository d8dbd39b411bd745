#include "decoder.hpp"

#include "field_instruction.hpp"
#include "list_fonts.hpp"
#include "note_numbers.hpp"
#include "old_numbering.hpp"
#include "tavro_rtf/document.hpp"
#include "tavro_rtf/utf.hpp"
#include "tavro_text/symbol_fonts.hpp"
#include "vocabulary.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tavro::rtf {
namespace {

// A field inside another field's result shows its own result there; its
// instruction is read for nothing. A footnote's or endnote's text goes to
// the note.
enum class FrameKind : std::uint8_t { body, fieldInstruction, fieldResult, innerFieldInstruction, note };

// A frame's character properties: property key to an interned value id.
// Values are interned once, when their token is read, so that comparing
// styles never rereads long control-word texts.
using PropertyIds = std::map<std::string_view, std::int32_t>;

// One group's state, kept small: a copy is made for every group entered.
struct Frame {
  std::shared_ptr<PropertyIds> properties = std::make_shared<PropertyIds>();
  std::optional<std::int64_t> font;
  std::optional<std::int32_t> style;
  std::int32_t skipCount = 1;  // fallback bytes after \u
  FrameKind kind = FrameKind::body;
  bool ownsProperties = true;  // copied on first change, so parents never see it
  // The only paragraph property anything reads is \intbl; \pard clears it.
  bool inTable = false;
  // Inside a list item's marker, whose tabs only place it.
  bool listMarker = false;
  // The paragraph's numbering in older Word's form, an index into the
  // decoder's numberings; -1 for none. \pard clears it.
  std::int32_t oldNumbering = -1;
  // The list override ("\ls") and level ("\ilvl") the paragraph is an item
  // of; -1 for none. \pard clears them.
  std::int32_t listOverride = -1;
  std::int32_t listLevel = 0;
};

struct ActiveField {
  std::int64_t unit = 0;
  std::size_t closeToken = 0;
  std::u16string result;
  std::u16string instruction;
  // Whether it is a link or a comment, once a break in its result asked
  // (a field's result may hold thousands of breaks), and whether its
  // result then ran over one.
  std::optional<bool> isLink;
  bool linkOverBreak = false;
};

struct ActiveNote {
  std::int64_t unit = 0;
  std::size_t closeToken = 0;
  std::u16string text;
};

// The first byte of a two-byte character, waiting for its second.
struct Lead {
  std::uint8_t byte = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
  const CodePage* page = nullptr;
};

struct GroupWord {
  bool starred = false;
  std::optional<std::string_view> word;
};

constexpr char16_t kObjectReplacement = 0xFFFC;
constexpr char16_t kBullet = 0x2022;
constexpr std::uint32_t kNoPartner = UINT32_MAX;

// Different paragraph numberings of older Word a document keeps; those past
// it number nothing.
constexpr std::size_t kMostOldNumberings = 10'000;

// The character set of symbol fonts, whose codes are the font's own.
constexpr std::int64_t kSymbolCharset = 2;

// The control words after a list item's marker looked through for its list.
constexpr std::size_t kMarkerListWords = 32;

class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, const RtfTokens& tokens, const RtfReadLimits& limits)
      : bytes_(bytes), tokens_(tokens), size_(static_cast<std::int64_t>(bytes.size())), limits_(limits) {}

  DecodedBody run() {
    const std::size_t first = firstTokenAt(findRtfStart(bytes_));
    if (first + 1 >= tokens_.size() || tokens_[first].kind != TokenKind::groupStart ||
        !tokens_[first + 1].isWord("rtf")) {
      return unreadableBody(RefusalCode::notRtf, "The file is not RTF.", size_);
    }
    matchGroups();
    frames_.emplace_back();
    body_.mostGroupStates = 1;
    // Units never outnumber the bytes, so one reservation spares the copies
    // that growing would make of a long text.
    body_.units.reserve(bytes_.size());
    std::size_t i = first + 1;
    while (i < tokens_.size() && !walkEnded_) {
      i = step(i);
      endPastLongest();
    }
    if (paragraphTooLong_) {
      return unreadableBody(RefusalCode::paragraphTooLong,
                            "The document has a paragraph of more than " + std::to_string(limits_.longestParagraph) +
                                " characters, more than Tavro reads as one paragraph.",
                            size_);
    }
    if (tooManyParagraphs_) {
      return unreadableBody(RefusalCode::tooManyParagraphs,
                            "The document has more than " + std::to_string(kMaxParagraphs / 1000) +
                                ",000 paragraphs, more than Tavro reads as RTF.",
                            size_);
    }
    finish();
    return std::move(body_);
  }

 private:
  // ---- walking ----

  // The index of the token that starts at the byte offset; past the end when
  // there is none.
  std::size_t firstTokenAt(std::optional<std::size_t> offset) const {
    if (!offset) return tokens_.size();
    std::size_t i = 0;
    while (i < tokens_.size() && tokens_[i].start < static_cast<std::int64_t>(*offset)) ++i;
    return i < tokens_.size() && tokens_[i].start == static_cast<std::int64_t>(*offset) ? i : tokens_.size();
  }

  std::size_t step(std::size_t i) {
    at_ = i;
    const RtfToken& token = tokens_[i];
    if (token.kind != TokenKind::hex && token.kind != TokenKind::text && token.kind != TokenKind::newline) {
      dropLead();
    }
    if (closed_) {
      if (token.kind == TokenKind::groupStart || token.kind == TokenKind::groupEnd) {
        refuse(RefusalCode::unbalancedBraces, "There is RTF after the document closes.");
      }
      return i + 1;
    }
    if (!bodyStarted_) {
      if (const auto next = headerStep(i)) return *next;
      startBody(token.start);
    }
    return bodyStep(i);
  }

  // Handles a token before the body; gives the next index, or nothing when
  // the token starts the body: text, or a group that is not header material.
  std::optional<std::size_t> headerStep(std::size_t i) {
    const RtfToken& token = tokens_[i];
    if (token.kind == TokenKind::newline) return i + 1;
    if (token.kind == TokenKind::controlWord) {
      const std::string_view word = token.word();
      if (vocabulary::isHeaderWord(word)) {
        applyHeaderWord(token);
        return i + 1;
      }
      // Settings the reader does not know are passed over, as everywhere in
      // RTF; those that format characters hold for the text after them.
      if (!vocabulary::makesText(word)) {
        controlWord(token);
        return i + 1;
      }
      return std::nullopt;
    }
    if (token.kind == TokenKind::groupStart) {
      const GroupWord group = groupWordAt(i);
      if (isHeaderDestination(group)) {
        readFontTables(i, *group.word);
        if (partner_[i] == kNoPartner) {
          refuse(RefusalCode::unbalancedBraces, "A header group is never closed.");
          walkEnded_ = true;
          return tokens_.size();
        }
        return partner_[i] + 1;
      }
    }
    return std::nullopt;
  }

  // Skipped whole before the body. The user properties group holds a copy
  // of the font table, so it is header material too.
  static bool isHeaderDestination(const GroupWord& group) {
    if (!group.word) return false;
    const std::string_view word = *group.word;
    if (word == "upr") return true;
    return (isSkippedStar(group) || vocabulary::isSkippedDestination(word)) && !vocabulary::objectDestination(word) &&
           word != "field";
  }

  // A starred group the reader does not read.
  static bool isSkippedStar(const GroupWord& group) {
    return group.starred && !(group.word && vocabulary::isReadWhenStarred(*group.word));
  }

  void applyHeaderWord(const RtfToken& token) {
    const std::string_view word = token.word();
    if (word == "ansicpg") {
      setDocumentPage(token.param().value_or(1252));
    } else if (word == "mac") {
      setDocumentPage(10000);
    } else if (word == "pc") {
      setDocumentPage(437);
    } else if (word == "pca") {
      setDocumentPage(850);
    } else if (word == "uc") {
      frames_.front().skipCount = skipCountOf(token);
    } else {
      noteNumbers_.apply(word, token.param());
    }
  }

  static std::int32_t clampedTo32(std::int64_t value, std::int32_t least) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, least, INT32_MAX));
  }

  static std::int32_t skipCountOf(const RtfToken& token) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(token.param().value_or(1), 0, INT32_MAX));
  }

  void setDocumentPage(std::int64_t number) {
    CodePageState& pages = body_.codePages;
    pages.number = number;
    const CodePage* page = CodePage::forNumber(number);
    pages.page = page ? page : &CodePage::cp1252();
  }

  // The font table itself, or every font table a header group holds; the
  // list tables, for the fonts of their markers.
  void readFontTables(std::size_t open, std::string_view word) {
    if (word == "fonttbl") {
      readFontTable(open);
      return;
    }
    if (word == "listtable" || word == "listoverridetable") {
      readListTable(open, word == "listtable");
      return;
    }
    if (word != "upr") return;
    const std::size_t close = partner_[open] == kNoPartner ? tokens_.size() : partner_[open];
    for (std::size_t i = open + 1; i < close; ++i) {
      if (tokens_[i].kind != TokenKind::groupStart) continue;
      if (groupWordAt(i).word == "fonttbl") readFontTable(i);
    }
  }

  void readFontTable(std::size_t open) {
    const std::size_t close = partner_[open] == kNoPartner ? tokens_.size() : partner_[open];
    std::optional<std::int64_t> font;
    std::string name;
    const auto named = [&] {
      if (!font) return;
      const std::size_t end = name.find(';');
      const std::size_t first = name.find_first_not_of(' ');
      if (first != std::string::npos) name = name.substr(first, end == std::string::npos ? end : end - first);
      const text::SymbolFont symbol = text::symbolFontNamed(name);
      if (symbol != text::SymbolFont::none) symbolFonts_[*font] = symbol;
      name.clear();
    };
    for (std::size_t i = open + 1; i < close; ++i) {
      const RtfToken& token = tokens_[i];
      // A font's own groups (Word's "{\*\panose ...}" before the name, an
      // alternative name, an embedded font) are no part of its name.
      if (token.kind == TokenKind::groupStart && partner_[i] != kNoPartner) {
        const GroupWord group = groupWordAt(i);
        if (group.starred || group.word == "falt") {
          i = partner_[i];
          continue;
        }
      }
      if (token.isWord("f")) {
        named();
        font = token.param();
        if (font) tableFonts_.insert(*font);
      } else if (token.isWord("fcharset") && font) {
        body_.codePages.fontCharsets[*font] = token.param().value_or(0);
      } else if (token.isWord("cpg") && font && token.param()) {
        body_.codePages.fontCodePages[*font] = *token.param();
      } else if (token.kind == TokenKind::text && font && name.size() < 64) {
        name += textOf(token.start, token.end);
      }
    }
    named();
  }

  // Each list's levels' fonts, or each override's list.
  void readListTable(std::size_t open, bool lists) {
    const std::size_t close = partner_[open] == kNoPartner ? tokens_.size() : partner_[open];
    for (std::size_t i = open + 1; i < close; ++i) {
      if (tokens_[i].kind != TokenKind::groupStart || partner_[i] == kNoPartner) continue;
      const std::optional<std::string_view> word = groupWordAt(i).word;
      if (lists && word == "list") {
        readList(i);
      } else if (!lists && word == "listoverride") {
        std::optional<std::int64_t> listId, override;
        for (std::size_t j = i + 1; j < partner_[i]; ++j) {
          if (tokens_[j].isWord("listid")) listId = tokens_[j].param();
          if (tokens_[j].isWord("ls")) override = tokens_[j].param();
        }
        if (listId && override) listFonts_.addOverride(*override, *listId);
      }
      i = partner_[i];
    }
  }

  // A list's id and the font each of its levels sets its marker in; the
  // level's own groups (its text, its numbers) name none.
  void readList(std::size_t open) {
    std::optional<std::int64_t> listId;
    ListFonts::LevelFonts fonts;
    std::size_t level = 0;
    for (std::size_t i = open + 1; i < partner_[open]; ++i) {
      const RtfToken& token = tokens_[i];
      if (token.kind == TokenKind::groupStart && partner_[i] != kNoPartner) {
        if (groupWordAt(i).word == "listlevel" && level < fonts.size()) {
          for (std::size_t j = i + 1; j < partner_[i]; ++j) {
            if (tokens_[j].kind == TokenKind::groupStart && partner_[j] != kNoPartner) {
              j = partner_[j];
            } else if (tokens_[j].isWord("f")) {
              fonts[level] = tokens_[j].param();
            }
          }
          ++level;
        }
        i = partner_[i];
      } else if (token.isWord("listid")) {
        listId = token.param();
      }
    }
    if (listId) listFonts_.addList(*listId, fonts);
  }

  // The symbol font the text is set in, when it is one: Word's bullets and
  // symbols are that font's own codes. A font of the symbol character set
  // whose name is not known keeps its codes in the private-use area, as
  // Word itself reads them. OpenSymbol's bytes are its own only under the
  // symbol character set; under any other they are the code page's.
  std::optional<text::SymbolFont> symbolFontNow() const { return symbolFontOf(frames_.back().font); }

  std::optional<text::SymbolFont> symbolFontOf(std::optional<std::int64_t> font) const {
    if (!font) return std::nullopt;
    const auto set = body_.codePages.fontCharsets.find(*font);
    const bool symbolCharset = set != body_.codePages.fontCharsets.end() && set->second == kSymbolCharset;
    if (auto known = symbolFonts_.find(*font); known != symbolFonts_.end()) {
      if (known->second != text::SymbolFont::openSymbol || symbolCharset) return known->second;
      return std::nullopt;
    }
    if (symbolCharset) return text::SymbolFont::none;
    return std::nullopt;
  }

  // A list item's marker set in OpenSymbol under a character set other
  // than the symbol one. OpenSymbol draws no letters of that set's page:
  // writers give its bullet as whatever byte they converted it to (a dash
  // in Windows-1252, the first half of a character in Shift-JIS).
  bool markerInOpenSymbolOutsideItsSet() const {
    const Frame& frame = frames_.back();
    if (!frame.listMarker || !frame.font) return false;
    const auto known = symbolFonts_.find(*frame.font);
    return known != symbolFonts_.end() && known->second == text::SymbolFont::openSymbol && !symbolFontOf(frame.font);
  }

  // A list item's marker gives its bullet as a symbol font's private-use
  // code in no font of its own, or in the text's, as LibreOffice writes
  // Word's bullets: the font its list level names draws it, Wingdings or
  // Symbol. Symbol draws it where the level names no font, or OpenSymbol,
  // whose private-use codes are Symbol's; another font keeps its code.
  // LibreOffice names the level's font by a number its font table lacks:
  // none is known, and the font the code's bullet is usually set in draws
  // it (none returned).
  std::optional<text::SymbolFont> markerFont(std::size_t open) const {
    std::int64_t override = frames_.back().listOverride;
    std::int64_t level = frames_.back().listLevel;
    // LibreOffice names the paragraph's list just after the marker.
    for (std::size_t i = partner_[open] + 1; i < tokens_.size() && i <= partner_[open] + kMarkerListWords; ++i) {
      const RtfToken& token = tokens_[i];
      if (token.kind == TokenKind::groupStart || token.kind == TokenKind::groupEnd || token.kind == TokenKind::text ||
          (token.kind == TokenKind::controlWord && vocabulary::isParagraphBreak(token.word()))) {
        break;
      }
      if (token.isWord("ls")) override = token.param().value_or(-1);
      if (token.isWord("ilvl")) level = token.param().value_or(0);
    }
    const std::optional<std::int64_t> font = listFonts_.fontOf(override, level);
    if (!font) return text::SymbolFont::symbol;
    if (!tableFonts_.contains(*font)) return std::nullopt;
    const auto known = symbolFonts_.find(*font);
    if (known == symbolFonts_.end()) return text::SymbolFont::none;
    return known->second == text::SymbolFont::openSymbol ? text::SymbolFont::symbol : known->second;
  }

  char16_t markerCode(char16_t code) const {
    if (code < 0xF020 || code > 0xF0FE) return code;
    return text::fromSymbolFont(markerFont_.value_or(text::usualBulletFont(code)), code);
  }

  void startBody(std::int64_t at) {
    bodyStarted_ = true;
    current_ = ParagraphRecord{};
    current_.startByte = at;
  }

  std::size_t bodyStep(std::size_t i) {
    const RtfToken& token = tokens_[i];
    switch (token.kind) {
      case TokenKind::groupStart: return groupStart(i);
      case TokenKind::groupEnd: groupEnd(i); break;
      case TokenKind::controlWord: controlWord(token); break;
      case TokenKind::controlSymbol: controlSymbol(token); break;
      case TokenKind::hex: hex(token); break;
      case TokenKind::text: text(token); break;
      case TokenKind::newline: break;
      case TokenKind::binary:
        if (top().kind == FrameKind::body) current_.holdsBinary = true;
        break;
    }
    return i + 1;
  }

  std::size_t groupStart(std::size_t i) {
    clearSkip();
    const std::size_t close = partner_[i];
    if (close == kNoPartner) {
      refuse(RefusalCode::unbalancedBraces, "A group is never closed.");
      enterGroup(top().kind);
      return i + 1;
    }
    const GroupWord group = groupWordAt(i);
    const std::string_view word = group.word.value_or(std::string_view());
    const FrameKind kind = top().kind;
    const std::int64_t groupStartByte = tokens_[i].start;
    const std::int64_t groupEndByte = tokens_[close].end;

    // A field needs two states, its instruction's and its result's; where
    // the depth limit leaves no room for both, the field is a plain group,
    // so that its result stays text where it stands.
    const bool roomForField = frames_.size() + 2 <= kMaxGroupDepth;
    if (group.word && word == "field" && kind == FrameKind::body) {
      if (!roomForField) {
        enterGroup(kind);
        return i + 1;
      }
      const std::int64_t unit = emit(kObjectReplacement, groupStartByte, groupEndByte).value_or(0);
      body_.objects[unit] = RtfObject{AtomKind::field, std::nullopt, {}, {}};
      field_ = ActiveField{unit, close, {}, {}, std::nullopt, false};
      enterGroup(FrameKind::fieldInstruction);
      return i + 1;
    }
    if (group.word && word == "field" && kind == FrameKind::fieldResult) {
      enterGroup(roomForField ? FrameKind::innerFieldInstruction : FrameKind::fieldResult);
      return i + 1;
    }
    if (group.word && word == "fldinst" && kind == FrameKind::fieldInstruction) {
      if (field_) field_->instruction = plainTextOfGroup(i, close);
      return close + 1;
    }
    if (group.word && word == "fldrslt" &&
        (kind == FrameKind::fieldInstruction || kind == FrameKind::innerFieldInstruction)) {
      enterGroup(FrameKind::fieldResult);
      return i + 1;
    }
    if (group.word && word == "pn" && kind == FrameKind::body) {
      top().oldNumbering = readOldNumbering(i, close);
      return close + 1;
    }
    if (group.word && word == "footnote" && kind == FrameKind::body && !atDepthLimit()) {
      const std::int64_t unit = emit(kObjectReplacement, groupStartByte, groupEndByte).value_or(0);
      body_.objects[unit] = RtfObject{AtomKind::inlineNote, std::nullopt, {}, {}};
      note_ = ActiveNote{unit, close, {}};
      enterGroup(FrameKind::note);
      return i + 1;
    }
    // A link in a note keeps its text there: its instruction is skipped and
    // its result read as the note's.
    if (group.word && word == "field" && kind == FrameKind::note) {
      enterGroup(kind);
      return i + 1;
    }
    const auto objectKind = group.word ? vocabulary::objectDestination(word) : std::nullopt;
    if (objectKind && (!group.starred || word == "shppict")) {
      if (kind == FrameKind::body) {
        const auto unit = emit(kObjectReplacement, groupStartByte, groupEndByte);
        if (unit) body_.objects[*unit] = RtfObject{*objectKind, std::nullopt, {}, {}};
      } else if (kind == FrameKind::fieldResult && field_) {
        field_->result += kObjectReplacement;
      }
      return close + 1;
    }
    if (isSkippedStar(group) || (group.word && vocabulary::isSkippedDestination(word))) return close + 1;
    const bool shared = atDepthLimit();
    enterGroup(kind);
    if (group.word && vocabulary::isListMarker(word) && kind == FrameKind::body && !shared) {
      top().listMarker = true;
      markerFont_ = markerFont(i);
      markerGiven_ = true;
      markerLength_ = 0;
      markerEndsInSpace_ = false;
    }
    return i + 1;
  }

  void groupEnd(std::size_t i) {
    clearSkip();
    const RtfToken& token = tokens_[i];
    if (frames_.size() == 1) {
      current_.endByte = token.start;
      current_.endDepth = token.depth;
      current_.endUnit = unitCount();
      current_.inTable = current_.inTable || top().inTable;
      body_.records.push_back(current_);
      closed_ = true;
      return;
    }
    if (sharedGroups_ > 0) {
      --sharedGroups_;
    } else {
      const bool endsMarker = top().listMarker && !frames_[frames_.size() - 2].listMarker;
      if (endsMarker && markerLength_ > 0 && !markerEndsInSpace_) emit(u' ', token.start, token.start);
      frames_.pop_back();
    }
    if (field_ && field_->closeToken == i) finishField();
    if (note_ && note_->closeToken == i) finishNote();
  }

  void controlWord(const RtfToken& token) {
    const std::string_view word = token.word();
    if (vocabulary::isParagraphBreak(word)) {
      clearSkip();
      breakParagraph(token, word == "cell" || word == "nestcell");
      return;
    }
    if (consumeFallback(token.end)) return;
    if (const auto special = vocabulary::specialCharacter(word)) {
      emit(*special, token.start, token.end);
      return;
    }
    if (word == "chftn") {
      noteReference(token);
      return;
    }
    Frame& frame = top();
    if (word == "u") {
      const std::int64_t value = token.param().value_or(0);
      auto codeUnit = static_cast<char16_t>(((value % 65536) + 65536) % 65536);
      const std::optional<text::SymbolFont> symbol = symbolFontNow();
      if (symbol) codeUnit = text::fromSymbolFont(*symbol, codeUnit);
      if (frame.listMarker && symbol != text::SymbolFont::wingdings) codeUnit = markerCode(codeUnit);
      const bool completesPair = text::isLowSurrogate(codeUnit) && highSurrogateLast();
      closeHighSurrogate(completesPair);
      // \u-1 is U+FFFF, a noncharacter: no text carries one.
      if ((text::isLowSurrogate(codeUnit) && !completesPair) || text::isNoncharacter(codeUnit)) {
        codeUnit = text::kReplacementCharacter;
      }
      const auto unit = emit(codeUnit, token.start, token.end);
      if (text::isHighSurrogate(codeUnit)) openHighSurrogate();
      pendingSkip_ = frame.skipCount;
      skipUnit_ = frame.kind == FrameKind::body ? unit : std::nullopt;
      return;
    }
    if (word == "uc") {
      frame.skipCount = skipCountOf(token);
      return;
    }
    if (word == "plain") {
      frame.properties = std::make_shared<PropertyIds>();
      frame.ownsProperties = true;
      frame.style.reset();
      return;
    }
    if (word == "pard") {
      frame.inTable = false;
      frame.oldNumbering = -1;
      frame.listOverride = -1;
      frame.listLevel = 0;
      return;
    }
    if (word == "ls") frame.listOverride = clampedTo32(token.param().value_or(-1), -1);
    if (word == "ilvl") frame.listLevel = clampedTo32(token.param().value_or(0), 0);
    if (word == "f") frame.font = token.param();
    if (const auto key = vocabulary::characterPropertyKey(word)) {
      setCharacterProperty(frame, *key, controlWordText(token));
    } else if (word == "intbl") {
      frame.inTable = true;
    } else {
      noteNumbers_.apply(word, token.param());
    }
  }

  void controlSymbol(const RtfToken& token) {
    if (!token.symbol) return;
    const std::uint8_t symbol = *token.symbol;
    if (symbol == '\r' || symbol == '\n') {
      clearSkip();
      breakParagraph(token, false);
      return;
    }
    if (consumeFallback(token.end)) return;
    switch (symbol) {
      case '\\':
      case '{':
      case '}': emit(symbol, token.start, token.end); break;
      case '~': emit(0x00A0, token.start, token.end); break;
      case '-': emit(0x00AD, token.start, token.end); break;
      case '_': emit(0x2011, token.start, token.end); break;
      default: break;
    }
  }

  void hex(const RtfToken& token) {
    if (consumeFallback(token.end)) return;
    if (const auto byte = hexByte(token)) decodeByte(*byte, token.start, token.end);
  }

  void text(const RtfToken& token) {
    std::int64_t p = token.start;
    while (pendingSkip_ > 0 && p < token.end) consumeFallback(++p);
    while (p < token.end) {
      // Most of a long text is ASCII body text, which goes in whole.
      if (!lead_ && top().kind == FrameKind::body && !top().listMarker && !symbolFontNow()) {
        std::int64_t q = p;
        while (q < token.end && byteAt(q) < 0x80) ++q;
        if (q > p) {
          markParagraph(p);
          // No further than one unit past the longest paragraph.
          q = p + std::min(q - p, roomInParagraph());
          body_.units.appendAscii(textOf(p, q), styleOf(top()), p);
          p = q;
          if (endPastLongest()) return;
          continue;
        }
      }
      decodeByte(byteAt(p), p, p + 1);
      ++p;
      if (endPastLongest()) return;
    }
  }

  // The units the paragraph being read may still take, one past its limit
  // included.
  std::int64_t roomInParagraph() const {
    const auto held = static_cast<std::size_t>(unitCount() - current_.firstUnit);
    const std::size_t room = held > limits_.longestParagraph ? 1 : limits_.longestParagraph - held;
    return static_cast<std::int64_t>(std::min<std::size_t>(room, INT64_MAX - 1)) + 1;
  }

  // Ends the walk once the paragraph being read is past its limit.
  bool endPastLongest() {
    if (static_cast<std::size_t>(unitCount() - current_.firstUnit) <= limits_.longestParagraph) return false;
    paragraphTooLong_ = true;
    walkEnded_ = true;
    return true;
  }

  std::string_view textOf(std::int64_t from, std::int64_t to) const {
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + from, static_cast<std::size_t>(to - from));
  }

  // The byte a hex escape with exactly two digits stands for.
  static std::optional<std::uint8_t> hexByte(const RtfToken& token) {
    const std::string_view digits = token.hexDigits();
    if (digits.size() != 2) return std::nullopt;
    const auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    return static_cast<std::uint8_t>(value(digits[0]) * 16 + value(digits[1]));
  }

  // ---- paragraphs and fields ----

  void breakParagraph(const RtfToken& token, bool isCell) {
    const FrameKind kind = top().kind;
    if (kind == FrameKind::fieldInstruction || kind == FrameKind::innerFieldInstruction) return;
    // A note's paragraphs run on in its one text.
    if (kind == FrameKind::note) {
      if (note_) note_->text += u' ';
      return;
    }
    closeHighSurrogate();
    if (kind == FrameKind::fieldResult && field_) {
      field_->result += u'\n';
      // A link or a comment whose text goes on past the break is held by
      // the paragraphs on both sides: they are marked as the text reaches
      // them. Formatting over a break, a picture or another field's result
      // (a table of contents) carries over whole.
      if (!field_->isLink) field_->isLink = isLink(classifyFieldInstruction(field_->instruction).kind);
      if (*field_->isLink) {
        current_.crossesGroups = true;
        field_->linkOverBreak = true;
      }
    }
    current_.breakStart = token.start;
    current_.endByte = token.end;
    current_.endDepth = token.depth;
    current_.endUnit = unitCount();
    current_.inTable = current_.inTable || isCell || top().inTable;
    if (body_.records.size() + 1 >= kMaxParagraphs) {
      tooManyParagraphs_ = true;
      walkEnded_ = true;
      return;
    }
    body_.records.push_back(current_);
    current_ = ParagraphRecord{};
    current_.startByte = token.end;
    current_.firstUnit = unitCount();
    markerGiven_ = false;
  }

  void finishField() {
    closeHighSurrogate();
    RtfObject& object = body_.objects[field_->unit];
    object.displayText = std::move(field_->result);
    FieldMeaning meaning = classifyFieldInstruction(field_->instruction);
    object.kind = meaning.kind;
    object.target = std::move(meaning.target);
    field_.reset();
  }

  // ---- footnotes and endnotes ----

  // A note's automatic number where it is referred to, in the reference's
  // own formatting; in the note's own text, where the writer repeats it,
  // it is left out.
  void noteReference(const RtfToken& token) {
    if (top().kind != FrameKind::body) return;
    for (const char16_t c : noteNumbers_.next(refersToEndnote(at_))) emit(c, token.start, token.end);
  }

  // Whether the note that the reference at token i numbers is an endnote:
  // writers put the note's group right after its reference.
  bool refersToEndnote(std::size_t i) const {
    static constexpr std::size_t kReach = 16;
    for (std::size_t j = i + 1; j < std::min(tokens_.size(), i + kReach); ++j) {
      const RtfToken& token = tokens_[j];
      if (token.kind == TokenKind::text) return false;
      if (token.kind != TokenKind::groupStart || groupWordAt(j).word != "footnote") continue;
      for (std::size_t k = j + 1; k < std::min(tokens_.size(), j + 4); ++k) {
        if (tokens_[k].isWord("ftnalt")) return true;
      }
      return false;
    }
    return false;
  }

  // The note's text without the blanks and tab that set it off from its
  // number.
  void finishNote() {
    closeHighSurrogate();
    std::u16string& text = note_->text;
    const std::size_t first = text.find_first_not_of(u" \t");
    text = first == std::u16string::npos ? std::u16string()
                                         : text.substr(first, text.find_last_not_of(u" \t") + 1 - first);
    body_.objects[note_->unit].notes = {NotePart{NoteKind::footnote, std::move(text), std::nullopt}};
    note_.reset();
  }

  void finish() {
    dropLead();
    closeHighSurrogate();
    if (closed_) return;
    refuse(RefusalCode::unbalancedBraces, "The document group is never closed.");
    if (!bodyStarted_) startBody(size_);
    current_.endByte = size_;
    current_.endUnit = unitCount();
    body_.records.push_back(current_);
  }

  // ---- older Word's paragraph numbers ----

  // The numbering a "{\pn ...}" group gives, kept for the frames that hold it.
  std::int32_t readOldNumbering(std::size_t open, std::size_t close) {
    OldNumbering numbering;
    std::optional<std::int64_t> font;
    std::optional<std::size_t> before;
    std::optional<std::size_t> after;
    for (std::size_t i = open + 1; i < close; ++i) {
      const RtfToken& token = tokens_[i];
      if (token.kind == TokenKind::groupStart && partner_[i] != kNoPartner) {
        const std::optional<std::string_view> inner = groupWordAt(i).word;
        if (inner == "pntxtb") before = i;
        if (inner == "pntxta") after = i;
        i = partner_[i];
      } else if (token.kind == TokenKind::controlWord) {
        if (token.isWord("pnf")) font = token.param();
        numbering.apply(token.word(), token.param());
      }
    }
    if (before) numbering.before = textInFont(*before, partner_[*before], font);
    if (after) numbering.after = textInFont(*after, partner_[*after], font);
    // Writers repeat a list's numbering at each paragraph; what it keeps
    // stays within bounds however many different ones a file holds.
    if (!oldNumberings_.empty() && oldNumberings_.back() == numbering) {
      return static_cast<std::int32_t>(oldNumberings_.size() - 1);
    }
    if (oldNumberings_.size() >= kMostOldNumberings) return -1;
    oldNumberings_.push_back(std::move(numbering));
    return static_cast<std::int32_t>(oldNumberings_.size() - 1);
  }

  // The text of a group set in the font: a symbol font's codes as what it
  // draws, other bytes through the font's code page.
  std::u16string textInFont(std::size_t open, std::size_t close, std::optional<std::int64_t> font) const {
    const std::optional<text::SymbolFont> symbol = symbolFontOf(font);
    const CodePage* page = pageOf(font);
    std::u16string out;
    const auto add = [&](std::uint8_t byte) {
      if (symbol && byte >= 0x20) {
        out += text::fromSymbolFont(*symbol, static_cast<char16_t>(0xF000 + byte));
      } else if (byte < 0x80) {
        out += static_cast<char16_t>(byte);
      } else if (page && !page->isLeadByte(byte)) {
        out += page->lookup(byte);
      }
    };
    forEachByteOfGroup(open, close, add, [&](const RtfToken& token) {
      if (token.kind != TokenKind::controlWord) return;
      if (const auto special = vocabulary::specialCharacter(token.word())) out += *special;
    });
    return out;
  }

  // Before the first character of a paragraph that older Word numbers and
  // whose writer spelled no marker out: the marker, made from the numbering.
  void markParagraph(std::int64_t at) {
    if (unitCount() != current_.firstUnit || markerGiven_) return;
    Frame& frame = top();
    if (frame.oldNumbering < 0) {
      oldCounter_.unnumbered();
      return;
    }
    const std::u16string marker = oldCounter_.next(oldNumberings_[static_cast<std::size_t>(frame.oldNumbering)]);
    for (const char16_t c : marker) body_.units.append(c, styleOf(frame), at, at);
  }

  // ---- characters ----

  static bool isLink(AtomKind kind) {
    return kind == AtomKind::comment || kind == AtomKind::documentLink || kind == AtomKind::hyperlink;
  }

  // Appends a character where the top frame sends it; gives the unit index
  // when it became body text.
  std::optional<std::int64_t> emit(char16_t c, std::int64_t start, std::int64_t end) {
    Frame& frame = top();
    if (frame.listMarker && frame.kind == FrameKind::body) {
      // "\t1.\t" reads as "1. ": the marker stays as text, set off by one space.
      const bool space = c == u'\t' || c == u' ';
      if (space && (markerLength_ == 0 || markerEndsInSpace_)) return std::nullopt;
      if (space) c = u' ';
      ++markerLength_;
      markerEndsInSpace_ = space;
    }
    switch (frame.kind) {
      case FrameKind::body:
        if (!frame.listMarker) markParagraph(start);
        body_.units.append(c, styleOf(frame), start, end);
        return unitCount() - 1;
      case FrameKind::fieldResult:
      case FrameKind::note:
        if (frame.kind == FrameKind::fieldResult && field_ && field_->linkOverBreak) current_.crossesGroups = true;
        if (std::u16string* text = collectedText(frame.kind)) *text += c;
        return std::nullopt;
      case FrameKind::fieldInstruction:
      case FrameKind::innerFieldInstruction: return std::nullopt;
    }
    return std::nullopt;
  }

  // Decodes one byte of text and emits what it completes: the first byte of
  // a two-byte character waits for the second, and the pair becomes one
  // character over both their ranges.
  void decodeByte(std::uint8_t byte, std::int64_t start, std::int64_t end) {
    if (lead_) {
      const Lead lead = *lead_;
      lead_.reset();
      if (lead.page == currentPage()) {
        const char32_t pair = lead.page->lookupPair(lead.byte, byte);
        if (pair != text::kReplacementCharacter) {
          emitCodePoint(pair, lead.start, end);
          return;
        }
        // A pair that is no character: an ASCII second byte is a character
        // of its own, which the first must not take with it.
        if (byte >= 0x80) {
          emitUndecodable(lead.start, end);
          return;
        }
      }
      emitUndecodable(lead.start, lead.end);
    }
    if (const auto symbol = symbolFontNow(); symbol && byte >= 0x20) {
      emit(text::fromSymbolFont(*symbol, static_cast<char16_t>(0xF000 + byte)), start, end);
      return;
    }
    if (byte >= 0x80 && markerInOpenSymbolOutsideItsSet()) {
      emit(kBullet, start, end);
      return;
    }
    if (byte < 0x80) {
      emit(byte, start, end);
      return;
    }
    const CodePage* page = currentPage();
    if (!page) {
      emitUndecodable(start, end);
    } else if (page->isLeadByte(byte)) {
      lead_ = Lead{byte, start, end, page};
    } else if (const char16_t c = page->lookup(byte); c == text::kReplacementCharacter) {
      emitUndecodable(start, end);
    } else {
      emit(c, start, end);
    }
  }

  // A first byte whose second never came stands for nothing readable.
  void dropLead() {
    if (!lead_) return;
    const Lead lead = *lead_;
    lead_.reset();
    emitUndecodable(lead.start, lead.end);
  }

  // U+FFFD for bytes that read as no character; in body text the document
  // says which page it could not read them in.
  void emitUndecodable(std::int64_t start, std::int64_t end) {
    emit(text::kReplacementCharacter, start, end);
    const CodePageState& pages = body_.codePages;
    const Frame& frame = top();
    if (frame.kind != FrameKind::body) return;
    std::optional<std::int64_t> charset;
    if (frame.font) {
      const auto set = pages.fontCharsets.find(*frame.font);
      if (set != pages.fontCharsets.end()) charset = set->second;
    }
    refuse(RefusalCode::unsupportedCodePage,
           "Text uses code page " + std::to_string(pages.number) + " or font charset " +
               (charset ? std::to_string(*charset) : std::string("null")) + ", which Tavro cannot decode.");
  }

  void emitCodePoint(char32_t codePoint, std::int64_t start, std::int64_t end) {
    std::u16string units;
    text::appendUtf16(units, codePoint);
    for (const char16_t unit : units) emit(unit, start, end);
  }

  // The page of the font's bytes of 128 or more; none when it cannot be
  // decoded. A run its writer marks as two-byte characters (\dbch) is in
  // the document's page even in a Latin font, as the font it names for
  // them is not kept.
  const CodePage* pageOf(std::optional<std::int64_t> font, bool twoByteRun = false) const {
    const CodePageState& pages = body_.codePages;
    const CodePage* candidate = pages.page;
    if (font) {
      const auto codePage = pages.fontCodePages.find(*font);
      const auto set = pages.fontCharsets.find(*font);
      if (codePage != pages.fontCodePages.end()) {
        candidate = CodePage::forNumber(codePage->second);
      } else if (set != pages.fontCharsets.end()) {
        candidate = set->second == 0 && twoByteRun ? pages.page : CodePage::forCharset(set->second, pages.page);
      }
    }
    return candidate && CodePage::forNumber(pages.number) ? candidate : nullptr;
  }

  // The page for a byte of 128 or more where the text now goes.
  const CodePage* currentPage() const {
    const Frame& frame = frames_.back();
    const auto chset = frame.properties->find("chset");
    const bool twoByteRun = chset != frame.properties->end() && valueTexts_[chset->second] == "\\dbch";
    return pageOf(frame.font, twoByteRun);
  }

  // Field instructions: bytes through the document page, nothing else.
  std::u16string plainTextOfGroup(std::size_t open, std::size_t close) const {
    const CodePage& page = *body_.codePages.page;
    std::u16string out;
    int lead = -1;  // a first byte waiting for its second
    const auto add = [&](std::uint8_t byte) {
      if (lead >= 0) {
        text::appendUtf16(out, page.lookupPair(static_cast<std::uint8_t>(lead), byte));
        lead = -1;
      } else if (byte >= 0x80 && page.isLeadByte(byte)) {
        lead = byte;
      } else {
        out += byte < 0x80 ? static_cast<char16_t>(byte) : page.lookup(byte);
      }
    };
    forEachByteOfGroup(open, close, add, [&](const RtfToken& token) {
      if (token.kind == TokenKind::controlSymbol && token.symbol &&
          (*token.symbol == '\\' || *token.symbol == '{' || *token.symbol == '}')) {
        out += static_cast<char16_t>(*token.symbol);
      }
    });
    return out;
  }

  // Hands the text bytes of a group, its text and its two-digit hex escapes,
  // to `byte` and every other token to `other`.
  template <typename Byte, typename Other>
  void forEachByteOfGroup(std::size_t open, std::size_t close, Byte&& byte, Other&& other) const {
    for (std::size_t i = open + 1; i < close; ++i) {
      const RtfToken& token = tokens_[i];
      if (token.kind == TokenKind::text) {
        for (std::int64_t p = token.start; p < token.end; ++p) byte(byteAt(p));
      } else if (const auto hexed = token.kind == TokenKind::hex ? hexByte(token) : std::nullopt) {
        byte(*hexed);
      } else {
        other(token);
      }
    }
  }

  // ---- surrogates ----

  // A \u of a high surrogate pairs only with a \u of a low one right after
  // it, in the same paragraph; anything else between them leaves it lone,
  // and a lone half becomes U+FFFD, as all malformed text does.
  struct OpenSurrogate {
    FrameKind kind;
    std::size_t index;  // in the body's units or the field's result
  };

  std::optional<OpenSurrogate> openedSurrogateAt() const {
    const FrameKind kind = frames_.back().kind;
    if (kind == FrameKind::body && !body_.units.empty()) return OpenSurrogate{kind, body_.units.size() - 1};
    const std::u16string* text = collectedText(kind);
    if (text && !text->empty()) return OpenSurrogate{kind, text->size() - 1};
    return std::nullopt;
  }

  void openHighSurrogate() { openHigh_ = openedSurrogateAt(); }

  // Whether the open high surrogate is still the last unit where text now goes.
  bool highSurrogateLast() const {
    const auto last = openedSurrogateAt();
    return openHigh_ && last && last->kind == openHigh_->kind && last->index == openHigh_->index;
  }

  // Makes the open high surrogate U+FFFD, unless the unit after it paired it.
  void closeHighSurrogate(bool paired = false) {
    if (!openHigh_) return;
    if (!paired) {
      if (openHigh_->kind == FrameKind::body) {
        body_.units.replace(openHigh_->index, text::kReplacementCharacter);
      } else if (std::u16string* text = collectedText(openHigh_->kind)) {
        (*text)[openHigh_->index] = text::kReplacementCharacter;
      }
    }
    openHigh_.reset();
  }

  // The bytes after a \u that stand in for it; true when this one was.
  bool consumeFallback(std::int64_t end) {
    if (pendingSkip_ <= 0) return false;
    --pendingSkip_;
    if (skipUnit_) body_.units.extendLast(end);
    return true;
  }

  void clearSkip() {
    pendingSkip_ = 0;
    skipUnit_.reset();
  }

  // ---- styles ----

  void setCharacterProperty(Frame& frame, std::string_view key, std::string_view value) {
    if (!frame.ownsProperties) {
      frame.properties = std::make_shared<PropertyIds>(*frame.properties);
      frame.ownsProperties = true;
    }
    auto [it, added] = valueIds_.try_emplace(value, static_cast<std::int32_t>(valueTexts_.size()));
    if (added) valueTexts_.push_back(value);
    (*frame.properties)[key] = it->second;
    frame.style.reset();
  }

  std::int32_t styleOf(Frame& frame) {
    if (frame.style) return *frame.style;
    std::string key;
    for (const auto& [name, id] : *frame.properties) {
      key.append(name).append("=").append(std::to_string(id)).append(";");
    }
    auto [it, added] = styleIds_.try_emplace(std::move(key), static_cast<std::int32_t>(body_.styles.size()));
    if (added) {
      RtfPropertyMap properties;
      for (const auto& [name, id] : *frame.properties) properties.emplace(name, valueTexts_[id]);
      body_.charStyles.push_back(RtfCharStyle::fromProperties(properties));
      body_.styles.push_back(std::move(properties));
    }
    frame.style = it->second;
    return it->second;
  }

  // A backslash, the word and its parameter, without the space delimiter.
  std::string_view controlWordText(const RtfToken& token) const {
    return textOf(token.start, token.start + 1 + static_cast<std::int64_t>(token.body.size()));
  }

  // ---- groups ----

  // While the braces are matched, each open brace's slot holds the open
  // brace before it, so that the list of unmatched braces needs no room of
  // its own.
  void matchGroups() {
    partner_.assign(tokens_.size(), kNoPartner);
    std::uint32_t innermost = kNoPartner;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const auto index = static_cast<std::uint32_t>(i);
      if (tokens_.kindAt(i) == TokenKind::groupStart) {
        partner_[i] = innermost;
        innermost = index;
      } else if (tokens_.kindAt(i) == TokenKind::groupEnd && innermost != kNoPartner) {
        const std::uint32_t outer = partner_[innermost];
        partner_[innermost] = index;
        partner_[i] = innermost;
        innermost = outer;
      }
    }
    while (innermost != kNoPartner) {
      const std::uint32_t outer = partner_[innermost];
      partner_[innermost] = kNoPartner;
      innermost = outer;
    }
  }

  // The word a group opens with. Line breaks and blanks before it do not
  // count, and a "*" without its backslash, which one writer puts before its
  // own destinations, stars the group all the same when a word follows.
  GroupWord groupWordAt(std::size_t open) const {
    GroupWord group;
    std::size_t i = skipBlanks(open + 1);
    if (i < tokens_.size() && tokens_[i].kind == TokenKind::controlSymbol && tokens_[i].symbol == '*') {
      group.starred = true;
      i = skipBlanks(i + 1);
    } else if (i < tokens_.size() && isBareStar(tokens_[i])) {
      const std::size_t next = skipBlanks(i + 1);
      if (next < tokens_.size() && tokens_[next].kind == TokenKind::controlWord) {
        group.starred = true;
        i = next;
      }
    }
    if (i < tokens_.size() && tokens_[i].kind == TokenKind::controlWord) {
      group.word = tokens_[i].word();
    } else if (group.starred) {
      group.word = std::string_view();
    }
    return group;
  }

  std::size_t skipBlanks(std::size_t i) const {
    while (i < tokens_.size() && (tokens_[i].kind == TokenKind::newline || isBlankText(tokens_[i]))) ++i;
    return i;
  }

  bool isBlankText(const RtfToken& token) const {
    return token.kind == TokenKind::text && blanksFrom(token, token.start);
  }

  // Text that is a "*" and blanks.
  bool isBareStar(const RtfToken& token) const {
    return token.kind == TokenKind::text && byteAt(token.start) == '*' && blanksFrom(token, token.start + 1);
  }

  bool blanksFrom(const RtfToken& token, std::int64_t from) const {
    for (std::int64_t p = from; p < token.end; ++p) {
      if (byteAt(p) != ' ' && byteAt(p) != '\t') return false;
    }
    return true;
  }

  // ---- small helpers ----

  // The text that characters outside the body go to: a field's result or
  // a note's text; none for the frames whose characters are dropped.
  std::u16string* collectedText(FrameKind kind) {
    if (kind == FrameKind::fieldResult && field_) return &field_->result;
    if (kind == FrameKind::note && note_) return &note_->text;
    return nullptr;
  }
  const std::u16string* collectedText(FrameKind kind) const { return const_cast<Decoder*>(this)->collectedText(kind); }

  Frame& top() { return frames_.back(); }
  bool atDepthLimit() const { return frames_.size() >= kMaxGroupDepth; }

  void enterGroup(FrameKind kind) {
    if (atDepthLimit()) {
      ++sharedGroups_;
      return;
    }
    Frame copy = frames_.back();
    copy.kind = kind;
    copy.ownsProperties = false;
    frames_.push_back(std::move(copy));
    body_.mostGroupStates = std::max(body_.mostGroupStates, frames_.size());
  }
  std::int64_t unitCount() const { return static_cast<std::int64_t>(body_.units.size()); }
  std::uint8_t byteAt(std::int64_t p) const { return bytes_[static_cast<std::size_t>(p)]; }

  void refuse(RefusalCode code, std::string message) {
    if (!body_.refusal) body_.refusal = RtfRefusal{code, std::move(message)};
  }

  std::span<const std::uint8_t> bytes_;
  const RtfTokens& tokens_;
  std::int64_t size_;
  RtfReadLimits limits_;
  std::vector<std::uint32_t> partner_;  // each group brace's other brace
  DecodedBody body_;
  std::vector<Frame> frames_;
  std::size_t sharedGroups_ = 0;  // open groups past the depth limit, sharing the top frame
  bool bodyStarted_ = false;
  bool closed_ = false;
  bool walkEnded_ = false;
  bool tooManyParagraphs_ = false;
  bool paragraphTooLong_ = false;
  ParagraphRecord current_;
  std::int64_t pendingSkip_ = 0;
  std::optional<std::int64_t> skipUnit_;
  std::optional<Lead> lead_;
  std::optional<OpenSurrogate> openHigh_;
  // What the list marker being read has given so far.
  std::size_t markerLength_ = 0;
  bool markerEndsInSpace_ = false;
  // The paragraph's writer spelled its marker out.
  bool markerGiven_ = false;
  std::vector<OldNumbering> oldNumberings_;
  OldNumberingCounter oldCounter_;
  std::optional<ActiveField> field_;
  std::optional<ActiveNote> note_;
  NoteNumbers noteNumbers_;
  std::size_t at_ = 0;  // the token being walked
  std::unordered_map<std::string_view, std::int32_t> valueIds_;
  std::vector<std::string_view> valueTexts_;
  std::unordered_map<std::string, std::int32_t> styleIds_;
  std::unordered_map<std::int64_t, text::SymbolFont> symbolFonts_;
  // Every font the font tables define.
  std::unordered_set<std::int64_t> tableFonts_;
  ListFonts listFonts_;
  // The font that draws the symbol codes of the list item's marker being
  // read; none for the font each code's bullet is usually set in.
  std::optional<text::SymbolFont> markerFont_ = text::SymbolFont::symbol;
};

}  // namespace

DecodedBody unreadableBody(RefusalCode code, std::string message, std::int64_t size) {
  DecodedBody body;
  body.refusal = RtfRefusal{code, std::move(message)};
  ParagraphRecord only;
  only.endByte = size;
  body.records.push_back(only);
  return body;
}

DecodedBody decodeDocument(std::span<const std::uint8_t> bytes, const RtfReadLimits& limits) {
  if (bytes.size() > kMaxTokenizedBytes) {
    return unreadableBody(RefusalCode::tooLarge,
                          "The file is larger than " + std::to_string((kMaxTokenizedBytes + 1) >> 20) +
                              " MB, more than Tavro reads as RTF.",
                          static_cast<std::int64_t>(bytes.size()));
  }
  return decodeBody(bytes, tokenize(bytes), limits);
}

DecodedBody decodeBody(std::span<const std::uint8_t> bytes, const RtfTokens& tokens, const RtfReadLimits& limits) {
  return Decoder(bytes, tokens, limits).run();
}

}  // namespace tavro::rtf
