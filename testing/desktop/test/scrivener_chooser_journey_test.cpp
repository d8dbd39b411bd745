// A Scrivener project imported from Manage through the desktop's own
// chooser, as an author does it: the .scriv folder, or a zipped backup of
// it, typed into the chooser after Ctrl+L and taken with its button; the
// project's folder, texts and note are then in the new project's files, and
// it reads as not backed up.
#include <gtest/gtest.h>

#include "backup_state.hpp"
#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "window_bounds.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace tavro::desktop;
namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// What Scrivener 3 writes for a text: Cocoa RTF in the project's font.
std::string cocoaRtf(const std::string& words) {
  return "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fnil\\fcharset0 "
         "Palatino-Roman;}\n{\\colortbl;\\red255\\green255\\blue255;}"
         "\n\\pard\\tx360\\fi360\\sl264\\slmult1\\pardirnatural"
         "\n\n\\f0\\fs26 \\cf0 " +
         words + "}";
}

const char* const kArrival = "7C2E1F0A-3B4D-4E5F-8A9B-0C1D2E3F4A5B";
const char* const kDeparture = "9E4A3B2C-5D6E-4F70-8192-A3B4C5D6E7F8";

std::string binderItem(const std::string& uuid, const std::string& type, const std::string& title,
                       const std::string& inner = "") {
  return "<BinderItem UUID=\"" + uuid + "\" Type=\"" + type +
         "\" Created=\"2024-03-02 10:15:00 +0000\" Modified=\"2024-03-09 18:40:12 +0000\"><Title>" + title +
         "</Title>" + inner + "</BinderItem>\n";
}

// A package as Scrivener 3 leaves one, its Draft holding these items and
// its settings (labels, statuses) these; their texts are the caller's to
// write.
fs::path writePackage(const fs::path& package, const std::string& draftItems, const std::string& settings = "") {
  writeFile(package / (package.stem().string() + ".scrivx"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<ScrivenerProject Template=\"NO\" "
            "Version=\"2.0\" Identifier=\"1B2C3D4E-5F60-4718-293A-4B5C6D7E8F90\" Creator=\"SCRWIN-3.1.5.1\">\n"
            "<Binder>\n" +
                binderItem("3F1E2D3C-4B5A-4968-8776-655443322110", "DraftFolder", "Draft",
                           "<Children>" + draftItems + "</Children>") +
                binderItem("5A6B7C8D-9E0F-4A1B-8C2D-3E4F5A6B7C8D", "ResearchFolder", "Research") +
                binderItem("6B7C8D9E-0F1A-4B2C-9D3E-4F5A6B7C8D9E", "TrashFolder", "Trash") + "</Binder>\n" + settings +
                "</ScrivenerProject>\n");
  writeFile(package / "Files/version.txt", "23");
  writeFile(package / "Settings/ui-common.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UICommon/>\n");
  return package;
}

// The Draft holds a folder of two texts, the first with a note.
fs::path writeVoyagePackage(const std::string& home) {
  const fs::path package = fs::path(home) / "Voyage.scriv";
  const std::string texts = binderItem(kArrival, "Text", "Arrival") + binderItem(kDeparture, "Text", "Departure");
  writePackage(package, binderItem("0A1B2C3D-4E5F-4607-8899-AABBCCDDEEFF", "Folder", "Part One",
                                   "<Children>" + texts + "</Children>"));
  writeFile(package / "Files/Data" / kArrival / "content.rtf", cocoaRtf("The ship came in at dawn."));
  writeFile(package / "Files/Data" / kArrival / "notes.rtf", cocoaRtf("Check the tide tables."));
  writeFile(package / "Files/Data" / kDeparture / "content.rtf", cocoaRtf("By noon she was gone again."));
  return package;
}

// Zips the package into a file beside it.
std::string zipped(const fs::path& package, const std::string& zip) {
  const std::string zipping =
      "cd '" + package.parent_path().string() + "' && zip -q -X -r '" + zip + "' '" + package.filename().string() + "'";
  EXPECT_EQ(std::system(zipping.c_str()), 0);
  EXPECT_TRUE(fs::exists(zip));
  return zip;
}

// Every file under the folder, read whole.
std::string everyFileUnder(const fs::path& folder) {
  std::string all;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) all += readFile(entry.path().string()).value_or("") + "\n";
  }
  return all;
}

// The project folders beside the open one that the import made.
std::vector<fs::path> voyageProjects(const LibraryProject& library) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(fs::path(library.projectFolder).parent_path())) {
    if (entry.path().filename().string().starts_with("Voyage")) found.push_back(entry.path());
  }
  return found;
}

// From Manage, Import, Scrivener project, and the source row: the desktop's
// chooser opens over the window and takes the path typed after Ctrl+L; its
// button takes what was typed.
void chooseThroughTheChooser(Program& program, const std::string& sourceRow, const std::string& path,
                             const std::string& button) {
  input::press("alt+1");
  program.clickInView(Query::byId("manage.import"), "manage.screen");
  program.click(Query::byId("import.scrivener"));
  program.click(Query::byId(sourceRow));
  program.waitFor(Query::byRole("file chooser"));
  input::press("ctrl+l");
  const Element location = program.waitForFocus(Query::byRole("text"));
  input::type(path);
  // The chooser completes a folder's name with its slash as it is typed.
  program.waitUntil([&] { return location.text() == path || location.text() == path + "/"; },
                    "the chooser's location holding " + path);
  program.click(Query::byName(button).withRole("push button"));
  program.waitUntilGone(Query::byRole("file chooser"));
}

// The import chosen so, and its report read and closed.
void importThroughTheChooser(Program& program, const std::string& sourceRow, const std::string& path,
                             const std::string& button) {
  chooseThroughTheChooser(program, sourceRow, path, button);
  program.waitFor(Query::byId("scriv.report"));
  program.click(Query::byId("scriv.report.done"));
  program.waitUntilGone(Query::byId("scriv.report"));
}

// The imported project's files hold the folder, both texts and the note.
// The sentence the program, started on the home, refuses the zip in when
// it is chosen through the chooser; no project is left of it, and the sheet
// closes.
std::string refusalThroughTheChooser(ScratchHome& home, const LibraryProject& library, const std::string& zip) {
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  chooseThroughTheChooser(program, "scriv.source.zip", zip, "Open");
  const std::string said = program.waitFor(Query::byId("scriv.error")).name();
  EXPECT_EQ(voyageProjects(library), std::vector<fs::path>{});
  program.click(Query::byId("scriv.close"));
  program.waitUntilGone(Query::byId("scriv.error"));
  EXPECT_EQ(program.close(), 0);
  return said;
}

void expectTheVoyageIn(const LibraryProject& library) {
  const std::vector<fs::path> made = voyageProjects(library);
  ASSERT_EQ(made.size(), 1u);
  const std::string files = everyFileUnder(made[0]);
  for (const char* words : {"Part One", "Arrival", "Departure", "The ship came in at dawn.",
                            "By noon she was gone again.", "Check the tide tables."}) {
    EXPECT_NE(files.find(words), std::string::npos) << words << " in the files of " << made[0];
  }
}

TEST(ScrivenerThroughTheChooser, AScrivFolderTypedIntoTheChooserIsImported) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const fs::path package = writeVoyagePackage(home.path());
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  importThroughTheChooser(program, "scriv.source.folder", package.string(), "Choose");
  expectTheVoyageIn(library);
  // A whole book no backup holds yet, open once imported.
  const BackupStateShown shown = backupStateShown(program, "Voyage");
  EXPECT_EQ(shown.manage, "Not backed up yet");
  EXPECT_EQ(shown.row, "Novel · open now · not backed up");
  EXPECT_EQ(program.close(), 0);
}

TEST(ScrivenerThroughTheChooser, AZippedProjectTypedIntoTheChooserIsImported) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const std::string zip = zipped(writeVoyagePackage(home.path() + "/Backups"), home.path() + "/Voyage backup.zip");
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  importThroughTheChooser(program, "scriv.source.zip", zip, "Open");
  expectTheVoyageIn(library);
  EXPECT_EQ(program.close(), 0);
}

// A zip of a few megabytes whose texts inflate to 20,000,000 characters, five
// texts of 4,000 paragraphs of 1,000 letters (every one under the bounds of a
// document and a paragraph), once imported whole: a zip of a hundred such
// texts made a project of most of a gigabyte. It is refused in a sentence
// that gives the bound of an import's text, and no project is left of it.
TEST(ScrivenerThroughTheChooser, AZippedProjectThatInflatesPastTheBoundIsRefusedInASentence) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const fs::path package = fs::path(home.path()) / "Backups/Voyage.scriv";
  std::string rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < 4'000; ++i) rtf += std::string(1'000, 'a') + "\\par ";
  rtf += "}";
  std::string texts;
  for (int i = 0; i < 5; ++i) {
    const std::string uuid = "7C2E1F0A-3B4D-4E5F-8A9B-0C1D2E3F4A5" + std::to_string(i);
    texts += binderItem(uuid, "Text", "Scene " + std::to_string(i + 1));
    writeFile(package / "Files/Data" / uuid / "content.rtf", rtf);
  }
  writePackage(package, texts);
  const std::string zip = zipped(package, home.path() + "/Voyage backup.zip");
  fs::remove_all(package.parent_path());
  ASSERT_LT(fs::file_size(zip), 1'000'000u);

  EXPECT_EQ(refusalThroughTheChooser(home, library, zip),
            "This Scrivener project would make more than 16,777,216 characters of text, more than Tavro imports "
            "from one project, so nothing was imported.");
}

// A zip of 62 KB whose one text has a synopsis of 60 MB, one word, once
// imported a project of 121 MB that the program then died opening, at every
// start. It is refused in a sentence that names the synopsis, and no
// project is left of it.
TEST(ScrivenerThroughTheChooser, AZippedSynopsisOfSixtyMegabytesIsRefusedInASentence) {
  ScratchHome home;
  const LibraryProject library = makeLibraryWithProject(home.path(), "Harbour Lights");
  const fs::path package = fs::path(home.path()) / "Backups/Voyage.scriv";
  writePackage(package, binderItem(kArrival, "Text", "Arrival"));
  writeFile(package / "Files/Data" / kArrival / "content.rtf", cocoaRtf("The ship came in at dawn."));
  writeFile(package / "Files/Data" / kArrival / "synopsis.txt", std::string(60 << 20, 'w'));
  const std::string zip = zipped(package, home.path() + "/Voyage backup.zip");
  fs::remove_all(package.parent_path());
  ASSERT_LT(fs::file_size(zip), 100'000u);

  EXPECT_EQ(refusalThroughTheChooser(home, library, zip),
            "The synopsis of “Arrival” is longer than 40,000 characters, more than Tavro keeps as one, so nothing was "
            "imported.");
}

// A zip of 54 KB whose one text has the first of 400 labels of 39,000
// letters and a status of as many: Info on the text once ended the program
// (the sheet, as wide as a label's name, past what X could allocate), after
// holding the window for most of half a minute; the status made the main
// window tens of thousands of pixels wide at every start, with Contents'
// rows and menus off the screen. Every window stays within the screen, as
// wide as the author had it, and Info opens with its fields on the screen
// and answers a click.
TEST(ScrivenerThroughTheChooser, LabelsAndAStatusOfThirtyNineThousandLettersKeepEveryWindowOnTheScreen) {
  ScratchHome home;
  makeLibraryWithProject(home.path(), "Harbour Lights");
  const fs::path package = fs::path(home.path()) / "Backups/Voyage.scriv";
  std::string settings = "<LabelSettings><Labels>";
  for (int i = 1; i <= 400; ++i) {
    settings +=
        "<Label ID=\"" + std::to_string(i) + "\">" + std::string(39'000, static_cast<char>('a' + i % 26)) + "</Label>";
  }
  settings += "</Labels></LabelSettings><StatusSettings><StatusItems><Status ID=\"1\">" + std::string(39'000, 's') +
              "</Status></StatusItems></StatusSettings>";
  writePackage(
      package,
      binderItem(kArrival, "Text", "Arrival", "<MetaData><LabelID>1</LabelID><StatusID>1</StatusID></MetaData>"),
      settings);
  writeFile(package / "Files/Data" / kArrival / "content.rtf", cocoaRtf("The ship came in at dawn."));
  const std::string zip = zipped(package, home.path() + "/Voyage backup.zip");
  fs::remove_all(package.parent_path());
  ASSERT_LT(fs::file_size(zip), 100'000u);

  const Box screen = screenBox();
  const auto onTheScreen = [&](const Box& box, const std::string& what) {
    EXPECT_TRUE(within(box, screen)) << what << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height
                                     << " on a screen of " << screen.width << "x" << screen.height;
  };
  const auto windowKept = [&](Program& program, int width, const std::string& what) {
    const Box window = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed");
    EXPECT_EQ(window.width, width) << what << " made the window " << window.width << " pixels wide";
    onTheScreen(window, "the window with " + what);
  };
  int width = 0;
  {
    Program program(home);
    program.activate();
    program.waitFor(Query::byIdPrefix("doc-"));
    width = program.waitUntilSettled([&] { return mainWindow(program); }, "the window placed").width;
    importThroughTheChooser(program, "scriv.source.zip", zip, "Open");
    input::press("alt+3");
    program.waitFor(Query::byId("contents.screen"));
    windowKept(program, width, "Contents showing the status");
    const Element more = program.waitFor(Query::byName("More for Arrival"));
    const std::string id = more.id().substr(std::string("row.menu.").size());
    input::click(program.waitUntilClickable(Query::byId(more.id()), "the row's menu button").centre());
    input::click(program.waitUntilClickable(Query::byId("row.menu.info." + id), "Info in the row's menu").centre());
    program.waitFor(Query::byId("inspector.sheet"));
    for (const char* field : {"inspector.title", "inspector.label.none", "inspector.label.l1", "inspector.label.l2"}) {
      onTheScreen(program.waitUntilSettled(Query::byId(field), field), field);
    }
    const Element chosen = program.waitFor(Query::byId("inspector.label.l1"));
    EXPECT_TRUE(chosen.checked()) << "the text's label chosen";
    // A chip cut short shows its tooltip while the pointer rests on it.
    input::moveTo(program.waitUntilSettled(Query::byId("inspector.title"), "Info's title").centre());
    program.waitUntil([] { return shownTooltips().empty(); }, "no tooltip over Info");
    input::click(program.waitUntilClickable(Query::byId("inspector.label.l2"), "the second label").centre());
    program.waitUntil([&] { return program.waitFor(Query::byId("inspector.label.l2")).checked() && !chosen.checked(); },
                      "the second label chosen");
    input::press("Escape");
    program.waitUntilGone(Query::byId("inspector.sheet"));
    windowKept(program, width, "Info");
    EXPECT_EQ(program.close(), 0);
  }
  // The next start opens the imported project, its status with it.
  Program program(home);
  program.activate();
  program.waitFor(Query::byIdPrefix("doc-"));
  windowKept(program, width, "the status at the next start");
  input::press("alt+3");
  program.waitFor(Query::byName("More for Arrival"));
  windowKept(program, width, "Contents at the next start");
  EXPECT_EQ(program.close(), 0);
}

}  // namespace
