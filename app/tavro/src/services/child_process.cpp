#include "tavro/services/child_process.hpp"

#include <tavro_platform/async/completer.hpp>

#include <gio/gio.h>

#include <csignal>
#include <optional>

namespace tavro::services {

namespace {

// What the wait callback and the waiters share; it outlives the process
// object while GIO still holds the callback.
struct ExitState {
  std::optional<int> status;
  std::vector<platform::Completer<int>> waiters;

  void settle(int exitStatus) {
    status = exitStatus;
    for (const auto& waiter : std::exchange(waiters, {})) waiter.complete(exitStatus);
  }
};

void onExited(GObject* source, GAsyncResult* result, gpointer data) {
  auto* state = static_cast<std::shared_ptr<ExitState>*>(data);
  GSubprocess* process = G_SUBPROCESS(source);
  int status = -1;
  if (g_subprocess_wait_finish(process, result, nullptr) && g_subprocess_get_if_exited(process)) {
    status = g_subprocess_get_exit_status(process);
  }
  (*state)->settle(status);
  delete state;
}

}  // namespace

struct ChildProcess::Impl {
  GSubprocess* process = nullptr;
  std::shared_ptr<ExitState> exit = std::make_shared<ExitState>();
};

ChildProcess::ChildProcess(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ChildProcess::~ChildProcess() { g_clear_object(&impl_->process); }

std::shared_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv) {
  std::vector<const gchar*> arguments;
  for (const auto& argument : argv) arguments.push_back(argument.c_str());
  arguments.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_newv(arguments.data(), G_SUBPROCESS_FLAGS_NONE, &error);
  if (process == nullptr) {
    bool missing = g_error_matches(error, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT);
    std::string message = error->message;
    g_error_free(error);
    if (missing) throw ProgramNotFound(argv.empty() ? std::string() : argv.front());
    throw std::runtime_error("The program " + argv.front() + " could not be started: " + message);
  }
  auto impl = std::make_unique<Impl>();
  impl->process = process;
  g_subprocess_wait_async(process, nullptr, onExited, new std::shared_ptr<ExitState>(impl->exit));
  return std::shared_ptr<ChildProcess>(new ChildProcess(std::move(impl)));
}

platform::Task<int> ChildProcess::exited() {
  auto exit = impl_->exit;
  if (exit->status) co_return *exit->status;
  platform::Completer<int> waiter;
  exit->waiters.push_back(waiter);
  co_return co_await waiter.task();
}

void ChildProcess::terminate() { g_subprocess_send_signal(impl_->process, SIGTERM); }

void ChildProcess::kill() { g_subprocess_force_exit(impl_->process); }

}  // namespace tavro::services
