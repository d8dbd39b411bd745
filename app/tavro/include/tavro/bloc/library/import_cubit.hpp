#pragma once

#include "tavro/data/import_service.hpp"
#include "tavro/services/file_service.hpp"

#include <tavro_platform/state/cubit.hpp>

#include <optional>
#include <string>

// Importing a file the author picks: as a new project or into the open one.
// The state says how it went and what to open next.
namespace tavro::bloc {

struct ImportState {
  bool running = false;
  std::optional<std::string> message;
  std::optional<std::string> openDocumentId;  // after an import into the open project
  std::optional<std::string> openProjectId;   // after an import as a new project
  // How far the import of the picked file got, 0 to 1, while running.
  double progress = 0.0;
  bool importing = false;  // a file is picked and being imported

  bool operator==(const ImportState&) const = default;
};

class ImportCubit : public platform::Cubit<ImportState> {
 public:
  ImportCubit(data::ImportService& imports, services::FileService& files)
      : Cubit(ImportState{}), imports_(imports), files_(files) {}

  platform::Task<void> importAsNewProject();
  platform::Task<void> importIntoCurrent();
  // Stops the import under way; a stopped import leaves nothing behind.
  void cancel() { cancel_.cancel(); }

 private:
  data::ImportProgress reportProgress();

  // Picks the file and runs the import on it; what it gives is the state
  // that ends the run.
  platform::Task<void> run(std::function<platform::Task<ImportState>(services::PickedFile)> action);

  data::ImportService& imports_;
  services::FileService& files_;
  platform::CancellationSource cancel_;
};

}  // namespace tavro::bloc
