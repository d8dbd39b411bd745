/*
 * Takes a Scrivener project, picked as a folder or a zip, through checking to import, and
 * publishes a ScrivImportState along the way. choose() picks and checks: blockers end the attempt,
 * warnings wait in the confirm phase for continueImport(), and a project with neither is imported
 * at once. source_ and opened_ carry the checked project from choose() to runImport() and are
 * dropped when the attempt ends. generation_ tells a running choice that it was replaced or reset,
 * while cancel_ stops an import.
 */
#include "tavro/bloc/library/scrivener_import_cubit.hpp"

#include <tavro_scriv_import/import_cancelled.hpp>
#include <tavro_scriv_import/wording.hpp>
#include <tavro_scriv_import/zip_storage.hpp>

#include <stdexcept>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::bloc {

namespace {

using Phase = ScrivImportPhase;

ScrivImportState stateOf(Phase phase, std::optional<std::string> packageName = std::nullopt) {
  ScrivImportState state;
  state.phase = phase;
  state.packageName = std::move(packageName);
  return state;
}

ScrivImportState withLines(ScrivImportState state, std::vector<std::string> lines) {
  state.lines = std::move(lines);
  return state;
}

// Failures that already speak to the author: the service's own, and the
// complaints about a picked file's kind or a zip's contents.
std::optional<std::string> ownMessage(std::exception_ptr failure) {
  // Rethrowing lets the catch clauses sort the failure by type. The pointer must not be null, as
  // rethrowing a null one is undefined. A type not listed gives no message, and the caller then
  // words it.
  try {
    std::rethrow_exception(failure);
  } catch (const data::ScrivImportFailure& error) {
    return error.what();
  } catch (const scriv::ScrivZipException& error) {
    return error.what();
  } catch (const services::PickedFileFormatError& error) {
    return error.what();
  } catch (const services::PickedFileUnreadable& error) {
    return error.what();
  } catch (...) {
  }
  return std::nullopt;
}

std::string textOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "an unknown error";
}

// Picking or checking, and an import that followed them at once.
std::string choiceWording(std::exception_ptr failure) {
  if (auto own = ownMessage(failure)) return *own;
  return "Tavro couldn’t read this project, so nothing was imported. (" + textOf(failure) + ")";
}

// An import the author confirmed.
std::string importWording(std::exception_ptr failure) {
  // Narrower than ownMessage(): here just the service's own failure speaks for itself, and a zip
  // error, for example, is set in brackets after the general sentence.
  try {
    std::rethrow_exception(failure);
  } catch (const data::ScrivImportFailure& error) {
    return error.what();
  } catch (...) {
  }
  return "Something went wrong while importing, so nothing was imported. (" + textOf(failure) + ")";
}

// A zipped project is held whole while it is read.
constexpr std::uintmax_t kMostZipBytes = 512u << 20;

}  // namespace

ScrivenerImportCubit::ScrivenerImportCubit(data::ScrivenerImportService& service, services::FileService& files)
    : platform::Cubit<ScrivImportState>(ScrivImportState{}), service_(service), files_(files) {}

platform::Task<void> ScrivenerImportCubit::chooseFolder() { return choose(From::folder); }

platform::Task<void> ScrivenerImportCubit::chooseZip() { return choose(From::zip); }

platform::Task<std::optional<data::ScrivSource>> ScrivenerImportCubit::pick(From from) {
  if (from == From::folder) {
    platform::Task<std::optional<std::string>> picking = files_.pickScrivenerProject();
    const std::optional<std::string> folder = co_await picking;
    if (!folder) co_return std::nullopt;
    platform::Task<data::ScrivSource> making = service_.fromFolder(*folder);
    co_return co_await making;
  }
  platform::Task<std::optional<services::PickedFile>> picking = files_.pick({"zip"}, kMostZipBytes);
  std::optional<services::PickedFile> zip = co_await picking;
  if (!zip) co_return std::nullopt;
  platform::Task<data::ScrivSource> opening = service_.fromZip(zip->name, std::move(zip->bytes));
  co_return co_await opening;
}

platform::Task<void> ScrivenerImportCubit::choose(From from) {
  // Each choice takes a new number. After a wait, a number that no longer matches means another
  // choice or a reset came in between, and this run must leave the state and the stored project
  // alone.
  const std::uint64_t generation = ++generation_;
  forget();
  emit(stateOf(Phase::checking));
  std::exception_ptr failure;
  try {
    platform::Task<std::optional<data::ScrivSource>> picking = pick(from);
    std::optional<data::ScrivSource> source = co_await picking;
    if (generation != generation_) co_return;
    // Closing the picker without a choice is no failure and goes back to the initial state.
    if (!source) {
      emit(ScrivImportState{});
      co_return;
    }
    // Copied, not moved, as the local source is still used for the check and for the package name.
    source_ = source;
    emit(stateOf(Phase::checking, source->packageName));
    platform::Task<scriv::ScrivOpenResult> checking = service_.check(*source);
    scriv::ScrivOpenResult opened = co_await checking;
    // Reset while checking: the author cancelled, and nothing more happens.
    if (generation != generation_) co_return;
    // Stored before the report is judged, since an import confirmed later starts from it.
    opened_ = opened;
    if (!opened.report.ok()) {
      emit(withLines(stateOf(Phase::blocked, source->packageName), scriv::importBlockers(opened.report)));
      co_return;
    }
    std::vector<std::string> warnings = scriv::importWarnings(opened.report);
    if (!warnings.empty()) {
      emit(withLines(stateOf(Phase::confirm, source->packageName), std::move(warnings)));
      co_return;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A failure of a choice that was replaced or reset is dropped without a word.
    if (generation == generation_) fail(choiceWording(failure));
    co_return;
  }
  // Reached when the check found neither blockers nor warnings. The author confirmed nothing here,
  // so a failure is worded as one of the choice.
  platform::Task<void> importing = runImport(choiceWording);
  co_await importing;
}

platform::Task<void> ScrivenerImportCubit::continueImport() {
  if (state().phase != Phase::confirm) co_return;
  platform::Task<void> importing = runImport(importWording);
  co_await importing;
}

platform::Task<void> ScrivenerImportCubit::runImport(Wording wording) {
  // The import needs both halves of a checked project and an opened package. If one is missing,
  // the error goes through the same wording as other failures.
  if (!source_ || !opened_ || !opened_->package) {
    fail(wording(std::make_exception_ptr(std::logic_error("there is no checked project to import"))));
    co_return;
  }
  const std::string name = source_->packageName;
  // Counted up front so that the first importing state has a total before the service reports
  // progress.
  const auto total = static_cast<std::int64_t>(opened_->package->project().allItems().size());
  ScrivImportState starting = stateOf(Phase::importing, name);
  starting.total = total;
  emit(starting);
  // A new source for each import, so that a cancel of an earlier one does not stop this one.
  cancel_ = platform::CancellationSource();
  // The name is captured by value, so the callback does not depend on source_. It builds each
  // state anew from the two counts.
  const auto progress = [this, name](std::int64_t done, std::int64_t all) {
    ScrivImportState going = stateOf(Phase::importing, name);
    going.done = done;
    going.total = all;
    emit(going);
  };
  std::exception_ptr failure;
  try {
    platform::Task<data::ScrivImported> importing =
        service_.importAsNewProject(*source_, *opened_, progress, cancel_.token());
    data::ScrivImported imported = co_await importing;
    forget();
    ScrivImportState done = stateOf(Phase::done, name);
    done.projectId = imported.project.id;
    done.report = std::move(imported.report);
    emit(done);
    co_return;
  } catch (const scriv::ScrivImportCancelled&) {
    // The service deleted what the run had made; the sheet closes on idle.
    forget();
    emit(ScrivImportState{});
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  fail(wording(failure));
}

void ScrivenerImportCubit::reset() {
  // A running import is not reset, as its outcome is still to be published; cancelImport() is the
  // way to stop it.
  if (state().phase == Phase::importing) return;
  // Makes a choice still waiting on the picker or the check give up when it resumes.
  ++generation_;
  forget();
  emit(ScrivImportState{});
}

void ScrivenerImportCubit::cancelImport() {
  // This just asks. The phase stays at importing until the service gives up and runImport()
  // catches the cancellation.
  if (state().phase == Phase::importing) cancel_.cancel();
}

void ScrivenerImportCubit::forget() {
  source_.reset();
  opened_.reset();
}

void ScrivenerImportCubit::fail(std::string message) {
  // Taken from the state, which has the name even when source_ is empty; a failure before a
  // project was picked has none.
  const std::optional<std::string> name = state().packageName;
  forget();
  ScrivImportState failed = stateOf(Phase::failed, name);
  failed.message = std::move(message);
  emit(failed);
}

}  // namespace tavro::bloc
