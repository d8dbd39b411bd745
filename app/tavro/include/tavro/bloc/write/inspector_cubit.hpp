#pragma once

#include <tavro/data/binder_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The inspector of one binder node: its title, synopsis, notes, label,
// status, flags and narrator as edited, written back 800 ms after the last
// edit and again when the sheet closes. Made for each opening of the sheet.
namespace tavro::bloc {

struct InspectorState {
  bool loading = true;
  std::optional<format::BinderNode> node;
  std::string title;
  std::string synopsis;
  std::string notes;  // one line per paragraph
  std::optional<std::string> label;
  std::optional<std::string> status;
  bool includeInExport = true;
  bool keepOutOfAi = false;
  std::optional<std::string> narratedBy;  // a character id, "outside", or none
  bool dirty = false;
  bool missing = false;

  bool operator==(const InspectorState&) const = default;
};

class InspectorCubit : public platform::Cubit<InspectorState> {
 public:
  static constexpr auto kSaveDelay = std::chrono::milliseconds(800);
  // Told the error of a save that the timer started, which nobody awaits.
  using SaveFailed = std::function<void(std::exception_ptr)>;

  InspectorCubit(data::BinderRepository& repository, data::ProjectSession& session, std::string nodeId,
                 platform::Clock& clock, SaveFailed onSaveFailed);

  platform::Task<void> load();

  void setTitle(std::string title);
  void setSynopsis(std::string synopsis);
  void setNotes(std::string notes);
  void setLabel(std::optional<std::string> label);
  void setStatus(std::optional<std::string> status);
  void setNarratedBy(std::optional<std::string> narrator);
  void setIncludeInExport(bool on);
  void setKeepOutOfAi(bool on);

  // Writes the edits not yet written; a failure leaves the state dirty.
  platform::Task<void> save();
  // Does not save: the caller saves first.
  platform::Task<> close() override;

 private:
  void edit(InspectorState next);
  platform::Task<void> saveOnTimer();
  std::optional<format::BinderNode> findNode() const;

  data::BinderRepository& repository_;
  data::ProjectSession& session_;
  std::string nodeId_;
  platform::Clock& clock_;
  SaveFailed onSaveFailed_;
  std::unique_ptr<platform::Timer> timer_;
  std::string savedNotes_;
  bool snapshotTaken_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::bloc
