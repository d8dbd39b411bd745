/*
 * Runs one AI workflow at a time and reports it as a series of states. run asks whyNot for a
 * reason not to start, then awaits body, whose loops in voices and scenes report through doing and
 * did. Stopping is cooperative: stop and close cancel the token, and check turns that into an
 * exception which run catches. However the body ends, run sends the outcome through end before it
 * completes ended_, which stopForClosing awaits.
 */
#include "tavro/bloc/ai/workflow_cubit.hpp"

#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

namespace tavro::bloc {

using ai::AiWorkflow;
using platform::Task;

namespace {

// The author stopped the workflow.
struct WorkflowStopped {};

std::string quoted(const std::string& title) { return "\u201c" + platform::shownInSentence(title) + "\u201d"; }

}  // namespace

Task<void> WorkflowCubit::run(AiWorkflow workflow) {
  // running is set only after whyNot has been awaited, so starting_ covers that gap: a second call
  // made meanwhile returns at once.
  if (state().running || starting_) co_return;
  starting_ = true;
  const std::string title(ai::workflowTitle(workflow));
  std::optional<std::string> reason;
  try {
    Task<std::optional<std::string>> asking = whyNot(workflow);
    reason = co_await asking;
  } catch (...) {
    // Without this reset a listing that throws would leave starting_ set and block every later
    // run.
    starting_ = false;
    throw;
  }
  starting_ = false;
  if (reason) {
    emit(WorkflowState{std::nullopt, std::nullopt, {}, reason, title + ": not started", false});
    co_return;
  }
  const ai::CancelToken cancel;
  cancel_ = cancel;
  const platform::Completer<void> ended;
  ended_ = ended;
  emit(WorkflowState{workflow, "Starting\u2026", {}, std::nullopt, std::nullopt, false});
  std::optional<std::string> error;
  // Stays false for a stop or a cancel, whose handlers are empty, so such a run ends as "stopped"
  // with no error text.
  bool completed = false;
  try {
    Task<void> working = body(workflow, cancel);
    co_await working;
    completed = true;
  } catch (const WorkflowStopped&) {
  } catch (const ai::LlmCancelledException&) {
  } catch (const ai::WorkflowFailure& failure) {
    error = failure.message();
  } catch (const ai::LlmException& failure) {
    error = failure.message();
  } catch (const std::exception& failure) {
    error = std::string("Something went wrong: ") + failure.what();
  } catch (...) {
    error = "Something went wrong: an unknown error";
  }
  if (completed) {
    end(title + ": done");
  } else {
    end(title + ": stopped", error);
  }
  // The order matters: the outcome is emitted first, then the members are emptied, and only then
  // are waiters woken through the local copy. stopForClosing thus resumes with running already
  // unset, and its dismiss takes effect.
  cancel_.reset();
  ended_.reset();
  ended.complete();
}

Task<void> WorkflowCubit::body(AiWorkflow workflow, ai::CancelToken cancel) {
  switch (workflow) {
    case AiWorkflow::voices: {
      Task<void> working = voices(cancel);
      co_await working;
      break;
    }
    case AiWorkflow::draftScenes: {
      Task<void> working = scenes(cancel);
      co_await working;
      break;
    }
  }
}

// Gives the first reason not to start, or nullopt. The general check comes first, so nothing is
// listed for a workflow that is unavailable anyway.
Task<std::optional<std::string>> WorkflowCubit::whyNot(AiWorkflow workflow) {
  if (std::optional<std::string> reason = tasks_.unavailable(workflow)) co_return reason;
  switch (workflow) {
    case AiWorkflow::voices: {
      Task<std::vector<ai::NamedItem>> listing = tasks_.charactersWithoutVoices();
      if ((co_await listing).empty()) co_return "Every character has a voice of their own.";
      break;
    }
    case AiWorkflow::draftScenes: {
      Task<std::vector<ai::NamedItem>> listing = tasks_.unwrittenScenes();
      if ((co_await listing).empty()) {
        co_return "No scene is waiting: Draft writes scenes that have a synopsis and no text yet.";
      }
      break;
    }
  }
  co_return std::nullopt;
}

void WorkflowCubit::stop() {
  if (!state().running) return;
  if (cancel_) cancel_->cancel();
  // running stays set here, because the body is still unwinding; end clears it once the body has
  // really finished.
  WorkflowState next = state();
  next.stopping = true;
  next.doing = "Stopping\u2026";
  emit(std::move(next));
}

Task<void> WorkflowCubit::stopForClosing() {
  stop();
  // Works on a copy, since run empties the member before it completes the task awaited here. With
  // no run under way there is nothing to wait for.
  if (const auto ended = ended_) {
    Task<void> ending = ended->task();
    co_await ending;
  }
  dismiss();
}

void WorkflowCubit::dismiss() {
  if (state().running) return;
  emit(WorkflowState{});
}

Task<> WorkflowCubit::close() {
  if (cancel_) cancel_->cancel();
  Task<> closing = platform::Cubit<WorkflowState>::close();
  co_await closing;
}

void WorkflowCubit::end(std::string finished, std::optional<std::string> error) {
  if (isClosed()) return;
  // Starts from the current state, so the log lines added by did stay in it after the end.
  WorkflowState next = state();
  next.running.reset();
  next.doing.reset();
  next.stopping = false;
  next.finished = std::move(finished);
  next.error = std::move(error);
  emit(std::move(next));
}

void WorkflowCubit::check(const ai::CancelToken& cancel) const {
  if (cancel.isCancelled() || cancel_ == std::nullopt) throw WorkflowStopped{};
}

void WorkflowCubit::doing(const std::string& line, const ai::CancelToken& cancel) {
  // The check comes before the isClosed test, so a cancelled body is left by the exception instead
  // of carrying on without reporting.
  check(cancel);
  if (isClosed()) return;
  WorkflowState next = state();
  next.doing = line;
  emit(std::move(next));
}

void WorkflowCubit::did(const std::string& line) {
  if (isClosed()) return;
  WorkflowState next = state();
  next.log.push_back(line);
  emit(std::move(next));
}

Task<void> WorkflowCubit::voices(ai::CancelToken cancel) {
  // C++ allows no co_await inside a catch handler, so the exception is kept here, the release is
  // awaited after the loop, and the failure is thrown again for run to sort out.
  std::exception_ptr failure;
  try {
    Task<std::vector<ai::NamedItem>> listing = tasks_.charactersWithoutVoices();
    const std::vector<ai::NamedItem> characters = co_await listing;
    const std::size_t n = characters.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [id, name] = characters[i];
      doing("Making a voice for " + platform::shownInSentence(name) + " (" + std::to_string(i + 1) + " of " +
                std::to_string(n) + ")",
            cancel);
      Task<std::string> making = tasks_.makeVoice(id, cancel);
      const std::string description = co_await making;
      check(cancel);
      did("A voice for " + platform::shownInSentence(name) + ": " + description);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The voice designer is released however the loop ended.
  Task<void> releasing = tasks_.voicesDone();
  co_await releasing;
  if (failure) std::rethrow_exception(failure);
}

Task<void> WorkflowCubit::scenes(ai::CancelToken cancel) {
  // What each listing learns of the scenes' texts saves the next one
  // reading them again.
  ai::ScenesWithText known;
  Task<std::vector<ai::NamedItem>> counting = tasks_.unwrittenScenes(&known);
  const std::size_t total = (co_await counting).size();
  std::size_t count = 0;
  // Lists anew each round and takes the first scene, so scenes added or filled in during the run
  // are respected. The loop relies on a written scene leaving the list.
  while (true) {
    Task<std::vector<ai::NamedItem>> listing = tasks_.unwrittenScenes(&known);
    const std::vector<ai::NamedItem> waiting = co_await listing;
    if (waiting.empty()) co_return;
    const auto [id, title] = waiting.front();
    ++count;
    // Keeps the position within the first count: with 3 scenes counted and one added during the
    // run, the fourth shows as 3 of 3. The upper bound is at least 1 because clamp needs it no
    // lower than the lower one.
    const std::size_t shown = std::clamp<std::size_t>(count, 1, std::max<std::size_t>(total, 1));
    doing("Writing " + quoted(title) + " (" + std::to_string(shown) + " of " + std::to_string(total) + ")", cancel);
    Task<void> writing = tasks_.writeScene(id, cancel);
    co_await writing;
    check(cancel);
    did("Wrote " + quoted(title));
  }
}

}  // namespace tavro::bloc
