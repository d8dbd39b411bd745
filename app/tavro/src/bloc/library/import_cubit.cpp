/*
 * Runs a file import from picking to outcome and publishes its course as ImportState. Both import
 * methods hand run() an action; run() starts a new cancellation source, has a file picked, marks
 * the state as importing and awaits the action, whose returned state is the outcome. Failures end
 * in a finished state with a sentence. The progress callback and the cancel token link the import
 * service back to this cubit.
 */
#include "tavro/bloc/library/import_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro_platform/text/hidden_characters.hpp>

namespace tavro::bloc {

using platform::Task;

namespace {

ImportState finished(std::optional<std::string> message) {
  ImportState state;
  state.message = std::move(message);
  return state;
}

// The most any kind of import reads: a DOCX, whose parts may each inflate to
// 64 MB; a text file is held to less by the import itself.
constexpr std::uintmax_t kMostImportedBytes = 64u << 20;

// The file's name as the sentences show it: on one line, reading as it is.
std::string shownName(const std::string& name) { return platform::readableLine(name); }

// The outcome, then what the file's reader left out, each its own sentence.
std::string withNotices(std::string outcome, const std::vector<std::string>& notices) {
  // Outcome "Made A from a.txt" with notices "X" and "Y" gives "Made A from a.txt. X. Y"; no full
  // stop is added at the end.
  for (const std::string& notice : notices) outcome += ". " + notice;
  return outcome;
}

}  // namespace

data::ImportProgress ImportCubit::reportProgress() {
  return [this](double done) {
    // A report that comes outside the importing phase is dropped. During it, a done of 0.4567 is
    // stored as 0.45.
    if (!state().importing) return;
    ImportState next = state();
    // Whole percents: finer steps only redraw the same bar.
    next.progress = static_cast<int>(done * 100.0) / 100.0;
    emit(std::move(next));
  };
}

// The action is taken by value, so it lives in this coroutine's frame. The lambdas passed in are
// coroutines that reach the cubit through their captures, and those must last until the awaited
// task ends.
Task<void> ImportCubit::run(std::function<Task<ImportState>(services::PickedFile)> action) {
  cancel_ = platform::CancellationSource();
  ImportState picking;
  picking.running = true;
  emit(picking);
  // Declared outside the try block so that the sentence after it can name the file; it stays empty
  // when picking fails.
  std::string name;
  std::exception_ptr failure;
  try {
    Task<std::optional<services::PickedFile>> picking = files_.pick(data::importExtensions(), kMostImportedBytes);
    std::optional<services::PickedFile> picked = co_await picking;
    if (!picked) {
      emit(finished(std::nullopt));
      co_return;
    }
    name = shownName(picked->name);
    ImportState started;
    started.running = true;
    started.importing = true;
    emit(started);
    Task<ImportState> importing = action(std::move(*picked));
    ImportState done = co_await importing;
    emit(done);
    co_return;
  } catch (const services::PickedFileFormatError& error) {
    emit(finished(error.what()));
    co_return;
  } catch (const services::PickedFileUnreadable& error) {
    emit(finished(error.what()));
    co_return;
  } catch (const exporting::ImportFormatError& error) {
    emit(finished(error.what()));
    co_return;
  } catch (const platform::CancelledError&) {
    emit(finished("Nothing was imported: the import was stopped."));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  emit(finished(failureSentence("import", name, failure)));
}

Task<void> ImportCubit::importAsNewProject() {
  return run([this](services::PickedFile file) -> Task<ImportState> {
    // Lives in this coroutine's frame until the import ends, as the callback below writes to it by
    // reference.
    std::vector<std::string> notices;
    Task<data::ProjectSummary> importing = imports_.importAsNewProject(
        file.name, std::move(file.bytes), data::ImportService::typeFor(file.name), cancel_.token(), reportProgress(),
        [&notices](std::string notice) { notices.push_back(std::move(notice)); });
    data::ProjectSummary project = co_await importing;
    ImportState state = finished(withNotices("Made \"" + project.title + "\" from " + shownName(file.name), notices));
    state.openProjectId = project.id;
    co_return state;
  });
}

Task<void> ImportCubit::importIntoCurrent() {
  return run([this](services::PickedFile file) -> Task<ImportState> {
    std::vector<std::string> notices;
    Task<data::ImportResult> importing =
        imports_.importIntoCurrent(file.name, std::move(file.bytes), cancel_.token(), reportProgress(),
                                   [&notices](std::string notice) { notices.push_back(std::move(notice)); });
    data::ImportResult result = co_await importing;
    ImportState state = finished(withNotices(
        "Imported " + std::to_string(result.nodeIds.size()) + " documents from " + shownName(file.name), notices));
    // The first document made is the one to open; an import that made none names no document.
    if (!result.nodeIds.empty()) state.openDocumentId = result.nodeIds.front();
    co_return state;
  });
}

}  // namespace tavro::bloc
