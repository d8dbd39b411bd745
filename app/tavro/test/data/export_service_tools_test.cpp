// Every format the export service offers, written from a project on disk
// and opened by the programs the formats are meant for.
#include "tavro/data/export_service.hpp"
#include "tavro/services/pdf_fonts.hpp"

#include "../generated_project.hpp"
#include "tool_support.hpp"

#include <tavro_testing/epubcheck.hpp>
#include <tavro_testing/required_tool.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tavro::data {
namespace {

using exporting::testing::run;
using exporting::testing::writeFile;
using format::BinderNode;
using format::NodeKind;
using format::Paragraph;
using format::ParagraphKind;
using testing::awaitTask;
namespace fs = std::filesystem;

// The shell's own command -v exits with zero only when it finds the program. The name goes into
// the command unquoted, so it must be a plain word.
bool onPath(const std::string& program) { return std::system(("command -v " + program + " >/dev/null").c_str()) == 0; }

std::string fountainJs() { return std::string(TAVRO_DEPS_DIR) + "/fountain-js/node_modules/fountain-js"; }

Paragraph line(std::vector<format::Run> runs, ParagraphKind kind = ParagraphKind::body) {
  return Paragraph(format::newParagraphId(), std::move(runs), kind);
}

// What one program makes of one exported file: the command (the file's path
// stands for "{}"), and texts its output must hold.
struct Reading {
  // The name looked up on the path before the command runs. The command may need more than this:
  // the xmllint readings also start unzip.
  std::string program;
  // Must hold {}: checkEvery replaces the first one, and without it std::string::replace throws
  // std::out_of_range.
  std::string command;
  std::vector<std::string> holds;
};

class ExportServiceTools : public ::testing::Test {
 protected:
  // A chapter of two scenes, with bold and italic; or a screenplay scene.
  void make(format::ProjectType type) {
    library.create("The Road", type);
    const bool script = type == format::ProjectType::screenplay;
    std::vector<BinderNode> scenes;
    // Writes the scene's text first and then keeps its node; the binder that names the file is
    // written last, once the texts are there.
    auto scene = [&](const std::string& title, std::vector<Paragraph> paragraphs) {
      BinderNode node = BinderNode::make(format::newId(8), NodeKind::text, title);
      node.file = "text/" + node.id + (script ? ".fountain" : ".md");
      awaitTask(library.folder().writeText(*node.file, format::DocumentText(std::move(paragraphs))));
      scenes.push_back(std::move(node));
    };
    if (script) {
      scene("Harbour",
            {line({{u"EXT. HARBOUR - NIGHT"}}, ParagraphKind::sceneHeading),
             line({{u"Rain on the water."}}, ParagraphKind::action), line({{u"MARA"}}, ParagraphKind::character),
             line({{u"The sea was loud."}}, ParagraphKind::dialogue)});
    } else {
      scene("Arrival",
            {line({{u"The "}, {u"sea", false, true}, {u" was "}, {u"loud", true}, {u"."}})});  // bold, italic
      scene("Morning", {line({{u"Morning came."}})});
    }
    BinderNode chapter = BinderNode::make(format::newId(8), NodeKind::folder, "Harbour Nights");
    chapter.children = std::move(scenes);
    format::Structure structure = awaitTask(library.folder().readStructure());
    // updateNode hands back a changed structure, hence the assignment. The draft's children are
    // replaced, not added to, so the draft holds this one chapter whatever create put there.
    structure = structure.updateNode(structure.draft().id, [&](const BinderNode& draft) {
      BinderNode filled = draft;
      filled.children = {chapter};
      return filled;
    });
    awaitTask(library.folder().writeStructure(structure));
    // The texts and the binder were written straight to the folder, past the session. The reload
    // makes the session read them, which checkEvery needs when it takes the draft's id and exports
    // from that session.
    awaitTask(library.session->reload());
  }

  // Exports the draft in each of the type's formats and lets each program
  // read its file.
  void checkEvery(format::ProjectType type, const std::map<ExportFormat, std::vector<Reading>>& readings) {
    make(type);
    ExportService service(*library.session, services::programPdfFonts(TAVRO_TEST_DATA_DIR));
    // The type's own list drives the loop, not the readings, so a newly offered format without a
    // reading fails below. That assertion is fatal and returns from here, so the formats after it
    // go unread.
    for (const ExportFormat format : exportFormatsFor(type)) {
      SCOPED_TRACE(std::string(exportFormatLabel(format)));
      const auto found = readings.find(format);
      ASSERT_NE(found, readings.end()) << "no reader for this format";
      const std::string bytes = awaitTask(service.exportFile(format, false, {library.structure().draft().id}));
      const fs::path file = library.root / service.fileName(format);
      writeFile(file.string(), bytes);
      for (const Reading& reading : found->second) {
        TAVRO_REQUIRE_TOOL(onPath(reading.program), reading.program + " reads the exported files");
        std::string command = reading.command;
        // The quotes keep a path with spaces one argument; a single quote within the path would
        // end it early. The text after {} stays, so pdftotext still gets its closing dash.
        command.replace(command.find("{}"), 2, "'" + file.string() + "'");
        // Starts as a failure, so a run that sets no status does not pass.
        int status = -1;
        const std::string output = run(command, &status);
        EXPECT_EQ(status, 0) << command << "\n" << output;
        for (const std::string& text : reading.holds) {
          EXPECT_NE(output.find(text), std::string::npos) << command << " gave no “" << text << "”:\n" << output;
        }
      }
    }
  }

  testing::GeneratedLibrary library;
};

TEST_F(ExportServiceTools, EveryNovelFormatOpensInItsReaders) {
  // A whole plain sentence and one word from the italic run, for readers that give text without
  // markup.
  const std::vector<std::string> words{"Morning came.", "loud"};
  // In make() a run's second field is italic and its third bold, so sea must come out as strong
  // and loud as em. iconv from UTF-8 to UTF-8 fails on a malformed byte, so a zero status vouches
  // for the encoding. xmllint --noout prints nothing when the XML is well-formed, so the echo
  // after it supplies the text to look for. The office gets a profile of its own in the library's
  // folder, apart from the user's.
  checkEvery(
      format::ProjectType::novel,
      {
          {ExportFormat::docx,
           {{"pandoc", "pandoc -f docx -t html {}", {"<strong>sea</strong>", "<em>loud</em>", "Morning came."}},
            {"soffice",
             "soffice -env:UserInstallation=file://" + (library.root / "office").string() + " --headless --cat {}",
             words}}},
          {ExportFormat::epub,
           {{"java", std::string(test_rules::kEpubcheckCommand) + " {}", {"No errors or warnings detected"}},
            {"pandoc", "pandoc -f epub -t html {}", {"<strong>sea</strong>", "<em>loud</em>"}}}},
          {ExportFormat::pdf, {{"pdfinfo", "pdfinfo {}", {"Pages:"}}, {"pdftotext", "pdftotext {} -", words}}},
          {ExportFormat::markdown,
           {{"pandoc", "pandoc -f markdown -t html {}", {"<strong>sea</strong>", "<em>loud</em>", "Morning came."}}}},
          {ExportFormat::text, {{"iconv", "iconv -f UTF-8 -t UTF-8 {}", words}}},
          {ExportFormat::scrivener,
           {{"unzip", "unzip -t {}", {"No errors detected"}},
            {"xmllint",
             "unzip -p {} 'The Road.scriv/The Road.scrivx' | xmllint --noout - && echo well-formed",
             {"well-formed"}}}},
      });
}

TEST_F(ExportServiceTools, EveryScreenplayFormatOpensInItsReaders) {
  // Checked here because checkEvery looks only for node, not for the package that the script
  // loads.
  ASSERT_TRUE(fs::exists(fountainJs())) << "fountain-js is missing: run scripts/setup-deps";
  const fs::path reader = library.root / "read.js";
  // node puts its own path and the script's first in argv, so the package folder is argv[2] and
  // the exported file argv[3]. Each token prints as its type and text, which lets the test check
  // how an element was understood: MARA must come out as character: MARA.
  writeFile(reader.string(),
            "const { Fountain } = require(process.argv[2]);\n"
            "const text = require('fs').readFileSync(process.argv[3], 'utf8');\n"
            "for (const t of new Fountain().parse(text, true).tokens) console.log(t.type + ': ' + t.text);\n");
  checkEvery(format::ProjectType::screenplay,
             {
                 {ExportFormat::fountain,
                  {{"node",
                    "node '" + reader.string() + "' '" + fountainJs() + "' {}",
                    {"scene_heading: EXT. HARBOUR - NIGHT", "character: MARA", "dialogue: The sea was loud."}}}},
                 {ExportFormat::pdf,
                  {{"pdfinfo", "pdfinfo {}", {"Pages:"}},
                   {"pdftotext", "pdftotext {} -", {"EXT. HARBOUR - NIGHT", "MARA", "The sea was loud."}}}},
                 {ExportFormat::text, {{"iconv", "iconv -f UTF-8 -t UTF-8 {}", {"MARA", "The sea was loud."}}}},
                 {ExportFormat::scrivener,
                  {{"unzip", "unzip -t {}", {"No errors detected"}},
                   {"xmllint",
                    "unzip -p {} 'The Road.scriv/The Road.scrivx' | xmllint --noout - && echo well-formed",
                    {"well-formed"}}}},
             });
}

}  // namespace
}  // namespace tavro::data
