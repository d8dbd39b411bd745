#include "scrivener_sheet_parts.hpp"

#include <tavro/ui/shared/modal_sheet.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/progressbar.h>

#include <memory>

namespace tavro::ui::library {

namespace {

using bloc::ScrivImportPhase;
using bloc::ScrivImportState;

std::string titleOf(const ScrivImportState& state) {
  switch (state.phase) {
    case ScrivImportPhase::confirm: return "Before you import";
    case ScrivImportPhase::blocked: return "Tavro can’t import this project";
    case ScrivImportPhase::importing: return "Importing" + (state.packageName ? " " + *state.packageName : "") + "…";
    case ScrivImportPhase::failed: return "Nothing was imported";
    case ScrivImportPhase::idle:
    case ScrivImportPhase::checking:
    case ScrivImportPhase::done: return "Checking the project…";
  }
  return "Checking the project…";
}

std::string progressText(const ScrivImportState& state) {
  if (state.total < 1) return kCopyPromise;
  return std::to_string(state.done) + " of " + std::to_string(state.total) + " items. " + kCopyPromise;
}

// The sheet's content: rebuilt when the phase changes, its progress moved
// as the import goes on; it closes itself once the holder is done or idle.
class ImportSheetContent : public Gtk::Box {
 public:
  ImportSheetContent(bloc::ScrivenerImportCubit& importer, SheetCloser<ScrivImportState> closer)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), importer_(importer), closer_(std::move(closer)) {
    show(importer_.state());
    subscription_ = importer_.stream().listen([this](const ScrivImportState& state) { show(state); });
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &ImportSheetContent::afterFirstFrame));
  }

  // Escape leaves a check or an import running, and a finished one to close
  // the sheet itself; where the author is asked or told something it closes
  // the sheet as Cancel or Close would. True when the sheet closes.
  bool back() {
    const ScrivImportPhase phase = importer_.state().phase;
    const bool answering =
        phase == ScrivImportPhase::confirm || phase == ScrivImportPhase::blocked || phase == ScrivImportPhase::failed;
    if (closing_ || !answering) return false;
    closing_ = true;
    importer_.reset();
    return true;
  }

 private:
  // Closing waits for the sheet to be on screen.
  void afterFirstFrame() {
    shownOnce_ = true;
    closeIfFinished(importer_.state());
  }

  void show(const ScrivImportState& state) {
    if (!body_ || state.phase != shown_) {
      build(state);
    } else if (progress_ && state.phase == ScrivImportPhase::importing) {
      showProgress(state);
    }
    closeIfFinished(state);
  }

  void closeIfFinished(const ScrivImportState& state) {
    if (closing_ || !shownOnce_) return;
    if (state.phase == ScrivImportPhase::done) {
      closing_ = true;
      closer_.close(state);
    } else if (state.phase == ScrivImportPhase::idle) {
      closing_ = true;
      closer_.dismiss();
    }
  }

  void closeByButton() {
    if (closing_) return;
    closing_ = true;
    importer_.reset();
    closer_.dismiss();
  }

  void showProgress(const ScrivImportState& state) {
    if (state.total < 1) {
      progress_->pulse();
    } else {
      progress_->set_fraction(std::min(1.0, static_cast<double>(state.done) / static_cast<double>(state.total)));
    }
    progressLabel_->set_text(progressText(state));
  }

  Gtk::Button* button(const std::string& label, const char* key, const char* styleClass) {
    auto* b = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(label), key);
    b->get_style_context()->add_class(styleClass);
    buttons_->pack_end(*b, Gtk::PACK_SHRINK);
    return b;
  }

  void build(const ScrivImportState& state) {
    if (body_) remove(*body_);
    shown_ = state.phase;
    progress_ = nullptr;
    progressLabel_ = nullptr;
    body_ = sheetColumn();
    platform::ui::setKey(*body_, "scriv.sheet." + std::string(bloc::phaseName(state.phase)));
    body_->pack_start(*sheetText(titleOf(state), "app-bar-title"), Gtk::PACK_SHRINK);
    buttons_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    switch (state.phase) {
      case ScrivImportPhase::checking:
        addProgress(state, false);
        body_->pack_start(*sheetText(kCopyPromise, "muted"), Gtk::PACK_SHRINK);
        button("Cancel", "scriv.cancel", "flat")->signal_clicked().connect([this] { closeByButton(); });
        break;
      case ScrivImportPhase::confirm:
        for (const std::string& line : state.lines) body_->pack_start(*bulletLine(line), Gtk::PACK_SHRINK);
        body_->pack_start(*sheetText(kCopyPromise, "muted"), Gtk::PACK_SHRINK);
        button("Import anyway", "scriv.continue", "filled")->signal_clicked().connect([this] {
          platform::detach(importer_.continueImport());
        });
        button("Cancel", "scriv.cancel", "flat")->signal_clicked().connect([this] { closeByButton(); });
        break;
      case ScrivImportPhase::blocked:
        for (const std::string& line : state.lines) body_->pack_start(*bulletLine(line), Gtk::PACK_SHRINK);
        body_->pack_start(*sheetText(kUnchanged, "muted"), Gtk::PACK_SHRINK);
        button("Close", "scriv.close", "filled")->signal_clicked().connect([this] { closeByButton(); });
        break;
      case ScrivImportPhase::importing: {
        addProgress(state, true);
        // Stopping deletes what the import made; the holder then goes idle
        // and the sheet closes itself.
        auto* cancel = button("Cancel", "scriv.cancel", "flat");
        cancel->signal_clicked().connect([this, cancel] {
          cancel->set_sensitive(false);
          importer_.cancelImport();
        });
        break;
      }
      case ScrivImportPhase::failed: {
        auto* message = sheetText(state.message.value_or("Something went wrong."));
        platform::ui::setKey(*message, "scriv.error");
        body_->pack_start(*message, Gtk::PACK_SHRINK);
        body_->pack_start(*sheetText(kUnchanged, "muted"), Gtk::PACK_SHRINK);
        button("Close", "scriv.close", "filled")->signal_clicked().connect([this] { closeByButton(); });
        break;
      }
      case ScrivImportPhase::idle:
      case ScrivImportPhase::done: break;
    }
    body_->pack_start(*buttons_, Gtk::PACK_SHRINK);
    pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
    body_->show_all();
  }

  void addProgress(const ScrivImportState& state, bool counted) {
    progress_ = platform::ui::keyed(Gtk::make_managed<Gtk::ProgressBar>(), "scriv.progress");
    platform::ui::setAccessibleName(*progress_, "Importing the Scrivener project");
    body_->pack_start(*progress_, Gtk::PACK_SHRINK);
    if (!counted) {
      progress_->pulse();
      return;
    }
    progressLabel_ = sheetText("", "muted");
    body_->pack_start(*progressLabel_, Gtk::PACK_SHRINK);
    showProgress(state);
  }

  bloc::ScrivenerImportCubit& importer_;
  SheetCloser<ScrivImportState> closer_;
  platform::Subscription subscription_;
  bool closing_ = false;
  bool shownOnce_ = false;
  ScrivImportPhase shown_ = ScrivImportPhase::idle;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* buttons_ = nullptr;
  Gtk::ProgressBar* progress_ = nullptr;
  Gtk::Label* progressLabel_ = nullptr;
};

}  // namespace

platform::Task<std::optional<ScrivImportState>> showScrivenerImportSheet(Gtk::Window& parent,
                                                                         bloc::ScrivenerImportCubit& importer) {
  // The sheet's content, once made, answers Escape; nothing else outside it
  // closes the sheet.
  auto content = std::make_shared<ImportSheetContent*>(nullptr);
  SheetOptions options;
  options.key = "scriv.sheet";
  options.dismissible = false;
  options.back = [content] { return *content != nullptr && (*content)->back(); };
  return showModalSheet<ScrivImportState>(parent, options, [&importer, content](SheetCloser<ScrivImportState> closer) {
    *content = Gtk::make_managed<ImportSheetContent>(importer, std::move(closer));
    return static_cast<Gtk::Widget*>(*content);
  });
}

}  // namespace tavro::ui::library
