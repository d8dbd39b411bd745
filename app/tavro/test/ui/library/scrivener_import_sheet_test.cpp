// The Scrivener import sheet while an import runs, fed the states its
// holder gives, with a picture of it in the light and the dark look.
#include "../../../src/ui/library/scrivener_sheet_parts.hpp"
#include "../../bloc/fake_file_service.hpp"
#include "../../bloc/shell_test_library.hpp"
#include "../pointer_input.hpp"
#include "../view_test_support.hpp"
#include "tavro/ui/bundled_fonts.hpp"
#include "tavro/ui/tavro_theme.hpp"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

namespace tavro::ui::library {
namespace {

using bloc::ScrivImportPhase;
using bloc::ScrivImportState;

// The import's holder, told where the import stands by the test.
class ShownImport : public bloc::ScrivenerImportCubit {
 public:
  using ScrivenerImportCubit::ScrivenerImportCubit;
  void show(ScrivImportState state) { emit(std::move(state)); }
};

ScrivImportState importing(std::int64_t done, std::int64_t total) {
  ScrivImportState state;
  state.phase = ScrivImportPhase::importing;
  state.packageName = "Novel.scriv";
  state.done = done;
  state.total = total;
  return state;
}

template <typename W>
W& keyed(const std::string& key) {
  return dynamic_cast<W&>(testing::keyedInAnyWindow(key));
}

// The labels shown in the keyed part, in order.
std::vector<std::string> textsIn(const std::string& key) {
  std::vector<Gtk::Label*> labels;
  testing::collect(keyed<Gtk::Widget>(key), labels);
  std::vector<std::string> texts;
  for (Gtk::Label* label : labels) texts.push_back(label->get_text());
  return texts;
}

// The counted progress of a running import, moved along as the holder
// reports items; a picture of it in each look shows the bar and its words.
TEST(ScrivenerImportSheet, ShowsTheImportsProgressInEachLook) {
  testing::ensureGtk();
  registerBundledFonts(std::filesystem::path(TAVRO_TEST_DATA_DIR) / "fonts");
  bloc::testing::TestLibrary library;
  data::ScrivenerImportService service(library.repository);
  bloc::testing::FakeFileService files;
  ShownImport importer(service, files);
  importer.show(importing(120, 400));
  Gtk::Window parent;
  testing::settleAt(parent, 720, 640);
  auto sheet = showScrivenerImportSheet(parent, importer);
  ASSERT_TRUE(platform::testing::waitUntil([] { return testing::findInAnyWindow("scriv.sheet.importing"); },
                                           std::chrono::seconds(30)));
  auto& window = dynamic_cast<Gtk::Window&>(*keyed<Gtk::Widget>("scriv.sheet").get_toplevel());
  const std::string kWords = "120 of 400 items. Import a copy; your Scrivener project isn’t changed.";
  EXPECT_EQ(textsIn("scriv.sheet.importing"), (std::vector<std::string>{"Importing Novel.scriv…", kWords, "Cancel"}));
  auto* bar = &keyed<Gtk::ProgressBar>("scriv.progress");
  EXPECT_DOUBLE_EQ(bar->get_fraction(), 0.3);

  for (const auto& [kind, look] : {std::pair{TavroThemeKind::light, "light"}, {TavroThemeKind::dark, "dark"}}) {
    applyTheme(buildTheme(kind));
    testing::layOutNow(window);
    platform::testing::runUntilIdle();
    const auto picture = testing::savePng(window, std::string("scrivener-importing-") + look);
    EXPECT_GT(testing::inkIn(picture, window, *bar), 30) << look;
    EXPECT_GT(testing::inkIn(picture, window, keyed<Gtk::Widget>("scriv.cancel")), 30) << look;
  }
  applyTheme(buildTheme(TavroThemeKind::paper));

  // Later reports move the same bar and its words; nothing is built anew.
  importer.show(importing(300, 400));
  platform::testing::runUntilIdle();
  EXPECT_EQ(&keyed<Gtk::ProgressBar>("scriv.progress"), bar);
  EXPECT_DOUBLE_EQ(bar->get_fraction(), 0.75);
  EXPECT_EQ(textsIn("scriv.sheet.importing").at(1),
            "300 of 400 items. Import a copy; your Scrivener project isn’t changed.");

  // Once done, the sheet closes itself with the holder's state.
  ScrivImportState done = importing(400, 400);
  done.phase = ScrivImportPhase::done;
  importer.show(done);
  EXPECT_EQ(platform::testing::waitUntilDone(sheet), done);
}

}  // namespace
}  // namespace tavro::ui::library
