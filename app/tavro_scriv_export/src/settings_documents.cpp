/*
 * Builds two XML settings documents as strings: the style sheet and the stage play script format.
 * Each comes from a table whose rows are written out in order, with optional parts left out where
 * their string is empty. Table texts are written as they stand, without escaping. Each document is
 * built on its first request and then kept for later ones.
 */
#include "tavro_scriv_export/settings_documents.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace tavro::scriv_export {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Both ends count: from 560 to 6720 in steps of 560 gives twelve stops. The step must be positive
// for the loop to end.
std::string tabStops(int from, int to, int step) {
  std::string out;
  for (int at = from; at <= to; at += step) out += "\\tx" + std::to_string(at);
  return out;
}

// kTabsC is built from kTabsB, so it must stay below it. buildStyles reads all three, so the first
// request for the styles has to come after they are set, as it does for a call made while main
// runs.
const std::string kTabsA = tabStops(560, 6720, 560);
const std::string kTabsB = "\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2880\\tx3600\\tx4320";
// The same stops that the RTF writer puts on body paragraphs.
const std::string kTabsC = "\\tx0" + kTabsB;

// One style of the sheet. Its strings must not be null, because the optional ones are tested by
// their first character. The size is in half-points, so 56 is 28 points.
struct Style {
  const char* name;
  const char* id;
  const char* shortcut;  // empty: none
  bool nextIsItself;
  const char* type;
  const char* fontChange;  // empty: none
  const char* font;
  int size;
  std::string controls;
  bool bold;
  bool italic;
  const char* sample;
};

// A complete one-paragraph RTF document that shows the style on its sample. The size is written
// twice, as the document's default and in the sample's group. The sample goes in unescaped, so a
// brace or backslash in it would be read as RTF.
std::string styleRtf(const Style& style) {
  std::string size = std::to_string(style.size);
  return std::string("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl{\\f0\\fnil\\fcharset0\\fprq2 ") + style.font +
         ";}}\n{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red128\\green128\\blue128;}\n"
         "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440\\deftab1200\\f0\\fs" +
         size + "\\cf0\n\\pard\\plain " + style.controls + "\\ltrch\\loch {\\f0\\fs" + size + "\\b" +
         (style.bold ? "1" : "0") + "\\i" + (style.italic ? "1" : "0") + " " + style.sample + "}}";
}

std::string buildStyles() {
  const std::string headingControls = kTabsA + "\\sb260\\sl262\\slmult1";
  // The IDs are constants and so the same in every export. The two headings must match what the
  // RTF writer gives a heading: bold, 36 and 26 half-points, the same spacing controls and the
  // same Scr_H tags.
  const std::vector<Style> styles = {
      {"Title", "7CCDB9B3-A2B4-4741-915B-992D55BF8F4B", "", false, "Para+Char", "Size", "Calibri", 56, headingControls,
       false, false, "Attributes"},
      {"Heading 1", "D2B32704-DF57-4FB2-BD2B-F034F91EC1ED", "4", false, "Para+Char", "Size", "Calibri-Bold", 36,
       headingControls, true, false, "<$Scr_H::1>Attributes<!$Scr_H::1>"},
      {"Heading 2", "1AEAFD5B-6864-48EC-8156-3EF10FE38374", "5", false, "Para+Char", "Size", "Calibri-Bold", 26,
       headingControls, true, false, "<$Scr_H::2>Attributes<!$Scr_H::2>"},
      {"Centered Text", "9E71E3C3-98B6-4B56-93C9-E2734A2FDC01", "1", false, "Para", "", "Calibri", 26,
       kTabsB + "\\sl262\\slmult1\\qc", false, false, "Attributes"},
      {"Block Quote", "A7F2698B-4E8B-4B97-9A0B-2844D46C5E31", "2", false, "Para", "Size", "ArialMT", 24,
       "\\tx720\\tx1080\\tx1440\\li720\\sa240\\sb240\\sl262\\slmult1", false, false, "Attributes"},
      {"Attribution", "3526196F-F674-4240-8EBA-90BBD72A18B1", "", false, "Para", "Size", "ArialMT", 24,
       "\\tx720\\tx1080\\tx1440\\li720\\sa240\\sl264\\slmult1\\qr", false, false, "Attributes"},
      {"Code Block", "2F3B9A69-C81B-45EF-BAD9-DD64E36C9A43", "", true, "Para+Char", "Face+Size", "Consolas", 22,
       "\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\li720", false, false, "Attributes"},
      {"Verse", "5A3539B9-20A0-46A1-903E-EB0F5BEE710D", "", true, "Para", "Size", "Calibri", 24, "\\sl264\\slmult1\\qc",
       false, false, "Attributes"},
      {"Code Span", "66FCD4DA-96D0-4DD5-86B0-E99B2F6D2A2E", "", false, "Char", "Face+Size", "Consolas", 22,
       kTabsC + "\\fi720", false, false, "Attributes"},
      {"Caption", "724197D6-D060-41FC-BA01-A3058F722698", "3", false, "Para", "Size", "ArialMT", 26,
       kTabsA + "\\sa160\\sl262\\slmult1\\qc", false, false, "Attributes"},
      {"Emphasis", "E81A0A0B-2DB8-4184-8343-F80204E57380", "", false, "Char", "", "Calibri-Italic", 24,
       kTabsC + "\\fi720", false, true, "Attributes"},
  };
  std::string xml(kDeclaration);
  xml += "<Styles>\n";
  for (const auto& style : styles) {
    xml += std::string("    <Style ID=\"") + style.id + "\" Name=\"" + style.name + "\"";
    // Verse, for example, gets Next, Type and FontChange but no Shortcut; Centered Text has a
    // Shortcut and neither Next nor FontChange.
    if (*style.shortcut) xml += std::string(" Shortcut=\"") + style.shortcut + "\"";
    if (style.nextIsItself) xml += std::string(" Next=\"") + style.id + "\"";
    xml += std::string(" Type=\"") + style.type + "\"";
    if (*style.fontChange) xml += std::string(" FontChange=\"") + style.fontChange + "\"";
    // CDATA lets the heading tags keep their angle brackets. The RTF must not contain the sequence
    // that ends it, two closing square brackets and a greater-than sign.
    xml += ">\n        <Format><![CDATA[" + styleRtf(style) + "]]></Format>\n    </Style>\n";
  }
  return xml + "</Styles>\n";
}

struct Completion {
  const char* text;
  bool newLineAfter;
};

// One script element. Rows are filled by position, so a new field in the middle shifts the later
// values of each row. Indents and the first tab are decimal inches held as text, since they are
// copied straight into the XML.
struct Element {
  const char* title;
  const char* key;
  bool allCaps;
  const char* styleDelimiter;  // empty: none
  // Holds the name of the tag to write, so an element can have one of the two flags but not both.
  const char* paragraphFlag;   // "Parenthetical", "KeepWithNext" or empty
  const char* alignment;
  const char* spaceBefore;  // empty: none
  const char* firstLineIndent;
  const char* indent;
  const char* tailIndent;
  const char* firstTab;
  const char* nextElement;
  bool allowTabs;
  // This field, nextElement and the one below refer to rows by title, so renaming a row means
  // changing them as well.
  const char* onEmptyLineTab;
  const char* onTabAfterTyping;
  const char* textOnTab;  // empty: none
  std::vector<Completion> completions;
  const char* listBehaviour;       // empty: none
  const char* phraseEndDelimiter;  // empty: no phrases added to the project list
};

std::string line(int depth, const std::string& text) { return std::string(depth * 4, ' ') + text + "\n"; }

std::string textElement(int depth, const std::string& name, const std::string& text) {
  return line(depth, "<" + name + ">" + text + "</" + name + ">");
}

std::string buildScriptFormat() {
  // The six elements shared with stagePlayUsFormat describe the same page in other units, so
  // change them together. Character has an indent of 3 inches here and 4320 twips there; on a text
  // width of 6 inches, a tail of 6.5 is a right indent of -720. Set Description and Character List
  // are listed here alone: elementFor returns neither.
  const std::vector<Element> elements = {
      {"Scene Heading",
       "s",
       true,
       "",
       "",
       "Left",
       "1",
       "3",
       "3",
       "6.5",
       "0",
       "Set Description",
       false,
       "Set Description",
       "Set Description",
       "( - )",
       {{"ACT [N]", true}, {"SCENE [N]", true}},
       "",
       ""},
      {"Set Description",
       "e",
       false,
       "",
       "Parenthetical",
       "Left",
       "1",
       "3",
       "3",
       "6.5",
       "0",
       "Character",
       false,
       "Character",
       "Character",
       "",
       {},
       "",
       ""},
      {"Scene Action",
       "a",
       false,
       "",
       "Parenthetical",
       "Left",
       "1",
       "2",
       "2",
       "6",
       "0",
       "Character",
       false,
       "Scene Heading",
       "Scene Heading",
       "",
       {{"(Blackout.)", false}},
       "",
       ""},
      {"Character",
       "c",
       true,
       "(()",
       "KeepWithNext",
       "Left",
       "1",
       "3",
       "3",
       "6",
       "0",
       "Dialogue",
       false,
       "Scene Action",
       "Stage Direction",
       "",
       {{"(Continued)", true}},
       "GoToNextLine",
       "(()"},
      {"Stage Direction",
       "g",
       false,
       "",
       "Parenthetical",
       "Left",
       "",
       "2",
       "2",
       "6",
       "0",
       "Dialogue",
       false,
       "Character",
       "Dialogue",
       "",
       {{"(Beat)", true}, {"(Pause)", true}},
       "",
       ""},
      {"Dialogue",
       "d",
       false,
       "",
       "",
       "Left",
       "",
       "0.5",
       "0.5",
       "6",
       "0",
       "Character",
       false,
       "Stage Direction",
       "Stage Direction",
       "",
       {},
       "",
       ""},
      {"Transition",
       "t",
       true,
       "",
       "",
       "Right",
       "1",
       "3.5",
       "3.5",
       "0",
       "0",
       "Scene Heading",
       false,
       "Scene Heading",
       "Scene Heading",
       "",
       {},
       "",
       ""},
      {"Character List",
       "l",
       true,
       "(\t)",
       "",
       "Left",
       "1",
       "0",
       "2.35972",
       "6.5",
       "2.35972",
       "Character List",
       true,
       "Scene Heading",
       "Scene Heading",
       "",
       {},
       "",
       "(\t)"},
  };
  std::string xml(kDeclaration);
  xml += "<ScrivenerScriptFormat Version=\"1.0\">\n";
  // The same name that stagePlayUsFormat carries; the exporter adds this document when the
  // project's format has that name.
  xml += textElement(1, "Name", "Stage Play (US)");
  xml += textElement(1, "Units", "Inches");
  xml += line(1, "<ScriptElements>");
  for (const auto& e : elements) {
    xml += line(2, "<Element>");
    xml += textElement(3, "Title", e.title);
    xml += textElement(3, "KeyEquivalent", e.key);
    xml += line(3, "<CharacterFormat>");
    xml += line(4, "<Font Name=\"CourierPrime\" Size=\"12\"/>");
    xml += textElement(4, "UnderlineStyle", "None");
    if (e.allCaps) xml += textElement(4, "AllCaps", "Yes");
    if (*e.styleDelimiter) xml += textElement(4, "StyleDelimiter", e.styleDelimiter);
    xml += line(3, "</CharacterFormat>");
    xml += line(3, "<ParagraphFormat>");
    if (*e.paragraphFlag) xml += textElement(4, e.paragraphFlag, "Yes");
    xml += textElement(4, "Alignment", e.alignment);
    if (*e.spaceBefore) xml += textElement(4, "SpaceBefore", e.spaceBefore);
    xml += textElement(4, "FirstLineIndent", e.firstLineIndent);
    xml += textElement(4, "Indent", e.indent);
    xml += textElement(4, "TailIndent", e.tailIndent);
    xml += textElement(4, "FirstTab", e.firstTab);
    // These three are the same for every element, so they have no field in the table.
    xml += textElement(4, "DefaultTabInterval", "0");
    xml += textElement(4, "MinTabs", "0");
    xml += textElement(4, "FixedLineHeight", "0");
    xml += line(3, "</ParagraphFormat>");
    xml += textElement(3, "NextElement", e.nextElement);
    if (e.allowTabs) xml += textElement(3, "AllowTabs", "Yes");
    xml += textElement(3, "NextElementOnEmptyLineTab", e.onEmptyLineTab);
    xml += textElement(3, "NextElementOnTabAfterTyping", e.onTabAfterTyping);
    if (*e.textOnTab) xml += textElement(3, "TextToInsertOnTab", e.textOnTab);
    // Written even for an element without completions, since the project-list setting inside it is
    // common to all.
    xml += line(3, "<AutoCompleteList>");
    if (!e.completions.empty()) {
      xml += line(4, "<Completions>");
      for (const auto& completion : e.completions) {
        xml += line(5, std::string("<Completion NewLineAfter=\"") + (completion.newLineAfter ? "Yes" : "No") + "\">" +
                           completion.text + "</Completion>");
      }
      xml += line(4, "</Completions>");
    }
    xml += textElement(4, "AppendProjectAutoCompleteList", "Yes");
    if (*e.listBehaviour) xml += textElement(4, "ProjectListAutoCompleteBehavior", e.listBehaviour);
    // Both tags hang on one field, so phrases are not collected without a delimiter to end them.
    // Of the rows above, Character and Character List have one.
    if (*e.phraseEndDelimiter) {
      xml += textElement(4, "AutomaticallyAddPhrasesToProjectList", "Yes");
      xml += textElement(4, "PhraseEndDelimiter", e.phraseEndDelimiter);
    }
    xml += line(3, "</AutoCompleteList>");
    xml += line(2, "</Element>");
  }
  xml += line(1, "</ScriptElements>");
  return xml + "</ScrivenerScriptFormat>\n";
}

}  // namespace

const std::string& stylesDocument() {
  // A local static: built by the first call, once even if several threads arrive together, and the
  // reference stays good until the program's statics are destroyed.
  static const std::string document = buildStyles();
  return document;
}

const std::string& stagePlayScriptFormatDocument() {
  // Kept in the same way, so callers share one constant string and must copy it to change it.
  static const std::string document = buildScriptFormat();
  return document;
}

}  // namespace tavro::scriv_export
