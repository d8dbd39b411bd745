#pragma once

#include <tavro/bloc/library/history_cubit.hpp>
#include <tavro/bloc/shared/editor_document_port.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

// The snapshots of the open project, or of one document, at "/history"
// (key "history.screen"; "?doc=<id>" for a document). Each row opens a
// sheet that compares the snapshot with the current files and restores it;
// after a restore the message bar offers "Undo".
namespace tavro::ui::library {

struct HistoryLinks {
  data::ProjectSession& session;
  bloc::EditorDocumentPort& editor;
  platform::ui::Router& router;
  platform::ui::Messenger& messenger;
};

class HistoryScreen : public Gtk::Box {
 public:
  HistoryScreen(HistoryLinks links, std::optional<std::string> doc);
  ~HistoryScreen() override;

  bloc::HistoryCubit& cubit() { return *cubit_; }
  // Compares the entry at position and shows the comparison sheet.
  platform::Task<void> openEntry(std::size_t position);

 private:
  std::string title() const;
  void rebuild();
  void onState(const bloc::HistoryState& state);
  Gtk::Widget* sheetContent(const format::SnapshotManifest& snapshot, std::function<void()> restored);

  HistoryLinks links_;
  std::optional<std::string> doc_;
  std::shared_ptr<bloc::HistoryCubit> cubit_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 2};
  std::optional<std::string> lastMessage_;
  platform::Subscription states_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "Before: <note>" or the reason in lower case, and for the whole project
// " · <n> files".
std::string historySubtitle(const bloc::HistoryEntry& entry, bool wholeProject);

}  // namespace tavro::ui::library
