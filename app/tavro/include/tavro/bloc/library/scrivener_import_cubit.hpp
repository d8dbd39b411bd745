#pragma once

#include "tavro/bloc/library/scrivener_import_state.hpp"
#include "tavro/data/scrivener_import_service.hpp"
#include "tavro/services/file_service.hpp"

#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

// Leads one Scrivener import at a time: the author picks a folder or a zip,
// the package is checked, warnings are confirmed, and the import runs.
// Lives as long as the application.
namespace tavro::bloc {

class ScrivenerImportCubit : public platform::Cubit<ScrivImportState> {
 public:
  ScrivenerImportCubit(data::ScrivenerImportService& service, services::FileService& files);

  // Picks a .scriv folder, checks it, and imports it unless it is blocked
  // or has warnings to confirm.
  platform::Task<void> chooseFolder();
  // The same for a zipped project.
  platform::Task<void> chooseZip();
  // Only in confirm: imports the checked project.
  platform::Task<void> continueImport();
  // Unless importing: forgets the project and goes idle. A check still
  // running then ends without a trace.
  void reset();
  // Only while importing: the run stops at its next item or file, its new
  // folder is deleted and the holder ends idle.
  void cancelImport();

 private:
  enum class From { folder, zip };
  using Wording = std::string (*)(std::exception_ptr);

  platform::Task<void> choose(From from);
  platform::Task<std::optional<data::ScrivSource>> pick(From from);
  platform::Task<void> runImport(Wording wording);
  void forget();
  void fail(std::string message);

  data::ScrivenerImportService& service_;
  services::FileService& files_;
  std::optional<data::ScrivSource> source_;
  std::optional<scriv::ScrivOpenResult> opened_;
  // Changes with every choice and reset, so a flow can tell it was left behind.
  std::uint64_t generation_ = 0;
  platform::CancellationSource cancel_;
};

}  // namespace tavro::bloc
