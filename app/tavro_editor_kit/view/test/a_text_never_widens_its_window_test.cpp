// A view of a document, kept to a readable measure as Write keeps it, in a
// window given one width after another asks for no width its paragraphs
// hold. A line of a contents page (tabs, a letter, a dash, a title in
// right-to-left words, tabs and a page number) is laid out by Pango wider
// than the measure at some widths; the view asked for the widest line and
// its margins, and so widened its window, whose margins grew with it.
#include "view_test_support.hpp"

#include <ostream>

namespace tavro::editor_kit::view {
namespace {

using namespace testing;

constexpr int kMeasure = 680;
constexpr int kLeastSide = 24;

std::u16string contentsLine(const std::u16string& letter, const std::u16string& title) {
  return u"\t\t\t" + letter + u"\t-\t" + title + u"\t\t8";
}

struct Held {
  const char* name;
  std::vector<std::u16string> paragraphs;
};

void PrintTo(const Held& held, std::ostream* out) { *out << held.name; }

// A view of the paragraphs in a window of its own, kept to the measure.
struct ShownView {
  explicit ShownView(const std::vector<std::u16string>& texts)
      : editor(paragraphs(texts), EditorOptions{}), view(editor, standardStyle) {
    view.keepMeasure(kMeasure, kLeastSide);
    window.set_default_size(600, 400);
    window.add(view);
    window.show_all();
  }
  ~ShownView() {
    window.hide();
    window.remove();
    drainEvents();
  }

  // Sizes the window so and waits until the view is laid out at it; the
  // width the view then asks for.
  std::pair<int, int> widthAskedAt(int width) {
    window.resize(width, 400);
    runUntil([&] { return view.get_allocated_width() == width; });
    EXPECT_TRUE(paintOnce(window));
    int minimum = 0, natural = 0;
    view.get_preferred_width(minimum, natural);
    return {minimum, natural};
  }

  Editor editor;
  DocumentView view;
  Gtk::Window window;
};

class ATextNeverWidensItsWindow : public ::testing::TestWithParam<Held> {
 protected:
  static void SetUpTestSuite() { static auto app = Gtk::Application::create("org.tavro.editorkit.widthtest"); }
};

// The view asks for the width an empty one asks for at each width of the
// window, and the window keeps that width. The journeys give the window
// every width; a few show what the view asks.
TEST_P(ATextNeverWidensItsWindow, TheViewAsksForTheWidthAnEmptyOneAsksFor) {
  ShownView empty({u""});
  ShownView holding(GetParam().paragraphs);
  for (int width = 600; width <= 1280; width += 170) {
    const auto [least, natural] = empty.widthAskedAt(width);
    EXPECT_EQ(holding.widthAskedAt(width), std::pair(least, natural)) << "in a window " << width << " pixels wide";
    EXPECT_EQ(holding.view.get_allocated_width(), width);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, ATextNeverWidensItsWindow,
    ::testing::Values(Held{"Arabic",
                           {contentsLine(u"\u062F",
                                         u"\u062A\u0642\u0631\u064A\u0631 \u0627\u0644\u0623\u0645\u064A\u0646 "
                                         u"\u0627\u0644\u0639\u0627\u0645 \u0639\u0646 \u0623\u0639\u0645\u0627\u0644 "
                                         u"\u0627\u0644\u0645\u0646\u0638\u0645\u0629 \u0641\u064A "
                                         u"\u0627\u0644\u0633\u0646\u0629")}},
                      Held{"Hebrew",
                           {contentsLine(u"\u05D3",
                                         u"\u05D3\u05D5\u05D7 \u05D4\u05DE\u05D6\u05DB\u05D9\u05E8 "
                                         u"\u05D4\u05DB\u05DC\u05DC\u05D9 \u05E2\u05DC "
                                         u"\u05E2\u05D1\u05D5\u05D3\u05EA \u05D4\u05D0\u05E8\u05D2\u05D5\u05DF "
                                         u"\u05D1\u05E9\u05E0\u05D4 \u05D4\u05D7\u05D5\u05DC\u05E4\u05EA")}},
                      Held{"Latin",
                           {contentsLine(u"a", u"Report of the Secretary-General on the work of the Organization")}},
                      Held{"LongWord", {std::u16string(39'994, u'x') + u" moon"}}),
    [](const ::testing::TestParamInfo<Held>& info) { return info.param.name; });

}  // namespace
}  // namespace tavro::editor_kit::view
