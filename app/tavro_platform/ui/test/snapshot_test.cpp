/*
 * Compares the picture taken of a widget, in memory and as a PNG, with a swatch whose colours are
 * known. The window stays hidden until showWindow(), because one test needs it so; a picture can
 * be taken only after that call. Files go into a temporary folder made for each test.
 */
#include "tavro_platform/ui/snapshot.hpp"
#include "gtk_test_init.hpp"

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tavro::platform::ui {
namespace {

// A 40 x 20 swatch, red on the left half and blue on the right.
class Swatch : public Gtk::DrawingArea {
 public:
  Swatch() { set_size_request(40, 20); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cr->set_source_rgb(1, 0, 0);
    cr->rectangle(0, 0, 20, 20);
    cr->fill();
    cr->set_source_rgb(0, 0, 1);
    cr->rectangle(20, 0, 20, 20);
    cr->fill();
    return true;
  }
};

// Rows lie get_stride() bytes apart, which may be more than the pixels fill, so y steps in bytes
// and x in whole 32-bit pixels. Alpha is the top byte: opaque red reads 0xffff0000.
uint32_t pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  const unsigned char* row = image->get_data() + y * image->get_stride();
  return reinterpret_cast<const uint32_t*>(row)[x];
}

class SnapshotTest : public ::testing::Test {
 protected:
  // Before the fixture's widgets are made.
  static void SetUpTestSuite() { ensureGtk(); }

  void SetUp() override {
    window.add(swatch);
    folder = g_dir_make_tmp("tavro-snapshot-XXXXXX", nullptr);
    ASSERT_NE(folder, nullptr);
  }

  // g_rmdir removes only an empty folder, so the picture has to go first. Where a test saved none,
  // g_remove just fails and its result is ignored.
  void TearDown() override {
    g_remove((std::string(folder) + "/swatch.png").c_str());
    g_rmdir(folder);
    g_free(folder);
  }

  void showWindow() {
    window.show_all();
    window.check_resize();  // lays the window out now, not on the next frame
  }

  Gtk::Window window;
  Swatch swatch;
  gchar* folder = nullptr;
};

TEST_F(SnapshotTest, PicturesTheWidgetAtItsSize) {
  showWindow();
  auto image = snapshot(swatch);
  ASSERT_EQ(image->get_width(), 40);
  ASSERT_EQ(image->get_height(), 20);
  EXPECT_EQ(pixelAt(image, 0, 0), 0xffff0000u);
  // Columns 19 and 20 are the two sides of the seam, so a picture shifted sideways by one pixel
  // fails here or on the next line.
  EXPECT_EQ(pixelAt(image, 19, 19), 0xffff0000u);
  EXPECT_EQ(pixelAt(image, 20, 0), 0xff0000ffu);
  EXPECT_EQ(pixelAt(image, 39, 19), 0xff0000ffu);
}

TEST_F(SnapshotTest, SavesAPngThatReadsBackAsTheSamePicture) {
  showWindow();
  const std::string path = std::string(folder) + "/swatch.png";
  saveSnapshotPng(swatch, path);
  auto read = Cairo::ImageSurface::create_from_png(path);
  ASSERT_EQ(read->get_width(), 40);
  ASSERT_EQ(read->get_height(), 20);
  EXPECT_EQ(pixelAt(read, 5, 5), 0xffff0000u);
  EXPECT_EQ(pixelAt(read, 35, 5), 0xff0000ffu);
}

TEST_F(SnapshotTest, RefusesWhatCannotBePicturedOrWritten) {
  EXPECT_THROW(snapshot(swatch), std::logic_error) << "a hidden window draws nothing";
  showWindow();
  const std::string path = std::string(folder) + "/missing/swatch.png";
  try {
    saveSnapshotPng(swatch, path);
    ADD_FAILURE() << "wrote into a folder that does not exist";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tavro::platform::ui
