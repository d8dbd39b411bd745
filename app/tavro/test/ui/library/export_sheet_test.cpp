#include "tavro/ui/library/export_sheet.hpp"

#include "../../bloc/fake_file_service.hpp"
#include "../../generated_project.hpp"
#include "../keyboard_walk.hpp"
#include "../pointer_input.hpp"
#include "../view_test_support.hpp"

#include <tavro/ui/tavro_theme.hpp>

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

namespace tavro::ui::library {
namespace {

using platform::testing::runUntilIdle;
using tavro::testing::awaitTask;
namespace fs = std::filesystem;

class ExportSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::ensureGtk();
    ui::testing::settleAt(parent, 900, 720);
  }
  void TearDown() override {
    if (auto* sheet = ui::testing::findInAnyWindow("export.sheet")) {
      static_cast<Gtk::Window*>(sheet->get_toplevel())->close();
    }
    runUntilIdle();
  }

  void open(const std::string& title, format::ProjectType type) {
    library.create(title, type);
    exports = std::make_unique<data::ExportService>(*library.session, data::PdfFontSource{});
    sheet = showExportSheet(parent, {*library.session,
                                     *exports,
                                     files,
                                     [this]() -> platform::Task<void> {
                                       ++flushes;
                                       co_return;
                                     },
                                     std::nullopt,
                                     {}});
    runUntilIdle();
  }

  template <typename W>
  W& find(const std::string& key) {
    return dynamic_cast<W&>(ui::testing::keyedInAnyWindow(key));
  }
  bool shown(const std::string& key) {
    auto* widget = ui::testing::findInAnyWindow(key);
    return widget && widget->is_visible();
  }
  // Presses a button and waits for the export to finish.
  std::string press(const std::string& key) {
    find<Gtk::Button>(key).clicked();
    platform::testing::waitUntil(
        [&] { return find<Gtk::Button>("export.save").get_sensitive() || !shown("export.sheet"); },
        std::chrono::seconds(30));
    runUntilIdle();
    return shown("export.message") ? find<Gtk::Label>("export.message").get_text().raw() : "";
  }

  void picture(const std::string& name) {
    auto& sheet = find<Gtk::Widget>("export.sheet");
    static_cast<Gtk::Window*>(sheet.get_toplevel())->check_resize();
    runUntilIdle();
    ui::testing::savePng(sheet, name);
  }

  tavro::testing::GeneratedLibrary library;
  bloc::testing::FakeFileService files;
  std::unique_ptr<data::ExportService> exports;
  Gtk::Window parent;
  std::optional<platform::Task<void>> sheet;
  int flushes = 0;
};

TEST_F(ExportSheetTest, ChipsFollowTheProjectType) {
  struct Case {
    format::ProjectType type;
    std::vector<std::string> chips;
  };
  const Case cases[] = {
      {format::ProjectType::novel, {"docx", "epub", "pdf", "markdown", "text", "scrivener"}},
      {format::ProjectType::shortStory, {"docx", "pdf", "epub", "markdown", "text", "scrivener"}},
      {format::ProjectType::stagePlay, {"fountain", "pdf", "text", "scrivener"}},
  };
  for (const auto& c : cases) {
    open("Book", c.type);
    for (std::size_t i = 0; i < c.chips.size(); ++i) {
      EXPECT_EQ(find<Gtk::ToggleButton>("export.format." + c.chips[i]).get_active(), i == 0) << c.chips[i];
    }
    EXPECT_FALSE(shown("export.format.fountain") && c.type == format::ProjectType::novel);
    EXPECT_TRUE(find<Gtk::CheckButton>("export.root.draftRoot").get_active());
    EXPECT_FALSE(find<Gtk::CheckButton>("export.root.researchRoot").get_active());
    static_cast<Gtk::Window*>(find<Gtk::Widget>("export.sheet").get_toplevel())->close();
    runUntilIdle();
  }
}

// Tab goes from one format to the next: each format is one stop.
// The chosen format is drawn filled; the others alike, unfilled.
TEST_F(ExportSheetTest, TheChosenFormatDrawsUnlikeTheOthers) {
  applyTheme(buildTheme(TavroThemeKind::paper));
  open("Harbour Lights", format::ProjectType::novel);
  ASSERT_TRUE(find<Gtk::ToggleButton>("export.format.docx").get_active());
  auto& sheet = find<Gtk::Widget>("export.sheet");
  static_cast<Gtk::Window*>(sheet.get_toplevel())->check_resize();
  runUntilIdle();
  const fs::path png = ui::testing::savePng(sheet, "export-chosen-format");
  const auto ground = [&](const std::string& key) {
    const std::map<std::uint32_t, int> counts = ui::testing::pixelsIn(png, sheet, find<Gtk::Widget>(key));
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  };
  EXPECT_NE(ground("export.format.docx"), ground("export.format.epub"));
  EXPECT_EQ(ground("export.format.epub"), ground("export.format.pdf"));
}

TEST_F(ExportSheetTest, EachFormatIsOneTabStop) {
  open("Book", format::ProjectType::novel);
  auto& window = *static_cast<Gtk::Window*>(find<Gtk::Widget>("export.sheet").get_toplevel());
  ui::testing::activate(window);
  find<Gtk::ToggleButton>("export.format.docx").grab_focus();
  runUntilIdle();
  for (const char* next : {"epub", "pdf", "markdown", "text", "scrivener"}) {
    ui::testing::pressKeyIn(window, GDK_KEY_Tab);
    const Gtk::Widget* focused = window.get_focus();
    EXPECT_EQ(focused ? platform::ui::keyOf(*focused) : "", std::string("export.format.") + next);
  }
}

TEST_F(ExportSheetTest, SavingShowsTheFileNameAndCancellingShowsNothing) {
  open("The Road", format::ProjectType::novel);
  files.savePath = "/home/author/The Road.docx";
  EXPECT_EQ(press("export.save"), "Saved The Road.docx");
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(files.suggestedNames.back(), "The Road.docx");
  EXPECT_TRUE(std::string(files.savedBytes.begin(), files.savedBytes.end()).starts_with("PK"));

  files.savePath.reset();
  EXPECT_EQ(press("export.share"), "");
  picture("export-sheet-novel");
}

TEST_F(ExportSheetTest, RootsAndScrivenerDecideWhatTheButtonsAllow) {
  open("The Road", format::ProjectType::novel);
  for (const char* root : {"frontMatterRoot", "draftRoot", "backMatterRoot"}) {
    find<Gtk::CheckButton>(std::string("export.root.") + root).set_active(false);
  }
  runUntilIdle();
  EXPECT_FALSE(find<Gtk::Button>("export.save").get_sensitive());
  EXPECT_FALSE(find<Gtk::Button>("export.share").get_sensitive());

  find<Gtk::ToggleButton>("export.format.scrivener").set_active(true);
  runUntilIdle();
  EXPECT_TRUE(shown("export.scrivener.note"));
  EXPECT_FALSE(shown("export.breaks"));
  EXPECT_FALSE(find<Gtk::Button>("export.save").get_sensitive());

  find<Gtk::CheckButton>("export.root.draftRoot").set_active(true);
  runUntilIdle();
  files.folder = (library.root / "out").string();
  fs::create_directories(*files.folder);
  EXPECT_EQ(press("export.save"), "Saved The Road.scriv: open it in Scrivener");
  picture("export-sheet-scrivener");
  // A second package of that name is refused, and the sheet stays usable.
  EXPECT_TRUE(press("export.save").starts_with("Couldn't export: ")) << find<Gtk::Label>("export.message").get_text();
  EXPECT_NE(find<Gtk::Label>("export.message").get_text().raw().find("There is already a project with that name there"),
            std::string::npos);
  EXPECT_TRUE(find<Gtk::Button>("export.save").get_sensitive());

  files.savePath = "/home/author/The Road.scriv.zip";
  EXPECT_EQ(press("export.share"), "Shared The Road.scriv.zip");
}

// The pointer picks the plain-text chip of a screenplay and saves.
TEST_F(ExportSheetTest, AScreenplayIsExportedWithThePointer) {
  open("The Road", format::ProjectType::screenplay);
  platform::testing::waitUntil([&] { return find<Gtk::Widget>("export.save").get_mapped(); }, std::chrono::seconds(10));
  EXPECT_TRUE(find<Gtk::ToggleButton>("export.format.fountain").get_active());
  EXPECT_FALSE(shown("export.format.docx"));
  picture("export-sheet-screenplay");

  ui::testing::clickWithPointer("export.format.text");
  EXPECT_TRUE(find<Gtk::ToggleButton>("export.format.text").get_active());
  EXPECT_FALSE(find<Gtk::ToggleButton>("export.format.fountain").get_active());
  files.savePath = "/home/author/The Road.txt";
  ui::testing::clickWithPointer("export.save");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return shown("export.message"); }, std::chrono::seconds(30)));
  EXPECT_EQ(find<Gtk::Label>("export.message").get_text(), "Saved The Road.txt");
  EXPECT_EQ(files.suggestedNames.back(), "The Road.txt");
}

// The author closed the sheet, not the export: it runs on to the save
// dialog and saves the file, and nothing is left to show its outcome.
TEST_F(ExportSheetTest, ClosingTheSheetDuringAnExportLetsItRunOnAndSave) {
  open("The Road", format::ProjectType::novel);
  files.savePath = "/home/author/The Road.docx";
  find<Gtk::Button>("export.save").clicked();
  EXPECT_TRUE(shown("export.progress"));
  static_cast<Gtk::Window*>(find<Gtk::Widget>("export.sheet").get_toplevel())->close();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return sheet->isDone(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !files.suggestedNames.empty(); }, std::chrono::seconds(30)))
      << "the export stopped with the sheet";
  EXPECT_EQ(files.suggestedNames.back(), "The Road.docx");
  EXPECT_TRUE(std::string(files.savedBytes.begin(), files.savedBytes.end()).starts_with("PK"));
  runUntilIdle();
  EXPECT_FALSE(ui::testing::findInAnyWindow("export.sheet"));
  EXPECT_FALSE(ui::testing::findInAnyWindow("export.message"));
}

}  // namespace
}  // namespace tavro::ui::library
