/*
 * Lets the author choose a format and the parts of the project to export, then saves or shares the
 * result. Handlers change the chosen format and roots and call refresh(), which copies that state
 * back into the widgets. Save and Share both go through start() into the coroutine run(), which
 * marks the sheet busy, flushes the editor, writes the export and leaves a message. Closing the
 * sheet does not stop a run, so run() works on copies and checks a shared flag before it touches
 * the sheet again.
 */
#include "tavro/ui/library/export_sheet.hpp"

#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/shared/flow_of_controls.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"
#include "tavro/ui/shared/shown_name.hpp"

#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/separator.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include <algorithm>
#include <memory>

namespace tavro::ui::library {

using data::ExportFormat;
using format::NodeKind;
using platform::Task;
using platform::ui::keyed;

namespace {

// Gives the last part of a checkbox's widget key. Kinds other than the four roots give an empty
// text, and build() passes just those four.
std::string_view rootKeyName(NodeKind kind) {
  switch (kind) {
    case NodeKind::frontMatterRoot: return "frontMatterRoot";
    case NodeKind::draftRoot: return "draftRoot";
    case NodeKind::backMatterRoot: return "backMatterRoot";
    case NodeKind::researchRoot: return "researchRoot";
    default: return "";
  }
}

// The braces pick the iterator-range constructor here, since string iterators do not convert to
// bytes.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// "/books/Novel.epub" gives "Novel.epub". Without a slash find_last_of returns npos, npos + 1
// wraps to 0, and the whole text comes back.
std::string lastSegment(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The sheet's content. A run goes on when the sheet closes, the file saved
// or shared as asked, and then shows nothing: after every wait it uses only
// its own copies unless `alive` says the sheet is still there.
class ExportSheet : public Gtk::Box {
 public:
  // Needs an open project and at least one format for its type. The formats and roots must be set
  // before build() and refresh(), which make the chips from them and tick the boxes by them.
  ExportSheet(ExportSheetLinks links, SheetCloser<bool> closer)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), links_(std::move(links)), closer_(std::move(closer)) {
    const auto& project = *links_.session.current();
    formats_ = data::exportFormatsFor(project.meta.type);
    format_ = formats_.front();
    const auto& structure = project.structure;
    // Research is not among the initial roots, so its checkbox starts unticked.
    roots_ = {structure.frontMatter().id, structure.draft().id, structure.backMatter().id};
    build(project);
    refresh();
  }

  ~ExportSheet() override {
    *alive_ = false;
    // The timer's slot holds this, so it must not fire after the sheet is gone.
    pulseTimer_.disconnect();
  }

 private:
  void build(const data::OpenProject& project) {
    set_margin_start(24);
    set_margin_end(24);
    set_margin_bottom(24);
    pack_start(*textLabel("Export", "write-title"), Gtk::PACK_SHRINK);
    const auto& structure = project.structure;
    pack_start(*textLabel("Everything in " + platform::shownInSentence(structure.draft().title) +
                          ", in Contents order. Items you turned off in Info are left out."),
               Gtk::PACK_SHRINK);

    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_max_children_per_line(6);
    for (ExportFormat format : formats_) {
      auto* chip = keyed(Gtk::make_managed<Gtk::ToggleButton>(std::string(data::exportFormatLabel(format))),
                         "export.format." + std::string(data::exportFormatInfo(format).key));
      chip->get_style_context()->add_class("choice-chip");  // drawn filled while chosen
      chip->signal_toggled().connect([this, chip, format] {
        // refresh() sets the chips itself, and that emits toggled too; such signals are not
        // choices.
        if (updating_) return;
        // Clicking the chosen chip turns it off. The format then stays as it was, and refresh()
        // turns the chip on again, so one chip is always chosen.
        if (chip->get_active()) format_ = format;
        refresh();
      });
      chips_.emplace_back(format, chip);
      addToFlow(*chips, *chip);
    }
    pack_start(*chips, Gtk::PACK_SHRINK);

    scrivenerNote_ = keyed(textLabel("The whole project, for Scrivener 3: the manuscript, research, characters, "
                                     "places, notes and templates, with synopses, labels and status."),
                           "export.scrivener.note");
    pack_start(*scrivenerNote_, Gtk::PACK_SHRINK);

    for (const auto* root :
         {&structure.frontMatter(), &structure.draft(), &structure.backMatter(), &structure.research()}) {
      auto* check = keyed(Gtk::make_managed<Gtk::CheckButton>("Include " + root->title),
                          "export.root." + std::string(rootKeyName(root->kind)));
      showButtonLabelAsName(*check);
      check->signal_toggled().connect([this, check, id = root->id] {
        if (updating_) return;
        // Removing before adding keeps an id from standing twice. The order is that of ticking,
        // not of the book: unticking and ticking the front matter again leaves draft, back matter,
        // front matter.
        roots_.erase(std::remove(roots_.begin(), roots_.end(), id), roots_.end());
        if (check->get_active()) roots_.push_back(id);
        refresh();
      });
      rootChecks_.emplace_back(root->id, check);
      rootOptions_.pack_start(*check, Gtk::PACK_SHRINK);
    }
    auto* breaksRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    breaksRow->pack_start(*textLabel("Start chapters on a new page"), Gtk::PACK_EXPAND_WIDGET);
    keyed(&breaks_, "export.breaks");
    platform::ui::setAccessibleName(breaks_, "Start chapters on a new page");
    breaks_.set_active(true);
    breaks_.set_valign(Gtk::ALIGN_CENTER);
    // Connected after the switch is set on, which matches the initial value of chaptersOnNewPage_.
    breaks_.property_active().signal_changed().connect([this] { chaptersOnNewPage_ = breaks_.get_active(); });
    breaksRow->pack_start(breaks_, Gtk::PACK_SHRINK);
    rootOptions_.pack_start(*breaksRow, Gtk::PACK_SHRINK);
    pack_start(rootOptions_, Gtk::PACK_SHRINK);

    keyed(&progress_, "export.progress");
    platform::ui::setAccessibleName(progress_, "Exporting");
    pack_start(progress_, Gtk::PACK_SHRINK);
    keyed(&message_, "export.message");
    message_.set_xalign(0);
    message_.set_line_wrap(true);
    message_.set_selectable(true);
    pack_start(message_, Gtk::PACK_SHRINK);

    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    buttons->set_homogeneous(true);
    keyed(&save_, "export.save");
    save_.set_label("Save to…");
    save_.set_image_from_icon_name("document-save-symbolic");
    save_.set_always_show_image(true);
    save_.get_style_context()->add_class("outlined");
    save_.signal_clicked().connect([this] { start(false); });
    keyed(&share_, "export.share");
    share_.set_label("Share");
    share_.set_image_from_icon_name("emblem-shared-symbolic");
    share_.set_always_show_image(true);
    share_.get_style_context()->add_class("filled");
    share_.signal_clicked().connect([this] { start(true); });
    buttons->pack_start(save_);
    buttons->pack_start(share_);
    pack_start(*buttons, Gtk::PACK_SHRINK);

    pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    if (links_.programLibrary) {
      pack_start(*actionRow("export.audiobook", "audio-x-generic-symbolic", "Audiobook…",
                            "The whole book read aloud, as MP3, Ogg Opus or FLAC",
                            [this] {
                              // Copied out first, because dismissing the sheet may destroy it
                              // together with links_.
                              auto open = links_.openAudiobook;
                              closer_.dismiss();
                              if (open) open();
                            }),
                 Gtk::PACK_SHRINK);
    } else {
      auto* missing = actionRow("export.audiobook.missing", "audio-x-generic-symbolic", "Audiobook",
                                "Not in this version: it needs natural voices", [] {});
      // The row stays visible but greyed out, so the author learns why there is no audiobook.
      missing->set_sensitive(false);
      pack_start(*missing, Gtk::PACK_SHRINK);
    }
  }

  // Brings the widgets in line with format_, roots_, busy_ and outcome_. It has to be called after
  // a change to any of them, as nothing else updates the view.
  void refresh() {
    // set_active emits toggled when it changes a button. Without this flag the handlers would edit
    // roots_ while it is being read here and call refresh() again.
    updating_ = true;
    for (auto& [format, chip] : chips_) chip->set_active(format == format_);
    for (auto& [id, check] : rootChecks_) {
      check->set_active(std::find(roots_.begin(), roots_.end(), id) != roots_.end());
    }
    updating_ = false;
    const bool scrivener = data::exportFormatInfo(format_).wholeProject;
    scrivenerNote_->set_visible(scrivener);
    rootOptions_.set_visible(!scrivener);
    // Goes with set_visible here and below: a later show_all() on a parent would otherwise reveal
    // the parts that are hidden now.
    rootOptions_.set_no_show_all(scrivener);
    scrivenerNote_->set_no_show_all(!scrivener);
    const bool ready = !busy_ && !roots_.empty();
    save_.set_sensitive(ready);
    share_.set_sensitive(ready);
    progress_.set_visible(busy_);
    progress_.set_no_show_all(!busy_);
    message_.set_text(outcome_.value_or(""));
    message_.set_visible(outcome_.has_value());
    message_.set_no_show_all(!outcome_);
  }

  void start(bool sharing) {
    if (busy_) return;
    // alive_ is passed as an argument because a coroutine keeps its parameters in its own frame,
    // where the flag outlasts the sheet.
    platform::detach(run(sharing, alive_));
  }

  // The pulse shows that work goes on; the writers give no fractions.
  void pulse() {
    // Assigning a new connection does not disconnect the old one, so two timers could otherwise
    // pulse the bar together.
    pulseTimer_.disconnect();
    pulseTimer_ = Glib::signal_timeout().connect(
        [this] {
          progress_.pulse();
          // Returning false ends the timer, so it stops by itself at the first tick after busy_ is
          // cleared.
          return busy_;
        },
        120);
  }

  // Carries out one export from flushing the editor to the message. Members are read before the
  // first wait; afterwards the sheet may be gone, and just the copies and alive may be used until
  // the flag has been checked.
  Task<void> run(bool sharing, std::shared_ptr<bool> alive) {
    busy_ = true;
    outcome_.reset();
    refresh();
    pulse();
    const ExportFormat format = format_;
    const bool chapters = chaptersOnNewPage_;
    const std::vector<std::string> roots = roots_;
    const ExportSheetLinks links = links_;
    std::optional<std::string> outcome;
    try {
      // Awaited before anything is written, so that the export starts after the editor's flush has
      // finished.
      Task<void> flushing = links.flushEditor();
      co_await flushing;
      // A whole-project format is saved as files in a folder the author picks. When shared it
      // takes the other branch and goes out as a single file, like the other formats.
      if (data::exportFormatInfo(format).wholeProject && !sharing) {
        Task<std::optional<std::string>> choosing = links.files.pickFolder("");
        std::optional<std::string> directory = co_await choosing;
        // Without a folder nothing is written, and the empty outcome leaves the sheet without a
        // message. A share or save that is not completed ends the same way.
        if (directory) {
          Task<std::string> writing = links.exports.writeScrivener(*directory);
          std::string path = co_await writing;
          outcome = "Saved " + lastSegment(path) + ": open it in Scrivener";
        }
      } else {
        Task<std::string> exporting = links.exports.exportFile(format, chapters, roots);
        std::string bytes = co_await exporting;
        const std::string name = links.exports.fileName(format);
        if (sharing) {
          Task<bool> sharingTask = links.files.share(name, bytesOf(bytes));
          if (co_await sharingTask) outcome = "Shared " + name;
        } else {
          Task<std::optional<std::string>> saving = links.files.saveAs(name, bytesOf(bytes));
          // Named as the author named it in the dialog.
          if (std::optional<std::string> saved = co_await saving) outcome = "Saved " + lastSegment(*saved);
        }
      }
    } catch (const platform::CancelledError&) {
      co_return;
    } catch (const std::exception& error) {
      // Failures at any step, from the flush to the save dialog, end up as this message in the
      // sheet.
      outcome = std::string("Couldn't export: ") + error.what();
    }
    // Must come before the first use of a member: when the sheet has closed, the result is dropped
    // here.
    if (!*alive) co_return;
    busy_ = false;
    outcome_ = outcome;
    refresh();
  }

  ExportSheetLinks links_;
  SheetCloser<bool> closer_;
  std::vector<ExportFormat> formats_;
  ExportFormat format_;
  std::vector<std::string> roots_;
  bool chaptersOnNewPage_ = true;
  bool busy_ = false;
  // True while refresh() sets the chips and checkboxes, so their handlers ignore those signals.
  bool updating_ = false;
  // The last run's message; empty hides the label. It is cleared when the next run begins.
  std::optional<std::string> outcome_;
  // Plain pointers: the chips are managed widgets that belong to their container.
  std::vector<std::pair<ExportFormat, Gtk::ToggleButton*>> chips_;
  std::vector<std::pair<std::string, Gtk::CheckButton*>> rootChecks_;
  Gtk::Label* scrivenerNote_ = nullptr;
  Gtk::Box rootOptions_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Switch breaks_;
  Gtk::ProgressBar progress_;
  Gtk::Label message_;
  Gtk::Button save_;
  Gtk::Button share_;
  sigc::connection pulseTimer_;
  // Shared with the runs, which read it after the sheet itself may have been destroyed.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

Task<void> showExportSheet(Gtk::Window& parent, ExportSheetLinks links) {
  SheetOptions options;
  options.key = "export.sheet";
  Task<std::optional<bool>> closing =
      showModalSheet<bool>(parent, options, [links = std::move(links)](SheetCloser<bool> closer) -> Gtk::Widget* {
        return Gtk::make_managed<ExportSheet>(links, closer);
      });
  // Returns once the sheet has closed, though an export begun in it may still be running. The
  // sheet's value is not used.
  co_await closing;
}

}  // namespace tavro::ui::library
