/*
 * Supplies the export tests with readable failure output and with small manuscripts to work on.
 * The PrintTo overloads stand in the namespace of the model's types because GoogleTest finds them
 * there by argument-dependent lookup. The builders are layered: runs make blocks, blocks make
 * documents, and novel and screenplay put them together through one function. Each call returns a
 * new manuscript, so a test may change its copy freely, but expected texts, word counts and page
 * counts elsewhere depend on the exact wording.
 */
#pragma once

#include <ostream>
#include <string>

#include "tavro_export/model.hpp"
#include "tavro_platform/text/utf16.hpp"

// Readable failure messages for the model.
namespace tavro::exporting {

// An italic run of "late" prints as i'late', and one in both styles starts with ib.
inline void PrintTo(const ExportRun& run, std::ostream* out) {
  *out << (run.italic ? "i" : "") << (run.bold ? "b" : "") << "'" << platform::toUtf8(run.text) << "'";
}

inline void PrintTo(const ParagraphBlock& p, std::ostream* out) {
  *out << "P[";
  for (const ExportRun& run : p.runs) {
    PrintTo(run, out);
    *out << " ";
  }
  *out << "]";
}
// T marks a heading that prints its document's title and H any other, so a first chapter's title
// reads T1'Chapter One'.
inline void PrintTo(const HeadingBlock& h, std::ostream* out) {
  *out << (h.titlesDocument ? "T" : "H") << h.level << "'" << platform::toUtf8(h.text) << "'";
}
inline void PrintTo(const ScriptBlock& s, std::ostream* out) {
  *out << "S" << static_cast<int>(s.kind) << "'" << platform::toUtf8(s.text) << "'";
  for (const ExportRun& run : s.runs) {
    *out << " ";
    PrintTo(run, out);
  }
}
inline void PrintTo(const SceneBreakBlock&, std::ostream* out) { *out << "BREAK"; }
// Each block type needs its own overload above. A type without one would convert back to
// ExportBlock and call this function again without end.
inline void PrintTo(const ExportBlock& block, std::ostream* out) {
  std::visit([out](const auto& b) { PrintTo(b, out); }, block);
}

inline void PrintTo(const ImportedDocument& document, std::ostream* out) {
  *out << "Doc'" << platform::toUtf8(document.title) << "'@" << document.level << "{";
  for (const ExportBlock& block : document.blocks) {
    PrintTo(block, out);
    *out << ", ";
  }
  *out << "}";
}

}  // namespace tavro::exporting

// Small manuscripts that several tests share.
namespace tavro::exporting::testing {

// Whether an exported text holds the piece.
inline bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// The two flags are italic and then bold.
inline ExportRun plain(std::u16string text) { return {std::move(text), false, false}; }
inline ExportRun italic(std::u16string text) { return {std::move(text), true, false}; }
inline ExportRun bold(std::u16string text) { return {std::move(text), false, true}; }
inline ParagraphBlock para(std::u16string text) { return ParagraphBlock{{plain(std::move(text))}}; }
inline ScriptBlock script(ScriptElementKind kind, std::u16string text) { return {kind, std::move(text)}; }
// The heading that prints a document's title, as compiling gives it.
inline HeadingBlock title(int level, std::u16string text) { return {level, std::move(text), {}, true}; }

// No author and an empty author are different values, and tests pass both; leaving the argument
// out gives Lee.
inline ExportManuscript manuscript(std::vector<ExportDocument> documents, std::u16string title = u"The Road",
                                   std::optional<std::u16string> author = u"Lee") {
  ExportManuscript m;
  m.title = std::move(title);
  m.author = std::move(author);
  m.documents = std::move(documents);
  return m;
}

// A short novel: two chapters with headings, emphasis and a scene break.
inline ExportManuscript novel() {
  // The runs split sentences in the middle, so an exporter that adds or loses a space between runs
  // changes "It was late."
  return manuscript({
      {u"One",
       true,
       0,
       {title(1, u"Chapter One"), ParagraphBlock{{plain(u"It was "), italic(u"late"), plain(u".")}}, kSceneBreak,
        ParagraphBlock{{bold(u"Morning"), plain(u" came.")}}}},
      {u"Two", true, 0, {title(1, u"Chapter Two"), para(u"The end.")}},
  });
}

// A short screenplay with every kind of element.
inline ExportManuscript screenplay() {
  using K = ScriptElementKind;
  // Some texts are in lower or mixed case, such as "int. kitchen - night" and "Anna", and
  // "quietly" has no brackets, so that tests can see the exporter add capitals and brackets
  // itself.
  ExportManuscript m = manuscript({
      {u"Act",
       false,
       0,
       {script(K::actHeading, u"Act One"), script(K::sceneHeading, u"int. kitchen - night"),
        script(K::action, u"Rain on the window."), script(K::character, u"Anna"), script(K::parenthetical, u"quietly"),
        script(K::dialogue, u"Is anyone there?"), script(K::transition, u"cut to:"),
        script(K::sceneHeading, u"EXT. YARD - DAY"), script(K::shot, u"CLOSE ON THE DOOR"),
        script(K::character, u"TOM"), script(K::dialogue, u"Only me.")}},
  });
  // Marks the manuscript as a script; novel leaves this field at its default.
  m.projectType = "screenplay";
  return m;
}

}  // namespace tavro::exporting::testing
