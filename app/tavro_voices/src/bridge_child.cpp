#include "bridge_child.hpp"

#include "tavro_voices/voice_audio.hpp"

#include <gio/gio.h>

#include <pthread.h>

#include <csignal>
#include <stdexcept>

namespace tavro::voices {

struct BridgeChild::State {
  GSubprocess* process = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  Handlers handlers;
  int openOutputs = 2;
  bool exited = false;
  int code = 0;
  bool reported = false;

  ~State() {
    g_cancellable_cancel(cancellable);
    g_object_unref(cancellable);
    g_clear_object(&process);
  }

  void maybeReportEnd() {
    if (reported || !exited || openOutputs > 0) return;
    reported = true;
    if (handlers.onEnded) handlers.onEnded(code);
  }
};

namespace {

// What one reader of an output keeps between its reads.
struct LineReader {
  std::weak_ptr<BridgeChild::State> state;
  GDataInputStream* input;
  bool errorStream;
};

void readNextLine(LineReader* reader);

void onLine(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<LineReader> reader(static_cast<LineReader*>(data));
  gsize length = 0;
  GError* error = nullptr;
  gchar* line = g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result, &length, &error);
  bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_clear_error(&error);
  auto state = reader->state.lock();
  if (cancelled || !state) {
    g_free(line);
    g_object_unref(reader->input);
    return;
  }
  if (line == nullptr) {
    g_object_unref(reader->input);
    --state->openOutputs;
    state->maybeReportEnd();
    return;
  }
  std::string text(line, length);
  g_free(line);
  auto& handler = reader->errorStream ? state->handlers.onErrorLine : state->handlers.onOutputLine;
  if (handler) handler(text);
  readNextLine(reader.release());
}

void readNextLine(LineReader* reader) {
  auto state = reader->state.lock();
  if (!state) {
    g_object_unref(reader->input);
    delete reader;
    return;
  }
  g_data_input_stream_read_line_async(reader->input, G_PRIORITY_DEFAULT, state->cancellable, onLine, reader);
}

void onExit(GObject* source, GAsyncResult* result, gpointer data) {
  auto* weak = static_cast<std::weak_ptr<BridgeChild::State>*>(data);
  auto state = weak->lock();
  delete weak;
  GSubprocess* process = G_SUBPROCESS(source);
  bool waited = g_subprocess_wait_finish(process, result, nullptr);
  if (!state || !waited) return;
  state->exited = true;
  state->code =
      g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -g_subprocess_get_term_sig(process);
  state->maybeReportEnd();
}

void startReading(const std::shared_ptr<BridgeChild::State>& state, GInputStream* pipe, bool errorStream) {
  auto* reader = new LineReader{state, g_data_input_stream_new(pipe), errorStream};
  readNextLine(reader);
}

}  // namespace

BridgeChild::BridgeChild(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& extraEnvironment, Handlers handlers)
    : state_(std::make_shared<State>()) {
  state_->handlers = std::move(handlers);
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(GSubprocessFlags(
      G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
  for (const auto& [name, value] : extraEnvironment) {
    g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
  }
  std::vector<const gchar*> arguments;
  for (const auto& argument : argv) arguments.push_back(argument.c_str());
  arguments.push_back(nullptr);
  GError* error = nullptr;
  state_->process = g_subprocess_launcher_spawnv(launcher, arguments.data(), &error);
  g_object_unref(launcher);
  if (state_->process == nullptr) {
    std::string message = error->message;
    g_error_free(error);
    throw VoiceEngineException("The bridge could not be started: " + message);
  }
  startReading(state_, g_subprocess_get_stdout_pipe(state_->process), false);
  startReading(state_, g_subprocess_get_stderr_pipe(state_->process), true);
  g_subprocess_wait_async(state_->process, state_->cancellable, onExit, new std::weak_ptr<State>(state_));
}

BridgeChild::~BridgeChild() = default;

int BridgeChild::pid() const {
  const gchar* identifier = g_subprocess_get_identifier(state_->process);
  return identifier != nullptr ? std::stoi(identifier) : 0;
}

void BridgeChild::writeLine(const std::string& line) {
  GOutputStream* input = g_subprocess_get_stdin_pipe(state_->process);
  if (input == nullptr || g_output_stream_is_closed(input) || state_->exited) {
    throw std::logic_error("stdio is not connected");
  }
  std::string text = line + "\n";
  // A child that has just died must not take the program with it: a write
  // to its closed pipe fails instead of raising SIGPIPE.
  sigset_t brokenPipe;
  sigset_t previous;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
  bool written = g_output_stream_write_all(input, text.data(), text.size(), nullptr, nullptr, nullptr) &&
                 g_output_stream_flush(input, nullptr, nullptr);
  if (!written) {
    timespec none{};
    sigtimedwait(&brokenPipe, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!written) throw std::logic_error("stdio is not connected");
}

void BridgeChild::terminate() {
  if (!state_->exited) g_subprocess_send_signal(state_->process, SIGTERM);
}

}  // namespace tavro::voices
