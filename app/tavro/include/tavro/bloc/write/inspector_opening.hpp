#pragma once

#include <tavro/bloc/write/inspector_cubit.hpp>

#include <functional>
#include <memory>
#include <string>

// One opening of the inspector sheet, from loading its node to the save
// after the sheet closed. A save that fails, on the timer or at the close, is told to the
// author with a way to try again, and the edits are kept for that retry:
// they never vanish with the sheet.
namespace tavro::bloc {

class InspectorOpening {
 public:
  // A complete sentence saying what failed and why, and the retry.
  using SaveFailedReport = std::function<void(std::string sentence, std::function<void()> retry)>;

  InspectorOpening(data::BinderRepository& repository, data::ProjectSession& session, std::string nodeId,
                   platform::Clock& clock, SaveFailedReport report);

  InspectorCubit& cubit() { return *cubit_; }
  platform::Task<void> load();

  // After the sheet closed, however it closed: saves and closes the state
  // holder. A failed save ends here: the author is told.
  platform::Task<void> finish();

 private:
  data::ProjectSession& session_;
  std::string nodeId_;
  SaveFailedReport report_;
  std::shared_ptr<InspectorCubit> cubit_;
};

}  // namespace tavro::bloc
