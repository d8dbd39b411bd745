#include "tavro_format/block_encoder.hpp"
#include "tavro_format/fountain_codec.hpp"
#include "tavro_format/project_folder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavro::format {
namespace {

using K = ParagraphKind;
using Text = SharedParagraphs;

std::shared_ptr<const Paragraph> paragraph(const std::string& id, std::vector<Run> runs, K kind = K::body) {
  return std::make_shared<const Paragraph>(id, std::move(runs), kind);
}

std::shared_ptr<const Paragraph> withText(const Paragraph& p, const std::u16string& text) {
  return paragraph(p.id(), {Run{text}}, p.kind());
}

std::shared_ptr<const Paragraph> withKind(const Paragraph& p, K kind) { return paragraph(p.id(), p.runs(), kind); }

// What a whole-document encoding gives for the text.
std::string whole(const std::string& path, const Text& text) {
  std::vector<Paragraph> copies;
  for (const auto& p : text) copies.push_back(*p);
  return ProjectFolder::encodeText(path, DocumentText(std::move(copies)));
}

// Eighty paragraphs of prose and script: headings, scene breaks, cues with
// their dialogue and parentheticals, action, and text that needs escaping.
Text base() {
  static const K kinds[] = {K::heading1, K::body,   K::character,  K::dialogue,     K::parenthetical,
                            K::dialogue, K::action, K::sceneBreak, K::sceneHeading, K::body};
  Text text;
  for (int i = 0; i < 80; ++i) {
    const std::string id = "q" + std::to_string(1000 + i);
    const std::u16string words = u"Line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" *of* #" +
                                 (i % 3 == 0 ? u"CUT TO:" : u"the river") + u" 1. ";
    text.push_back(paragraph(id, {Run{words}, Run{u"bold", false, i % 4 == 0}}, kinds[i % 10]));
  }
  return text;
}

// Each edit makes new paragraph objects for what it changes and keeps the
// objects of the others, as the editor's tracker does.
struct Edit {
  const char* name;
  std::function<Text(Text)> apply;
};

const std::vector<Edit>& edits() {
  static const std::vector<Edit> all = {
      {"typing into a paragraph",
       [](Text t) {
         t[5] = withText(*t[5], t[5]->plainText() + u"x");
         return t;
       }},
      {"deleting across a paragraph boundary",
       [](Text t) {
         t[12] = withText(*t[12], t[12]->plainText().substr(0, 4) + t[13]->plainText().substr(6));
         t.erase(t.begin() + 13);
         return t;
       }},
      {"making a stretch bold",
       [](Text t) {
         const std::u16string text = t[21]->plainText();
         t[21] = paragraph(t[21]->id(), {Run{text.substr(0, 5)}, Run{text.substr(5), false, true}}, t[21]->kind());
         return t;
       }},
      {"splitting a paragraph",
       [](Text t) {
         const std::u16string text = t[30]->plainText();
         t.insert(t.begin() + 31, paragraph("split1", {Run{text.substr(7)}}, K::body));
         t[30] = withText(*t[30], text.substr(0, 7));
         return t;
       }},
      {"joining two paragraphs",
       [](Text t) {
         t[40] = withText(*t[40], t[40]->plainText() + t[41]->plainText());
         t.erase(t.begin() + 41);
         return t;
       }},
      {"a cue becoming action, its dialogue left alone",
       [](Text t) {
         t[52] = withKind(*t[52], K::action);
         return t;
       }},
      {"action becoming a cue, the next paragraph dialogue",
       [](Text t) {
         t[56] = withKind(*t[56], K::character);
         t[57] = withKind(*t[57], K::dialogue);
         return t;
       }},
      {"action after dialogue becoming dialogue, its cue left alone",
       [](Text t) {
         t[66] = withKind(*t[66], K::dialogue);
         return t;
       }},
      {"deleting a long stretch",
       [](Text t) {
         t.erase(t.begin() + 10, t.begin() + 45);
         return t;
       }},
      {"pasting many paragraphs",
       [](Text t) {
         Text pasted;
         for (int i = 0; i < 40; ++i) pasted.push_back(paragraph("paste" + std::to_string(10 + i), {Run{u"Pasted"}}));
         t.insert(t.begin() + 20, pasted.begin(), pasted.end());
         return t;
       }},
      {"moving a paragraph to the end",
       [](Text t) {
         const auto moved = t[3];
         t.erase(t.begin() + 3);
         t.push_back(moved);
         return t;
       }},
      {"one paragraph object twice",
       [](Text t) {
         t.insert(t.begin() + 60, t[8]);
         return t;
       }},
      {"deleting everything", [](Text) { return Text(); }},
  };
  return all;
}

const char* const paths[] = {"text/n0000001.md", "text/n0000001.fountain"};

void expectEncodedWhole(BlockEncoder& encoder, const std::string& path, const Text& text, const std::string& what) {
  EXPECT_EQ(encoder.encode(path, text), whole(path, text)) << path << ": " << what;
}

// Each edit on its own after the base text was encoded, then undone: the
// base's paragraph objects come back.
TEST(BlockEncoder, EachEditAndItsUndoEncodeAsTheWholeDocument) {
  for (const std::string path : paths) {
    for (const Edit& edit : edits()) {
      BlockEncoder encoder;
      const Text before = base();
      expectEncodedWhole(encoder, path, before, "the text before");
      expectEncodedWhole(encoder, path, edit.apply(before), edit.name);
      expectEncodedWhole(encoder, path, before, std::string(edit.name) + ", undone");
    }
  }
}

// The edits one after the other with one encoder, then undone one by one.
TEST(BlockEncoder, ASeriesOfEditsAndUndoesEncodesAsTheWholeDocumentAtEachStep) {
  for (const std::string path : paths) {
    BlockEncoder encoder;
    std::vector<Text> history{base()};
    expectEncodedWhole(encoder, path, history.back(), "the text before");
    for (const Edit& edit : edits()) {
      history.push_back(edit.apply(history.back()));
      expectEncodedWhole(encoder, path, history.back(), edit.name);
    }
    for (std::size_t step = history.size() - 1; step-- > 0;) {
      expectEncodedWhole(encoder, path, history[step], "undone to step " + std::to_string(step));
    }
  }
}

// The same paragraphs are written otherwise in a script: the bytes kept for
// one codec are never taken for the other.
TEST(BlockEncoder, AnotherCodecEncodesTheSameParagraphsAfresh) {
  BlockEncoder encoder;
  const Text text = base();
  for (const std::string path : {paths[0], paths[1], paths[0]}) expectEncodedWhole(encoder, path, text, "the base");
}

// A document made a paragraph at a time, as an import writes a long file,
// has the whole document's bytes, and the text that the check after writing
// expects of them.
TEST(TextEncoder, GivesTheWholeDocumentsBytesAndReadBackText) {
  for (const std::string path : paths) {
    for (const Edit& edit : edits()) {
      const Text text = edit.apply(base());
      std::vector<Paragraph> copies;
      TextEncoder encoder(path);
      for (const auto& p : text) {
        copies.push_back(*p);
        encoder.add(*p);
      }
      const EncodedText encoded = std::move(encoder).finish();
      EXPECT_EQ(encoded.bytes, whole(path, text)) << path << ": " << edit.name;
      const DocumentText document(std::move(copies));
      const std::u16string readBack =
          ProjectFolder::isFountain(path) ? fountain::readBackText(document) : document.plainText();
      EXPECT_TRUE(encoded.readBack == readBack) << path << ": " << edit.name;
    }
  }
}

}  // namespace
}  // namespace tavro::format
