// Files that cost more than their size or lock the author out, met as an
// author meets them: a project folder holding files whose names are not
// UTF-8 opens, takes its snapshots and says which files it leaves out, a
// Word file of a few kilobytes that refers to one long footnote thousands of
// times imports as a document no larger than the file holds, and one whose
// relationships name its megabyte of notes thousands of times imports at
// once; a codex with one damaged entry shows the others and names the one
// it leaves out; a document of more paragraphs than a document opened may
// have, with a paragraph longer than one laid out or with a character of
// more marks than one laid out in time, is named in its
// place, and the project's other documents open; a library database cut
// short, overwritten, emptied, holding tables of another making or marked
// with a version below the first sets aside what it cannot read, a folder or a device in its place is left
// there with the library kept beside it, and either way the project
// folders are listed again, none of them as backed up, and the start says
// so; a title of a million characters written by hand opens bounded and
// readable; a text size past the slider loads as its largest, at which
// the longest paragraph wraps; a scene written outside as one paragraph past the bound while the
// author types is kept beside it and the typing saved; a backup whose
// record a full disk refuses leaves no archive and says
// the disk is full, and one that cannot replace the earlier archive leaves
// the project not backed up; saves the full library cannot record are told
// saved, and closing asks nothing; preferences linked in are read through them, and what is no file in
// their place is set aside and said; a text size edited by hand past what
// can be drawn starts with text in sight.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "import_steps.hpp"
#include "saved_scene.hpp"
#include "screen_steps.hpp"
#include "small_disk.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;
namespace fs = std::filesystem;

// A Word file of 2,000 paragraphs, each referring to one footnote of 30,000
// characters, packed by zip.
std::string writeFootnoteFile(const std::string& folder) {
  const std::string parts = folder + "/notes-parts";
  fs::create_directories(parts + "/word/_rels");
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  std::string note;
  while (note.size() < 30'000) note += "word ";
  std::string body;
  for (int i = 0; i < 2000; ++i) body += "<w:p><w:r><w:t>Text</w:t><w:footnoteReference w:id=\"1\"/></w:r></w:p>";
  std::ofstream(parts + "/word/document.xml") << "<w:document " << w << "><w:body>" << body << "</w:body></w:document>";
  std::ofstream(parts + "/word/_rels/document.xml.rels")
      << "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes\" "
         "Target=\"footnotes.xml\"/></Relationships>";
  std::ofstream(parts + "/word/footnotes.xml") << "<w:footnotes " << w << "><w:footnote w:id=\"1\"><w:p><w:r><w:t>"
                                               << note << "</w:t></w:r></w:p></w:footnote></w:footnotes>";
  const std::string file = folder + "/Notes.docx";
  const std::string command = "cd '" + parts + "' && zip -q -X -r '" + file + "' word";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return file;
}

// A Word file whose relationships name its one notes part, a megabyte of
// 20,000 footnotes, 6,000 times, packed by zip. It once took 80 s to read,
// the part read once for each time it was named.
std::string writeNamedNotesFile(const std::string& folder) {
  const std::string parts = folder + "/named-parts";
  fs::create_directories(parts + "/word/_rels");
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  std::ofstream(parts + "/word/document.xml")
      << "<w:document " << w << "><w:body><w:p><w:r><w:t>Named</w:t><w:footnoteReference w:id=\"7\"/></w:r></w:p>"
      << "</w:body></w:document>";
  std::ofstream rels(parts + "/word/_rels/document.xml.rels");
  rels << "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (int i = 0; i < 6000; ++i) {
    rels << "<Relationship Id=\"rId" << i
         << "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes\" "
            "Target=\"footnotes.xml\"/>";
  }
  rels << "</Relationships>";
  rels.close();
  std::ofstream notes(parts + "/word/footnotes.xml");
  notes << "<w:footnotes " << w << ">";
  for (int id = 1; id <= 20'000; ++id) {
    notes << "<w:footnote w:id=\"" << id << "\"><w:p><w:r><w:t>Note " << id << "</w:t></w:r></w:p></w:footnote>";
  }
  notes << "</w:footnotes>";
  notes.close();
  const std::string file = folder + "/Named.docx";
  const std::string command = "cd '" + parts + "' && zip -q -X -r '" + file + "' word";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return file;
}

// The largest file under the folder's text/.
std::uintmax_t largestText(const std::string& project) {
  std::uintmax_t largest = 0;
  for (const auto& entry : fs::directory_iterator(project + "/text")) largest = std::max(largest, entry.file_size());
  return largest;
}

TEST(HostileFilesJourney, ANonUtf8NameIsLeftOutAndNamedAndARepeatedFootnoteImportsSmall) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Bad Names");
  std::ofstream(library.projectFolder + "/text/bad\xff\xfe.md") << "Copied from an old archive.\n";
  std::ofstream(library.projectFolder + "/plan/x\xe9.md") << "An old note.\n";
  // A change made outside: opening takes a snapshot of it.
  for (const auto& entry : fs::directory_iterator(library.projectFolder + "/text")) {
    if (entry.path().extension() == ".md" && !entry.path().filename().string().starts_with("bad")) {
      std::ofstream(entry.path(), std::ios::app) << "\nWritten elsewhere.\n";
    }
  }
  const std::string notes = writeFootnoteFile(home.path());
  ASSERT_LT(fs::file_size(notes), 8000u);

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "plan/x\\xE9.md, text/bad\\xFF\\xFE.md are left out of snapshots, as their names are not UTF-8. "
               "Rename them so that snapshots keep them.";
      },
      "the notice naming the files left out");
  // A manifest is renamed into place whole; its staged copy is no snapshot yet.
  const std::string snapshots = library.projectFolder + "/.tavro/snapshots";
  const auto manifests = [&] {
    std::vector<std::string> found;
    if (!fs::exists(snapshots)) return found;
    for (const auto& entry : fs::directory_iterator(snapshots)) {
      if (entry.path().extension() == ".json") found.push_back(entry.path().string());
    }
    return found;
  };
  program.waitUntil([&] { return !manifests().empty(); }, "a snapshot taken");
  for (const std::string& path : manifests()) {
    const std::string manifest = readFile(path).value_or("");
    EXPECT_EQ(manifest.find("text/bad"), std::string::npos) << manifest;
    EXPECT_EQ(manifest.find("plan/x"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("text/"), std::string::npos) << manifest;
  }

  startImport(program, notes);
  program.waitUntil(
      [&] { return program.waitFor(Query::byIdPrefix("doc-")).text().find("See footnote:") != std::string::npos; },
      "the imported document referring to its footnote again");
  const std::string text = program.waitFor(Query::byIdPrefix("doc-")).text();
  EXPECT_LT(text.size(), 400'000u);

  const std::string named = writeNamedNotesFile(home.path());
  startImport(program, named);
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byIdPrefix("doc-")).text().find("Named1 [Footnote: Note 7]") != std::string::npos;
      },
      "the document whose notes part is named 6,000 times, with its footnote");
  EXPECT_EQ(program.close(), 0);
  std::string imported;
  for (const auto& entry : fs::directory_iterator(fs::path(library.projectFolder).parent_path())) {
    if (entry.path().filename().string().starts_with("Notes")) imported = entry.path().string();
  }
  ASSERT_FALSE(imported.empty());
  EXPECT_LT(largestText(imported), 400'000u);
}

// One codex file with a colour that is none once kept every entry from
// showing; now the others show in Plan and a line names the one left out,
// whose file stays as it was.
TEST(HostileFilesJourney, ACodexWithOneDamagedEntryShowsTheOthersAndNamesTheOneLeftOut) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Damaged Codex");
  const std::string codex = library.projectFolder + "/codex";
  fs::create_directories(codex);
  std::ofstream(codex + "/mara.md") << "---\nid: c1\nkind: character\nname: Mara\n---\n\nTall.\n";
  std::ofstream(codex + "/mill.md") << "---\nid: p1\nkind: place\nname: The Mill\n---\n\nBy the river.\n";
  const std::string damaged = "---\nid: c2\nkind: character\nname: Ilse\ncolor: \"#zzzzzz\"\n---\n\nShort.\n";
  std::ofstream(codex + "/ilse.md") << damaged;

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+2");
  EXPECT_EQ(program.waitFor(Query::byId("codex.c1")).name(), "Mara");
  EXPECT_EQ(program.waitFor(Query::byId("codex.p1")).name(), "The Mill");
  program.waitFor(Query::byId("plan.codex.skipped"));
  program.waitFor(
      Query::byName("One codex entry could not be read and is left out: codex/ilse.md: Not a colour: #zzzzzz."));
  EXPECT_FALSE(program.application().find(Query::byId("codex.c2").anywhere()));
  EXPECT_EQ(program.close(), 0);
  EXPECT_EQ(readFile(codex + "/ilse.md"), damaged);
}

// A codex entry whose body holds a letter with 39,900 accents over it, or
// one paragraph of 400,000 characters, opened in Write and held the window
// at every start: now the project, resumed at the entry, opens with Write
// saying why the entry cannot be opened, Plan leaves it out and names it
// with what it holds, the other entries show, and its file stays as it was.
TEST(HostileFilesJourney, ACodexEntryPastTheDocumentBoundsIsLeftOutAndNamed) {
  std::string accented = "Ann is tall b";
  for (int i = 0; i < 39'900; ++i) accented += "\u0301";
  const struct {
    std::string body;
    std::string held;
  } cases[] = {
      {accented,
       "characters of more letters and marks than Tavro lays out in time: one of more than 1,000 (a letter with as "
       "many accents over it), or many of hundreds each"},
      {std::string(400'000, 'a'),
       "a paragraph of more than 40,000 characters, more than Tavro lays out as one paragraph"},
  };
  for (const auto& c : cases) {
    ScratchHome home;
    const LibraryProject library = makeLibraryWithProject(home.path(), "Long Codex");
    const std::string codex = library.projectFolder + "/codex";
    fs::create_directories(codex);
    std::ofstream(codex + "/c1.md") << "---\nid: c1\nkind: character\nname: Mara\n---\n\nTall.\n";
    const std::string entry = "---\nid: c2\nkind: character\nname: Ann\n---\n\n" + c.body + "\n";
    std::ofstream(codex + "/c2.md") << entry;
    resumeAt(library, "codex:c2");

    Program program(home);
    program.activate();
    program.waitFor(Query::byName("This document cannot be opened. The project's codex/c2.md holds " + c.held + "."));
    input::press("alt+2");
    EXPECT_EQ(program.waitFor(Query::byId("codex.c1")).name(), "Mara");
    program.waitFor(
        Query::byName("One codex entry could not be read and is left out: codex/c2.md holds " + c.held + "."));
    EXPECT_FALSE(program.application().find(Query::byId("codex.c2").anywhere()));
    EXPECT_EQ(program.close(), 0);
    EXPECT_EQ(readFile(codex + "/c2.md"), entry);
  }
}

// A project holding a document of one-letter paragraphs, one more than a
// document opened may have, and one of a megabyte in one paragraph, as
// imports of a file of one-letter lines once made: the project took the
// program down at every start. A third holds a letter with 39,900 accents
// over it, which held the window for minutes. It opens at the long
// paragraph's document and names it where the document would be, under its
// title; the other refused documents are named so from Contents, and the
// project's other scene opens.
TEST(HostileFilesJourney, ADocumentTooLargeToOpenIsNamedInItsPlaceAndTheOtherScenesOpen) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Letters");
  const std::vector<std::string> scenes = fillDraft(library, 1, 4);
  const std::string letters = "text/" + scenes[0] + ".md";
  const std::string line = "text/" + scenes[1] + ".md";
  const std::string accents = "text/" + scenes[3] + ".md";
  std::string manyParagraphs;
  char id[16];
  for (int i = 0; i <= 200'000; ++i) {
    std::snprintf(id, sizeof id, "%06x", i);
    manyParagraphs.append("a <!-- p:").append(id).append(" -->\n\n");
  }
  std::string oneParagraph;
  while (oneParagraph.size() < (1u << 20)) oneParagraph += "z ";
  oneParagraph += "<!-- p:000001 -->\n";
  std::string accented = "She said a";
  for (int i = 0; i < 39'900; ++i) accented += "\u0301";
  accented += " and left. <!-- p:000001 -->\n";
  for (const auto& [file, text] :
       {std::pair{letters, manyParagraphs}, std::pair{line, oneParagraph}, std::pair{accents, accented}}) {
    ASSERT_TRUE(fs::exists(library.projectFolder + "/" + file));
    std::ofstream(library.projectFolder + "/" + file) << text;
  }
  resumeAt(library, scenes[1]);

  Program program(home);
  program.activate();
  const auto refusedInItsPlace = [&](const std::string& title, const std::string& sentence) {
    program.waitUntil(
        [&] {
          return program.waitFor(Query::byId("write.failed.message")).name() == sentence &&
                 program.waitFor(Query::byId("write.title")).name() == title;
        },
        "“" + title + "” refused in its place: " + sentence);
    EXPECT_FALSE(program.application().find(Query::byId("shell.problem.message")));
  };
  const auto openFromContents = [&](const std::string& scene) {
    input::press("alt+3");
    input::click(
        program.waitUntilSettled(program.waitFor(Query::byId("row.title." + scene)), "the scene's row").centre());
  };
  refusedInItsPlace("Scene 1.2", "This document cannot be opened. “Scene 1.2” (" + line +
                                     ") holds a paragraph of more than 40,000 characters, more than Tavro lays out as "
                                     "one paragraph.");
  openFromContents(scenes[0]);
  refusedInItsPlace("Scene 1.1", "This document cannot be opened. “Scene 1.1” (" + letters +
                                     ") holds more than 200,000 paragraphs, more than Tavro opens as one document.");
  openFromContents(scenes[3]);
  refusedInItsPlace("Scene 1.4", "This document cannot be opened. “Scene 1.4” (" + accents +
                                     ") holds characters of more letters and marks than Tavro lays out in time: "
                                     "one of more than 1,000 (a letter with as many accents over it), or many of "
                                     "hundreds each.");
  openFromContents(scenes[2]);
  program.waitUntil(
      [&] {
        const std::optional<Element> focused = program.focus();
        return focused && focused->id().starts_with("doc-") && focused->name() == "Scene 1.3";
      },
      "the other scene open in Write");
  program.waitUntilGone(Query::byId("write.failed.message"));
  EXPECT_EQ(program.close(), 0);
  EXPECT_EQ(readFile(library.projectFolder + "/" + letters), manyParagraphs);
  EXPECT_EQ(readFile(library.projectFolder + "/" + line), oneParagraph);
  EXPECT_EQ(readFile(library.projectFolder + "/" + accents), accented);
}

// From Manage, Back up ▸ this project, the archive's path typed into the
// save window and taken with Enter.
void chooseProjectBackup(Program& program, const std::string& archive) {
  program.clickInView(Query::byId("manage.backup"), "manage.screen");
  program.click(Query::byId("backup.project"));
  program.waitFor(Query::byRole("file chooser"));
  program.waitForFocus(Query::byRole("text"));
  input::press("ctrl+a");
  input::type(archive + "\n");
}

// Types into the open scene and waits on Manage for the change to be saved
// and not backed up.
void changeTheScene(Program& program) {
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  input::clickAtCharacter(editor, 0);
  input::type("Rain on the glass");
  input::press("alt+1");
  program.waitUntil(
      [&] { return program.waitFor(Query::byId("manage.backupState.text")).name() == "Not backed up yet"; },
      "the change saved and not backed up");
}

// A file whose name holds a control character, as a script may make one: the
// archive refuses the name, and every backup once failed with a sentence
// that blamed the save window. The backup is written without it, and the
// author reads which file it left out, its control character shown escaped.
TEST(HostileFilesJourney, ANameWithAControlCharacterIsLeftOutOfTheBackupAndNamed) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Script Made");
  std::ofstream(library.projectFolder + "/text/a\001b.md") << "Made by a script.\n";
  const std::string shelf = home.path() + "/Backups";
  fs::create_directories(shelf);

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+1");
  const std::string backup = shelf + "/Script backup.zip";
  chooseProjectBackup(program, backup);
  program.waitUntilGone(Query::byRole("file chooser"));
  program.waitUntil([&] { return readFile(backup).value_or("").starts_with("PK"); }, backup + " written as a zip");
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "Backed up to " + backup +
                   ". text/a\\x01b.md is left out of backups, as its name holds a control character. Rename it so "
                   "that backups keep it.";
      },
      "the notice naming the file left out");
  EXPECT_EQ(program.close(), 0);
}

// The library's disk fills once the archive is written elsewhere, so the
// backup cannot be recorded: the author once read that it failed beside a
// whole archive where they chose, and the project stayed not backed up.
// The sentence, the archive's folder and the project's state now agree.
TEST(HostileFilesJourney, ABackupTheFullDiskCannotRecordLeavesNoArchiveAndSaysSo) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "My Novel");
  SmallDisk disk(library.supportFolder);
  if (!disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  const std::string shelf = home.path() + "/Backups";
  fs::create_directories(shelf);

  Program program(home);
  program.activate();
  changeTheScene(program);
  disk.fill();
  const std::string backup = shelf + "/My Novel backup.zip";
  chooseProjectBackup(program, backup);
  program.waitUntilGone(Query::byRole("file chooser"));
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "Couldn't back up “My Novel”: the disk is full. Your work is safe: try Back up again, or set up "
               "Automatic backup.";
      },
      "the sentence that the backup failed on a full disk");
  EXPECT_TRUE(fs::is_empty(shelf)) << "no archive, nor a part of one, beside the sentence";
  EXPECT_EQ(program.waitFor(Query::byId("manage.backupState.text")).name(), "Not backed up yet");
  disk.empty();
  EXPECT_EQ(program.close(), 0);
}

// The disks of the library and of the recovery copy full, the project's
// with room: every save wrote the scene's file, yet Write said the words
// were only in its window, closing offered to lose them and a restore said
// "Restored" while the scene stayed as it was. Write says they are saved,
// and where the words typed before the next save are kept, a restore takes
// effect, and closing asks nothing.
TEST(HostileFilesJourney, SavesTheFullLibraryCannotRecordAreToldSavedAndClosingAsksNothing) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "My Novel");
  const std::string crashCopies = home.path() + "/.runtime/" + applicationId();
  fs::create_directories(crashCopies);
  SmallDisk disk(library.supportFolder);
  SmallDisk copies(crashCopies);
  if (!disk.mounted() || !copies.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";

  Program program(home);
  program.activate();
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  disk.fill();
  copies.fill();
  input::clickAtCharacter(editor, 0);
  input::type("Rain on the glass. ");
  const auto onDisk = [&] {
    std::string all;
    for (const std::string& file : filesBelow(library.projectFolder + "/text", ".md"))
      all += readFile(file).value_or("");
    return all;
  };
  program.waitUntil([&] { return onDisk().find("Rain on the glass. ") != std::string::npos; }, "the typing saved");
  const Element banner = program.waitFor(Query::byId("write.notJournalled.text"));
  program.waitUntil(
      [&] {
        return banner.name() ==
               "Saved. The recovery journal could not be written, so until each save, a moment after you stop typing, "
               "your newest words are only in this window.";
      },
      "the banner to say the text is saved, not journalled");
  EXPECT_FALSE(program.application().find(Query::byId("write.saveFailed"))) << "a save that wrote the file failed";

  // History ▸ the version from before the typing ▸ Restore once said
  // "Restored" and left the scene as it was: it takes effect.
  restoreTheNewestVersion(program);
  program.waitUntil(
      [&] {
        const std::optional<Element> shown = program.application().find(Query::byIdPrefix("doc-"));
        return shown && shown->text().find("Rain on the glass.") == std::string::npos &&
               onDisk().find("Rain on the glass.") == std::string::npos;
      },
      "the scene and its file as the version restored holds them");
  EXPECT_EQ(program.close(), 0) << "closing asked before the words saved in their file";
  copies.empty();
  disk.empty();
}

// An earlier archive that cannot be replaced, as one made immutable, while
// it stands: taken off again when the test ends.
class Immutable {
 public:
  explicit Immutable(std::string path) : path_(std::move(path)) {
    made_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~Immutable() {
    if (made_) std::system(("chattr -i '" + path_ + "'").c_str());
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;

  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
};

// The author backs up onto an earlier archive of the chosen name that
// cannot be replaced, and agrees to replace it: the sentence said the
// backup failed and the earlier archive stayed, but Manage read "Backed up
// since your last change" with no archive written. It reads not backed up.
TEST(HostileFilesJourney, ABackupThatCannotReplaceTheEarlierArchiveLeavesTheProjectNotBackedUp) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "My Novel");
  const std::string shelf = home.path() + "/Backups";
  fs::create_directories(shelf);
  const std::string backup = shelf + "/My Novel backup.zip";
  std::ofstream(backup) << "the earlier archive";
  const Immutable kept(backup);
  if (!kept.made()) GTEST_SKIP() << "no file can be made immutable here";

  Program program(home);
  program.activate();
  changeTheScene(program);
  chooseProjectBackup(program, backup);
  program.click(Query::byName("Replace").withRole("push button"));
  program.waitUntilGone(Query::byRole("file chooser"));
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "Couldn't back up “My Novel”: Tavro isn't allowed to write to its folder. Your work is safe: try Back "
               "up again, or set up Automatic backup.";
      },
      "the sentence that the backup failed");
  EXPECT_EQ(readFile(backup), "the earlier archive");
  EXPECT_EQ(std::distance(fs::directory_iterator(shelf), fs::directory_iterator()), 1)
      << "the earlier archive alone, no part of a new one";
  EXPECT_EQ(program.waitFor(Query::byId("manage.backupState.text")).name(), "Not backed up yet");
  EXPECT_EQ(program.close(), 0);
}

// Another program writes the open scene's file as one paragraph longer than
// a document may hold, while the author types: every save once failed from
// then on, Retry too, and nothing said why. The author's text is saved, and
// the outside file is kept beside the scene as it is.
TEST(HostileFilesJourney, AnOutsideParagraphPastTheBoundIsKeptBesideAndTheTypingSaved) {
  SavedScene saved;
  Program& program = saved.program;
  const std::string outside = std::string(1'200'000, 'x') + "\n";
  std::ofstream(saved.file, std::ios::binary | std::ios::trunc) << outside;
  input::type("Wind. ");
  program.waitUntil([&] { return readFile(saved.file).value_or("").find("Rain. Wind. ") != std::string::npos; },
                    "the typing saved over the outside file");
  const std::string structure = readFile(saved.library.projectFolder + "/structure.json").value_or("");
  EXPECT_NE(structure.find("Scene 1.1 (other device)"), std::string::npos);
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(saved.library.projectFolder + "/text")) {
    kept = kept || readFile(entry.path().string()) == outside;
  }
  EXPECT_TRUE(kept) << "the outside file kept beside the scene";
  EXPECT_EQ(program.close(), 0);
}

// A title of a million characters written into the project file by hand,
// after a mark that turns the text round and an escape sequence: the
// window once took seconds to lay it out and printed it over the rail. The
// project opens with the title as a line the author can read, bounded.
TEST(HostileFilesJourney, AHandWrittenTitleOfAMillionCharactersOpensBoundedAndReadable) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string meta = library.projectFolder + "/project.json";
  std::string text = readFile(meta).value_or("");
  const std::string title = "\"title\": \"Harbour Lights\"";
  const std::size_t at = text.find(title);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, title.size(), "\"title\": \"\\u202e\\u001b[31m" + std::string(1'000'000, 'x') + "\"");
  std::ofstream(meta, std::ios::binary | std::ios::trunc) << text;

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  const std::string name = program.waitFor(Query::byId("shell.projectTitle")).name();
  EXPECT_TRUE(name.starts_with("Project: [31mxxx")) << name.substr(0, 80);
  EXPECT_LT(name.size(), 600u);
  EXPECT_EQ(name.find("\u202e"), std::string::npos);
  EXPECT_EQ(name.find('\x1b'), std::string::npos);
  EXPECT_EQ(program.close(), 0);
}

// A structure file whose binder names a file outside the project, as a
// stranger's project may: the whole project once refused to open. It opens
// at its scene, names the node it leaves out, and nothing outside is read.
TEST(HostileFilesJourney, ABinderNodeNamingAFileOutsideIsLeftOutAndNamed) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Stranger's");
  const std::string scene = fillDraft(library, 1, 1).front();
  std::ofstream(library.projectFolder + "/structure.json")
      << R"({"roots":[{"id":"dr","kind":"draft","title":"Draft","children":[)"
      << R"({"id":"ch","kind":"folder","title":"Chapter 1","children":[{"id":")" << scene
      << R"(","kind":"text","title":"Scene 1.1","file":"text/)" << scene << R"(.md"}]},)"
      << R"({"id":"up","kind":"text","title":"Victim","file":"../../outside/victim.md"}]},)"
      << R"({"id":"rs","kind":"research","title":"Research"},{"id":"tr","kind":"trash","title":"Trash"}]})";
  resumeAt(library, scene);

  Program program(home);
  program.activate();
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "“Victim” (../../outside/victim.md) is left out of the binder, as it names a file outside the "
               "project’s document folders.";
      },
      "the notice naming the node left out");
  program.waitUntil(
      [&] {
        const std::optional<Element> focused = program.focus();
        return focused && focused->id().starts_with("doc-") && focused->name() == "Scene 1.1";
      },
      "the scene open in Write");
  EXPECT_EQ(program.close(), 0);
}

// Writes the structure file of a draft of one chapter holding the scene,
// titled "Scene 1.1", with a synopsis of one word of that many letters;
// gives the file's path.
std::string giveTheSceneASynopsis(const LibraryProject& library, const std::string& scene, std::size_t letters) {
  const std::string path = library.projectFolder + "/structure.json";
  std::ofstream(path) << R"({"roots":[{"id":"dr","kind":"draft","title":"Draft","children":[)"
                      << R"({"id":"ch","kind":"folder","title":"Chapter 1","children":[{"id":")" << scene
                      << R"(","kind":"text","title":"Scene 1.1","file":"text/)" << scene << R"(.md","synopsis":")"
                      << std::string(letters, 'w') << R"("}]}]},)"
                      << R"({"id":"rs","kind":"research","title":"Research"},)"
                      << R"({"id":"tr","kind":"trash","title":"Trash"}]})";
  return path;
}

// A structure file holding a synopsis of 60 MB, one word, as an import
// without bounds once wrote: the program died opening it at every start.
// It opens at its scene, names the synopsis it leaves out, and Contents
// shows the scene's row.
TEST(HostileFilesJourney, ASynopsisOfSixtyMegabytesIsLeftOutAndNamedAndTheProjectOpens) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string scene = fillDraft(library, 1, 1).front();
  giveTheSceneASynopsis(library, scene, 60 << 20);
  resumeAt(library, scene);

  Program program(home);
  program.activate();
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "The synopsis of “Scene 1.1” is left out, as it is longer than 40,000 characters, more than Tavro "
               "opens as one.";
      },
      "the notice naming the synopsis left out");
  program.waitUntil(
      [&] {
        const std::optional<Element> focused = program.focus();
        return focused && focused->id().starts_with("doc-") && focused->name() == "Scene 1.1";
      },
      "the scene open in Write");
  input::press("alt+3");
  program.waitFor(Query::byIdPrefix("row.title.").withName("Scene 1.1"));
  EXPECT_EQ(program.close(), 0);
}

// The same synopsis, of a megabyte, in a project on a nearly full disk: no
// snapshot can keep the binder as read, so its next change would have
// written the synopsis's only copy away. The notice says the binder stays
// as it is, and a new scene from Contents is refused with a sentence, the
// structure file as it was.
TEST(HostileFilesJourney, ABinderNoSnapshotCanKeepStaysAsItIsAndSaysSo) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string scene = fillDraft(library, 1, 1).front();
  const std::string structure = giveTheSceneASynopsis(library, scene, 1 << 20);
  // No record of what Tavro wrote, so no snapshot of an outside change is taken first.
  fs::remove(library.projectFolder + "/.tavro/local/written.json");
  const std::optional<std::string> asWritten = readFile(structure);
  resumeAt(library, scene);
  SmallDisk disk(library.projectFolder);
  if (!disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  disk.fill();
  disk.leave(256 << 10);

  Program program(home);
  program.activate();
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("messenger.snackBar.text")).name() ==
               "The synopsis of “Scene 1.1” is left out, as it is longer than 40,000 characters, more than Tavro "
               "opens as one. Tavro could not keep the binder as it was read in a snapshot (the disk is full), so "
               "it changes nothing in the binder until it can, and what was left out stays in its file.";
      },
      "the notice naming the synopsis left out and the binder kept as it is");
  program.click(Query::byId("tab.contents"));
  program.click(Query::byId("contents.new"));
  const Element newScene = program.waitFor(Query::byId("contents.newScene"));
  input::click(program.waitUntilSettled(newScene, "the dial's New scene").centre());
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("contents.snack.text")).name() ==
               "The binder stays as it is: Tavro could not keep it in a snapshot as it was read, and a change now "
               "would lose what was left out of it. Try again once there is room for the snapshot.";
      },
      "the sentence refusing the new scene");
  EXPECT_TRUE(readFile(structure) == asWritten) << "the structure file written without the synopsis";
  disk.empty();
  EXPECT_EQ(program.close(), 0);
}

// The names of a project's text files.
std::vector<std::string> textFiles(const LibraryProject& library) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(library.projectFolder + "/text")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A project of one scene, open at it, on a disk of its own that a journey
// fills while it is open, with its text files and structure file as they
// were before.
struct SceneOnASmallDisk {
  ScratchHome home;
  LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  std::string scene = openAtItsOneScene(library);
  std::string structure = library.projectFolder + "/structure.json";
  std::optional<std::string> asWritten = readFile(structure);
  std::vector<std::string> texts = textFiles(library);
  SmallDisk disk{library.projectFolder};

  // Nothing the program wrote was left on the disk.
  void expectNoFileLeft() {
    EXPECT_EQ(textFiles(library), texts) << "a text file no scene names";
    EXPECT_TRUE(readFile(structure) == asWritten) << "the structure file changed";
  }

 private:
  static std::string openAtItsOneScene(const LibraryProject& library) {
    const std::string scene = fillDraft(library, 1, 1).front();
    // No record of what Tavro wrote, so no snapshot of an outside change is taken first.
    fs::remove(library.projectFolder + "/.tavro/local/written.json");
    resumeAt(library, scene);
    return scene;
  }
};

// The project's disk fills while it is open: a new scene from Contents,
// whose snapshot cannot be taken, is refused with a sentence that says why,
// and leaves no text file behind and the structure file as it was.
TEST(HostileFilesJourney, ANewSceneOnAFullDiskSaysWhyAndLeavesNoFile) {
  SceneOnASmallDisk fixture;
  if (!fixture.disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  auto& [home, library, scene, structure, asWritten, texts, disk] = fixture;

  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  disk.fill();
  program.click(Query::byId("tab.contents"));
  program.click(Query::byId("contents.new"));
  const Element newScene = program.waitFor(Query::byId("contents.newScene"));
  input::click(program.waitUntilSettled(newScene, "the dial's New scene").centre());
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("contents.snack.text")).name() ==
               "Couldn't change the binder: the disk is full.";
      },
      "the sentence saying why the new scene was not made");
  fixture.expectNoFileLeft();
  disk.empty();
  EXPECT_EQ(program.close(), 0);
}

// Split at the cursor on a full disk, whose snapshot cannot be taken, did
// nothing and said nothing. It says why in Write, and leaves the scene open
// as it was, no text file behind and the structure file as it was.
TEST(HostileFilesJourney, ASplitAtTheCursorOnAFullDiskSaysWhyAndLeavesNoFile) {
  SceneOnASmallDisk fixture;
  if (!fixture.disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  auto& [home, library, scene, structure, asWritten, texts, disk] = fixture;

  Program program(home);
  program.activate();
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  const std::string text = editor.text();
  input::clickAtCharacter(editor, 2);
  program.waitUntil([&] { return editor.caret() == 2; }, "the caret inside the scene's first word");
  disk.fill();
  program.click(Query::byId("write.overflow"));
  program.click(Query::byId("write.menu.split"));
  program.waitUntil(
      [&] {
        const std::optional<Element> notice = program.application().find(Query::byId("write.notice.text"));
        return notice && notice->name() == "Couldn't split “Scene 1.1”: the disk is full.";
      },
      "the sentence saying why the scene was not split");
  EXPECT_EQ(program.waitFor(Query::byIdPrefix("doc-")).id(), editor.id());
  EXPECT_EQ(editor.text(), text);
  fixture.expectNoFileLeft();
  disk.empty();
  // The refused Split gave the text back: with room made, the next words are saved.
  input::type("Qz");
  program.waitUntil(
      [&] {
        return readFile(library.projectFolder + "/text/" + scene + ".md").value_or("").find("Qz") != std::string::npos;
      },
      "the words typed after the refusal saved");
  EXPECT_EQ(program.close(), 0);
}

// The disk fills as Apply is pressed on a replace through a long scene, and
// the author leaves the review at once (Escape): the Apply fails when its
// snapshot cannot be written, and says so in the snack bar where the author
// went, where it once said nothing; the scene stays as it was.
TEST(HostileFilesJourney, AnApplyTheFullDiskFailsAfterTheReviewWasLeftSaysSo) {
  SceneOnASmallDisk fixture;
  if (!fixture.disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  auto& [home, library, scene, structure, asWritten, texts, disk] = fixture;
  const std::string sceneFile = library.projectFolder + "/text/" + scene + ".md";
  {
    std::ofstream text(sceneFile, std::ios::trunc);
    for (int i = 0; i < 20000; ++i) text << "L" << i << " words " << i << ".\n\n";
  }
  const std::optional<std::string> before = readFile(sceneFile);
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  input::press("alt+3");
  input::click(program.waitUntilClickable(Query::byId("contents.find"), "Contents' Find").centre());
  program.waitForFocus(Query::byId("find.query"));
  input::type("words");
  input::press("Tab");
  program.waitForFocus(Query::byId("find.replacement"));
  input::type("wards\n");
  program.waitUntil(
      [&] {
        const std::optional<Element> line = program.application().find(Query::byId("find.count"));
        return line && line->name() == "20000 matches in 1 document";
      },
      "the search to find every paragraph");
  input::click(program.waitUntilClickable(Query::byId("find.review"), "the Review button").centre());
  const Box apply = program.waitUntilClickable(Query::byId("changeset.apply"), "the Apply button");
  disk.fill();
  input::click(apply.centre());
  input::press("Escape");
  program.waitUntilGone(Query::byId("changeset.screen"));
  program.waitUntil(
      [&] {
        const std::optional<Element> said = program.application().find(Query::byId("messenger.snackBar.text"));
        return said && said->name().starts_with("Couldn\u2019t apply the changes");
      },
      "the snack bar saying why the changes were not applied");
  EXPECT_EQ(readFile(sceneFile), before);
  disk.empty();
  EXPECT_EQ(program.close(), 0);
}

// A scene edited in another program while the project was closed, on a
// disk too full for the snapshot that keeps such changes: the project
// opens read-only, saying why and what to do; a new scene is refused with
// a sentence, and neither the scene nor the record of what Tavro wrote is
// touched, so the next open keeps the change.
TEST(HostileFilesJourney, AnOutsideChangeNoSnapshotCanKeepOpensReadOnlyAndSaysSo) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string scene = fillDraft(library, 1, 1).front();
  resumeAt(library, scene);
  const std::string sceneFile = library.projectFolder + "/text/" + scene + ".md";
  std::ofstream(sceneFile, std::ios::app) << "\nWritten elsewhere.\n";
  const std::optional<std::string> outside = readFile(sceneFile);
  const std::string record = library.projectFolder + "/.tavro/local/written.json";
  const std::optional<std::string> recorded = readFile(record);
  ASSERT_TRUE(recorded) << "no record of what Tavro wrote, so no outside change to notice";
  SmallDisk disk(library.projectFolder);
  if (!disk.mounted()) GTEST_SKIP() << "no disk of its own can be mounted here";
  disk.fill();
  disk.leave(8 << 10);

  Program program(home);
  program.activate();
  program.waitUntil(
      [&] {
        const auto message = program.application().find(Query::byId("shell.problem.message"));
        return message && message->name() ==
                              "Tavro could not keep the files changed outside it in a snapshot (the disk is full), "
                              "so this project is read-only here: nothing in it is written over.";
      },
      "the problem bar saying why the project is read-only");
  EXPECT_EQ(program.waitFor(Query::byId("shell.problem.advice")).name(),
            "Make room on the disk, then open the project again.");
  program.waitFor(Query::byIdPrefix("doc-"));
  program.click(Query::byId("tab.contents"));
  program.click(Query::byId("contents.new"));
  const Element newScene = program.waitFor(Query::byId("contents.newScene"));
  input::click(program.waitUntilSettled(newScene, "the dial's New scene").centre());
  program.waitUntil(
      [&] {
        return program.waitFor(Query::byId("contents.snack.text")).name() ==
               "Couldn't change the binder: the project is read-only here.";
      },
      "the sentence saying why the new scene was not made");
  EXPECT_TRUE(readFile(sceneFile) == outside) << "the scene changed outside was written over";
  EXPECT_TRUE(readFile(record) == recorded) << "the outside change counted as written";
  disk.empty();
  EXPECT_EQ(program.close(), 0);
}

// The damaged copies beside the library database.
std::vector<std::string> damagedCopies(const std::string& supportFolder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(supportFolder)) {
    if (entry.path().filename().string().starts_with("tavro.damaged-")) found.push_back(entry.path().string());
  }
  return found;
}

// Runs statements on the file as another program would.
void runStatements(const std::string& file, const char* statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(HostileFilesJourney, ALostLibraryDatabaseStartsWithTheProjectsFoundAgainAndSaysSo) {
  // What the start does with what it finds: sets it aside, makes its tables
  // in it, or keeps the library beside it.
  enum class Outcome { setAside, emptied, besideIt };
  struct Damage {
    const char* name;
    std::function<void(const std::string&)> apply;
    Outcome outcome;
  };
  const std::vector<Damage> damages{
      {"cut in half", [](const std::string& file) { fs::resize_file(file, fs::file_size(file) / 2); },
       Outcome::setAside},
      {"random bytes",
       [](const std::string& file) {
         std::string noise(fs::file_size(file), '\0');
         std::uint32_t state = 2027;
         for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
         std::ofstream(file, std::ios::binary | std::ios::trunc) << noise;
       },
       Outcome::setAside},
      {"every table dropped",
       [](const std::string& file) {
         runStatements(file,
                       "DROP TABLE projects; DROP TABLE journal_entries; DROP TABLE writing_days; "
                       "DROP TABLE name_terms; DROP TABLE changesets;");
       },
       Outcome::setAside},
      {"projects of another shape",
       [](const std::string& file) {
         runStatements(file, "DROP TABLE projects; CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT);");
       },
       Outcome::setAside},
      {"a schema version below the first",
       [](const std::string& file) { runStatements(file, "PRAGMA user_version = -5;"); }, Outcome::setAside},
      {"emptied", [](const std::string& file) { fs::resize_file(file, 0); }, Outcome::emptied},
      {"a folder in its place",
       [](const std::string& file) {
         fs::remove(file);
         fs::create_directory(file);
       },
       Outcome::besideIt},
      {"a link to a device in its place",
       [](const std::string& file) {
         fs::remove(file);
         fs::create_symlink("/dev/zero", file);
       },
       Outcome::besideIt},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    ScratchHome home;
    const LibraryProject harbour = makeLibraryWithProject(home.path(), "Harbour Lights");
    const LibraryProject salt = makeLibraryWithProject(home.path(), "Salt Roads");
    const std::string database = harbour.supportFolder + "/tavro.sqlite";
    damage.apply(database);
    const std::string damagedBytes = damage.outcome == Outcome::besideIt ? "" : readFile(database).value_or("");

    Program program(home);
    program.activate();
    const Element notice = program.waitFor(Query::byId("start.notice.text"));
    const std::vector<std::string> copies = damagedCopies(harbour.supportFolder);
    ASSERT_EQ(copies.size(), damage.outcome == Outcome::setAside ? 1u : 0u);
    const std::string listed = "2 projects in \"" + home.path() + "/Tavro\" are listed again.";
    switch (damage.outcome) {
      case Outcome::setAside:
        EXPECT_EQ(notice.name(), "Tavro's list of projects could not be read, so it was set aside as \"" +
                                     copies.front() + "\" and a new one was made: " + listed);
        EXPECT_EQ(readFile(copies.front()), damagedBytes);
        break;
      case Outcome::emptied: EXPECT_EQ(notice.name(), "Tavro's list of projects was empty: " + listed); break;
      case Outcome::besideIt:
        EXPECT_EQ(notice.name(), "Something that is not a file stands where Tavro keeps its list of projects, \"" +
                                     database + "\", so it was left as it is and the list is kept beside it, in \"" +
                                     harbour.supportFolder + "/tavro-2.sqlite\": " + listed);
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(database)));
        break;
    }
    program.waitFor(Query::byIdPrefix("doc-"));
    input::press("alt+1");
    // A project found again has no backup the program knows of.
    EXPECT_EQ(program.waitFor(Query::byId("manage.backupState.text")).name(), "Not backed up yet");
    program.clickInView(Query::byId("manage.switch"), "manage.screen");
    program.waitFor(Query::byId("projects.screen"));
    for (const LibraryProject* project : {&harbour, &salt}) {
      const std::string row = program.waitFor(Query::byId("project." + project->id)).name();
      EXPECT_TRUE(row.ends_with(" · not backed up")) << row;
    }
    EXPECT_EQ(program.close(), 0);
  }
}

// Preferences kept elsewhere and linked in, as a dotfiles manager keeps
// them, once ended the start. A link to a file starts as the author left
// it, at the project; a link to a device, or a folder, in the file's place
// is set aside and the start says so on screen.
TEST(HostileFilesJourney, LinkedPreferencesStartAndWhatCannotBeReadIsSaid) {
  struct Standing {
    const char* name;
    std::function<void(const std::string& file, const std::string& home)> place;
    const char* why;  // none when the preferences are read
  };
  const std::vector<Standing> standings{
      {"a link to the author's file",
       [](const std::string& file, const std::string& home) {
         fs::create_directories(home + "/dotfiles");
         fs::rename(file, home + "/dotfiles/tavro.json");
         fs::create_symlink(home + "/dotfiles/tavro.json", file);
       },
       nullptr},
      {"a link to a device",
       [](const std::string& file, const std::string&) {
         fs::remove(file);
         fs::create_symlink("/dev/zero", file);
       },
       "it is a link to something that is not a file"},
      {"a folder",
       [](const std::string& file, const std::string&) {
         fs::remove(file);
         fs::create_directory(file);
       },
       "it is a folder"},
  };
  for (const Standing& standing : standings) {
    SCOPED_TRACE(standing.name);
    ScratchHome home;
    const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
    const std::string file = library.supportFolder + "/preferences.json";
    standing.place(file, home.path());

    Program program(home);
    program.activate();
    if (standing.why) {
      EXPECT_EQ(program.waitFor(Query::byId("start.notice.text")).name(),
                "Tavro's preferences \"" + file + "\" could not be read, as " + standing.why +
                    ", so they were set aside as \"" + file + ".unreadable\" and the defaults apply.");
      EXPECT_TRUE(fs::exists(fs::symlink_status(file + ".unreadable")));
    } else {
      // The first-start pages were done: the project opens in Write.
      program.waitFor(Query::byIdPrefix("doc-"));
      EXPECT_TRUE(fs::is_symlink(file));
    }
    EXPECT_EQ(program.close(), 0);
  }
}

// A text size of 300 % written into the preferences by hand, past the
// slider's 200 %: a paragraph of full-width characters under the bound once
// lay on one line, cut at the window's edge. The size loads as the
// slider's largest, and the paragraph wraps.
TEST(HostileFilesJourney, AHandEditedTextSizePastTheSliderWrapsTheLongestParagraph) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string scene = fillDraft(library, 1, 1).front();
  resumeAt(library, scene);
  std::string paragraph;
  for (int i = 0; i < 31'000; ++i) paragraph += "漢";
  std::ofstream(library.projectFolder + "/text/" + scene + ".md", std::ios::binary | std::ios::trunc)
      << paragraph << "\n";
  std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
      << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "fontScale": 3.0})";
  Program program(home);
  program.activate();
  const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  program.waitUntil([&] { return editor.text().size() >= paragraph.size(); }, "the long paragraph shown");
  const Box first = editor.characterBox(0);
  const Box last = editor.characterBox(30'999);
  EXPECT_GT(last.y, first.y + first.height) << "the paragraph wraps onto lines below its first";
  EXPECT_EQ(program.close(), 0);
  // The size as the slider can show it.
  EXPECT_NE(readFile(library.supportFolder + "/preferences.json").value_or("").find("\"fontScale\": 2.0"),
            std::string::npos);
}

// A text size written into the preferences by hand that no window can
// hold, or of no size at all: the program starts with its text in sight,
// the size read as the nearest one it can draw.
TEST(HostileFilesJourney, AHandEditedTextSizeStartsWithTheTextInSight) {
  for (const char* scale : {"1000", "0"}) {
    SCOPED_TRACE(scale);
    ScratchHome home;
    const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
    std::ofstream(library.supportFolder + "/preferences.json", std::ios::trunc)
        << R"({"onboardingDone": true, "projectsRoot": ")" << home.path() << R"(/Tavro", "fontScale": )" << scale
        << "}";
    Program program(home);
    program.activate();
    const Element editor = program.waitFor(Query::byIdPrefix("doc-"));
    input::clickAtCharacter(editor, 0);
    input::type("Rain");
    program.waitForText(editor, "Rain");
    // A letter between the smallest text the settings give and the largest
    // a stored size may ask for.
    const Box letter = editor.characterBox(0);
    EXPECT_GT(letter.height, 12);
    EXPECT_LT(letter.height, 160);
    EXPECT_EQ(program.close(), 0);
  }
}

}  // namespace
