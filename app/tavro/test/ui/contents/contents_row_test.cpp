// A contents row that takes one look after another shows exactly what a row
// made for the last look shows: every change a row can see, alone and in
// runs that hide a control and show it again for another node.
#include "../row_description.hpp"
#include "../view_test_support.hpp"

#include <tavro/ui/contents/contents_row.hpp>
#include <tavro/ui/contents/row_icon_button.hpp>

#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/listboxrow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

namespace tavro::ui::contents {
namespace {

using format::NodeKind;
using ui::testing::describe;

// Sets just what tells one text row from another; the fields not named keep RowLook's defaults, so
// two looks built here differ only in id and title until a case changes more.
RowLook scene(const std::string& id, const std::string& title) {
  RowLook look;
  look.id = id;
  look.kind = NodeKind::text;
  look.title = title;
  look.depth = 2;
  return look;
}

// Starts from a scene's look and overrides it, so a run from a scene to a chapter changes kind,
// depth, child count and perhaps the chevron at once.
RowLook chapter(const std::string& id, const std::string& title, bool expanded) {
  RowLook look = scene(id, title);
  look.kind = NodeKind::folder;
  look.depth = 1;
  look.childCount = 40;
  look.expanded = expanded;
  return look;
}

// Takes its look by value, so the const look a case passes in stays a browsing look and can serve
// as the other end of the same run.
RowLook moving(RowLook look, bool selected = false) {
  look.moveMode = true;
  look.selected = selected;
  return look;
}

// The change is made to the parameter's own copy and that copy is returned, which lets many cases
// derive from one const look without affecting each other.
RowLook with(RowLook look, const std::function<void(RowLook&)>& change) {
  change(look);
  return look;
}

// As every row but a root's is while a row of the list shows a synopsis.
RowLook keepingASynopsisLine(RowLook look, const std::string& synopsis = "") {
  // The line and its text are separate fields: a look may keep room for a synopsis while the text
  // is empty. Called without a second argument this also clears a synopsis the look already had,
  // which the order test relies on to turn its full look into one with an empty line.
  look.synopsisLine = true;
  look.synopsis = synopsis;
  return look;
}

// Here the child count is the only variable, so trash(0) and trash(3) differ in nothing but
// whether there is something to empty, and how much.
RowLook trash(std::size_t items) {
  RowLook look;
  look.id = "trash";
  look.kind = NodeKind::trashRoot;
  look.title = "Trash";
  look.childCount = items;
  return look;
}

// A run needs at least one look, as the test takes its front and its back without checking.
// Neighbouring looks must differ, because each step is expected to report a change.
struct LookRun {
  const char* name;
  std::vector<RowLook> looks;  // shown one after another; the row is made for the first
};

// Stands in for the screen: what a row asks for is written to a list as a verb and an id, so a
// test can compare both the requests and their order. The callbacks capture the fixture, so a row
// must not outlive it; the tests keep theirs as locals.
class ContentsRowInPlace : public ::testing::Test, public ui::testing::GtkStarted {
 protected:
  ContentsRowInPlace() {
    actions_.toggleExpanded = [this](const std::string& id) { asked_.push_back("expand " + id); };
    actions_.toggleSelected = [this](const std::string& id) { asked_.push_back("select " + id); };
    // The widget and the event that would place the menu are ignored; only the node asked about is
    // recorded.
    actions_.openMenu = [this](const std::string& id, Gtk::Widget&, const GdkEvent*) {
      asked_.push_back("menu " + id);
    };
    actions_.emptyTrash = [this] { asked_.push_back("empty"); };
    // Drags are accepted and not recorded, so an empty list of requests says nothing about them.
    actions_.dropAt = [](const std::string&, double) {};
    actions_.dragOver = [](const std::string&, double) {};
  }
  RowActions actions_;
  std::vector<std::string> asked_;
};

// Each run is played on one row, and the result is compared with a second row constructed directly
// from the run's last look. Anything left over from an earlier look shows up as a difference
// between the two descriptions.
TEST_F(ContentsRowInPlace, ARowShowsWhatAFreshRowForItsLastLookShows) {
  const RowLook one = scene("s1", "The ferry");
  const RowLook two = scene("s2", "A forged letter");
  const RowLook open = chapter("c1", "Chapter 1", true);
  const std::vector<LookRun> runs{
      {"renamed", {one, with(one, [](RowLook& l) { l.title = "The night ferry"; })}},
      {"synopsis and status come",
       {one, with(one,
                  [](RowLook& l) {
                    l.synopsis = "She lies to her sister";
                    l.status = "First draft";
                    l.labelColour = 0xff3366cc;
                  })}},
      {"synopsis and status go",
       {with(one,
             [](RowLook& l) {
               l.synopsis = "She lies";
               l.status = "Done";
               l.labelColour = 0xff3366cc;
             }),
        one}},
      {"opened in the editor", {one, with(one, [](RowLook& l) { l.open = true; })}},
      {"move mode on", {one, moving(one)}},
      {"move mode off", {moving(one, true), one}},
      {"selected in move mode", {moving(one), moving(one, true)}},
      {"chapter collapsed", {open, chapter("c1", "Chapter 1", false)}},
      {"chapter expanded", {chapter("c1", "Chapter 1", false), open}},
      {"another scene after a collapse above", {one, two}},
      {"another scene of the same title", {one, with(two, [](RowLook& l) { l.title = "The ferry"; })}},
      {"a chapter after a collapse above", {one, open}},
      {"a scene where a chapter was", {open, one}},
      {"deeper after a reorder", {one, with(two, [](RowLook& l) { l.depth = 3; })}},
      {"another node in move mode", {moving(one, true), moving(two)}},
      {"move mode on and off", {one, moving(one), one}},
      {"move mode off, another node, move mode on", {moving(one, true), one, two, moving(two)}},
      {"move mode on, another node, move mode off", {one, moving(one), moving(open), open}},
      {"the trash fills", {trash(0), trash(3)}},
      {"the trash empties", {trash(3), trash(0)}},
      {"the trash empties and fills", {trash(3), trash(0), trash(2)}},
      {"a scene where the trash was", {trash(3), one}},
      {"a synopsis's line kept", {one, keepingASynopsisLine(one)}},
      {"a synopsis's line no longer kept", {keepingASynopsisLine(open), open}},
      {"a synopsis comes into its kept line", {keepingASynopsisLine(one), keepingASynopsisLine(one, "She lies")}},
      {"a synopsis goes, its line kept", {keepingASynopsisLine(one, "She lies"), keepingASynopsisLine(one)}},
      {"a chapter where a scene with a synopsis was",
       {keepingASynopsisLine(two, "A letter"), keepingASynopsisLine(open)}},
      {"audio rendered",
       {one, with(one,
                  [](RowLook& l) {
                    l.audio = AudioMark{AudioMark::Kind::rendered, 1, 1};
                  })}},
      {"audio follows another node",
       {with(one,
             [](RowLook& l) {
               l.audio = AudioMark{AudioMark::Kind::queued, 0, 1};
             }),
        with(two,
             [](RowLook& l) {
               l.audio = AudioMark{AudioMark::Kind::queued, 0, 1};
             })}},
  };
  for (const LookRun& run : runs) {
    SCOPED_TRACE(run.name);
    ContentsRow row(run.looks.front(), actions_);
    // Starts at the second look, since the constructor has already shown the first. Every step
    // must return true, the sign that the row saw a difference.
    for (std::size_t i = 1; i < run.looks.size(); ++i) EXPECT_TRUE(row.show(run.looks[i]));
    EXPECT_FALSE(row.show(run.looks.back())) << "the same look again changes nothing";
    ContentsRow fresh(run.looks.back(), actions_);
    // show_all comes before the comparison on purpose: it tries to show every child, so a control
    // the row has hidden must withstand it or it would appear in the description.
    row.show_all();
    fresh.show_all();
    const ui::testing::WidgetDescription shown = describe(row);
    EXPECT_EQ(shown.shown, describe(fresh).shown);
    // Checks the ids of all looks in the run, not just the last: after s1 then s2, a hidden
    // control keyed for either would be found by a lookup. The dot before and the line end after
    // the id make it match a whole last part, so s1 is not found in a key ending in s12.
    for (const RowLook& look : run.looks) {
      EXPECT_EQ(shown.hiddenKeys.find("." + look.id + "\n"), std::string::npos)
          << "a hidden control answers to a row's key:\n"
          << shown.hiddenKeys;
    }
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(asked_.empty()) << "showing a look asks nothing of the screen: " << asked_.front();
    // Cleared so that a request made in one run is not reported again for the next.
    asked_.clear();
  }
}

// The parts of a row, left to right, as the eye meets them: each shown
// child of the row's line in one word, a column as its parts in brackets.
std::string partsInOrder(Gtk::Widget& widget) {
  // A hidden widget gives an empty string, which the loop over the parent's children skips; its
  // own children are therefore not visited either.
  if (!widget.get_visible()) return "";
  if (dynamic_cast<Gtk::DrawingArea*>(&widget)) return "dot";
  if (dynamic_cast<Gtk::Spinner*>(&widget)) return "rendering";
  if (auto* image = dynamic_cast<Gtk::Image*>(&widget)) return "icon:" + image->property_icon_name().get_value();
  // Must come before the container case: a button is a container too, and this one has no child to
  // describe, so the walk below would return nothing and the button would vanish from the result.
  if (auto* button = dynamic_cast<RowIconButton*>(&widget)) return "button:" + button->iconName();
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) return "\"" + label->get_text() + "\"";
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  // An unexpected kind of widget is named by its type, so it spoils the comparison visibly instead
  // of being passed over.
  if (!container) return G_OBJECT_TYPE_NAME(widget.gobj());
  std::string parts;
  for (Gtk::Widget* child : container->get_children()) {
    const std::string part = partsInOrder(*child);
    if (part.empty()) continue;
    if (!parts.empty()) parts += " ";
    parts += part;
  }
  // The box directly inside the list row is the line itself and gets no brackets; a box any deeper
  // is a column. A column left visible with nothing in it reads as [], so an empty leftover column
  // also fails the comparison.
  const bool column = dynamic_cast<Gtk::Box*>(&widget) && !dynamic_cast<Gtk::ListBoxRow*>(widget.get_parent());
  return column ? "[" + parts + "]" : parts;
}

// The expected parts are written in the notation partsInOrder returns, so a change to that
// notation means changing these strings too.
struct RowOrder {
  const char* name;
  RowLook look;
  const char* parts;
};

// Whatever a row held before, its parts stand in one order: the leading
// control, the label's dot, the title over its synopsis, the status, the
// audio mark and the trailing control.
TEST_F(ContentsRowInPlace, ARowShowsItsPartsInTheOrderOfTheLine) {
  const RowLook plain = scene("s1", "The ferry");
  const RowLook full = with(plain, [](RowLook& l) {
    l.labelColour = 0xff3366cc;
    l.synopsis = "She lies to her sister";
    l.status = "First draft";
    l.audio = AudioMark{AudioMark::Kind::rendered, 1, 1};
  });
  const std::vector<RowOrder> orders{
      {"everything", full,
       "icon:text-x-generic-symbolic dot [\"The ferry\" \"She lies to her sister\"] \"First draft\" "
       "icon:audio-headphones-symbolic button:view-more-symbolic"},
      {"no synopsis", with(full, [](RowLook& l) { l.synopsis.clear(); }),
       "icon:text-x-generic-symbolic dot \"The ferry\" \"First draft\" icon:audio-headphones-symbolic "
       "button:view-more-symbolic"},
      {"no status", with(full, [](RowLook& l) { l.status.clear(); }),
       "icon:text-x-generic-symbolic dot [\"The ferry\" \"She lies to her sister\"] "
       "icon:audio-headphones-symbolic button:view-more-symbolic"},
      {"no synopsis, its line kept", keepingASynopsisLine(full),
       "icon:text-x-generic-symbolic dot [\"The ferry\" \"\"] \"First draft\" icon:audio-headphones-symbolic "
       "button:view-more-symbolic"},
      {"status and synopsis only", with(plain, [](RowLook& l) {
         l.synopsis = "She lies to her sister";
         l.status = "First draft";
       }),
       "icon:text-x-generic-symbolic [\"The ferry\" \"She lies to her sister\"] \"First draft\" "
       "button:view-more-symbolic"},
  };
  // Four starting points: no optional part, all of them, a status alone and a synopsis alone. With
  // five target looks that makes twenty changes, in which parts have to be inserted between others
  // as well as added or removed.
  const std::vector<RowLook> before{plain, full, with(plain, [](RowLook& l) { l.status = "Done"; }),
                                    with(plain, [](RowLook& l) { l.synopsis = "A letter"; })};
  for (const RowOrder& order : orders) {
    SCOPED_TRACE(order.name);
    ContentsRow fresh(order.look, actions_);
    fresh.show_all();
    EXPECT_EQ(partsInOrder(fresh), order.parts) << "a row made for the look";
    for (const RowLook& earlier : before) {
      ContentsRow changed(earlier, actions_);
      // The result is not checked here, because the starting look can equal the target, as when
      // the full look follows itself, and show then reports no change.
      changed.show(order.look);
      changed.show_all();
      EXPECT_EQ(partsInOrder(changed), order.parts) << "a row that showed \"" << earlier.status << "\" / \""
                                                   << earlier.synopsis << "\" first";
    }
  }
}

// A title or a status of 39,000 letters, as a stranger's project may hold:
// a status once asked for its whole width, and the list passed it up to the
// window, tens of thousands of pixels wide.
TEST_F(ContentsRowInPlace, ALongTitleOrStatusAsksForNoMoreThanALine) {
  // Even at one pixel a letter this text would be 39,000 pixels wide, far over both limits below,
  // so a label asking for its whole text cannot pass.
  const std::string letters(39'000, 'w');
  const RowLook plain = scene("s1", "The ferry");
  const std::pair<const char*, RowLook> looks[] = {
      {"title", with(plain, [&](RowLook& l) { l.title = letters; })},
      {"status", with(plain, [&](RowLook& l) { l.status = letters; })},
      {"both, over a synopsis", with(plain,
                                     [&](RowLook& l) {
                                       l.title = letters;
                                       l.status = letters;
                                       l.synopsis = "A letter";
                                     })},
  };
  for (const auto& [what, look] : looks) {
    SCOPED_TRACE(what);
    // Covers both ways a row gets its look: from the constructor and from a later show. In the
    // first case the show below repeats the look and changes nothing.
    for (const bool fresh : {true, false}) {
      ContentsRow row(fresh ? look : plain, actions_);
      row.show(look);
      row.show_all();
      int minimum = 0;
      int natural = 0;
      // The minimum is what can force the window wider and the natural width is what the row would
      // like to have, so each has its own limit.
      row.get_preferred_width(minimum, natural);
      EXPECT_LE(minimum, 400) << (fresh ? "made for the look" : "shown after another");
      EXPECT_LE(natural, 1'600) << (fresh ? "made for the look" : "shown after another");
    }
  }
}

// A control kept hidden and shown again for another node acts for that node.
TEST_F(ContentsRowInPlace, AControlShownAgainActsForTheNodeItShowsNow) {
  // The row begins in move mode so that its tick box exists for s1, is hidden by the next two
  // looks and comes back for s2. A handler still bound to the first id would record s1.
  ContentsRow row(moving(scene("s1", "The ferry")), actions_);
  row.show(scene("s1", "The ferry"));
  row.show(chapter("c2", "Chapter 2", true));
  row.show(moving(scene("s2", "A forged letter")));
  row.show_all();
  auto* check = dynamic_cast<Gtk::CheckButton*>(platform::ui::findKeyed(row, "row.check.s2"));
  ASSERT_NE(check, nullptr);
  // Ticking emits the signal only if the box was not already ticked, so this also depends on the
  // look for s2 being unselected.
  check->set_active(true);
  row.show(chapter("c2", "Chapter 2", true));
  auto* expand = dynamic_cast<Gtk::Button*>(platform::ui::findKeyed(row, "row.expand.c2"));
  ASSERT_NE(expand, nullptr);
  expand->clicked();
  row.show(scene("s3", "Harbour lights"));
  auto* menu = dynamic_cast<Gtk::Button*>(platform::ui::findKeyed(row, "row.menu.s3"));
  ASSERT_NE(menu, nullptr);
  menu->clicked();
  // The exact list also shows that the looks in between asked for nothing, such as a selection
  // change when the ticked box gave way to the chapter's chevron.
  EXPECT_EQ(asked_, (std::vector<std::string>{"select s2", "expand c2", "menu s3"}));
}

// A row's icon buttons paint their icons themselves, and look exactly as a
// flat button holding the icon as an image does, in its size too, whichever
// icon they show.
TEST(RowIconButton, LooksAsAButtonHoldingItsIconAsAnImage) {
  // This test has no fixture to start GTK, so it does so itself before the first widget is
  // constructed.
  ui::testing::ensureGtk();
  Gtk::Window window;
  Gtk::Box box(Gtk::ORIENTATION_HORIZONTAL, 6);
  RowIconButton drawn("pan-end-symbolic");
  Gtk::Button held;
  held.get_style_context()->add_class("flat");
  box.pack_start(drawn, Gtk::PACK_SHRINK);
  box.pack_start(held, Gtk::PACK_SHRINK);
  // Without centring, the box would stretch both buttons to its own height and the comparison of
  // heights would prove nothing.
  for (Gtk::Button* button : {static_cast<Gtk::Button*>(&drawn), &held}) button->set_valign(Gtk::ALIGN_CENTER);
  window.add(box);
  // Paints one widget alone onto a surface of its allocated size, so its place in the window does
  // not matter. The surface is flushed before its memory is read, and the bytes are copied because
  // the surface ends with the call.
  const auto picture = [](Gtk::Widget& widget) {
    auto surface =
        Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, widget.get_allocated_width(), widget.get_allocated_height());
    auto context = Cairo::Context::create(surface);
    gtk_widget_draw(widget.gobj(), context->cobj());
    surface->flush();
    return std::vector<unsigned char>(surface->get_data(),
                                      surface->get_data() + surface->get_stride() * surface->get_height());
  };
  std::vector<unsigned char> first;
  for (const char* icon : {"pan-end-symbolic", "pan-down-symbolic", "view-more-symbolic"}) {
    SCOPED_TRACE(icon);
    drawn.setIcon(icon);
    held.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
    // The layout has to run after the icon changes, as the allocated sizes and the pictures are
    // read from it.
    ui::testing::settleAt(window, 200, 60);
    EXPECT_EQ(drawn.get_allocated_width(), held.get_allocated_width());
    EXPECT_EQ(drawn.get_allocated_height(), held.get_allocated_height());
    EXPECT_EQ(drawn.get_children().size(), 0u) << "the button holds no image of its own";
    const std::vector<unsigned char> shown = picture(drawn);
    EXPECT_TRUE(shown == picture(held)) << "the button looks as one holding the icon";
    if (first.empty()) {
      first = shown;
    } else {
      // Guards against two buttons that match because neither draws its icon: the second and third
      // pictures must differ from the first.
      EXPECT_FALSE(shown == first) << "another icon shows another picture";
    }
  }
}

}  // namespace
}  // namespace tavro::ui::contents
