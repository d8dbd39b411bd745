/*
 * Loads ONNX Runtime at run time, binds the functions of its C API that the program uses and
 * creates sessions from model bytes. Ort::open or Ort::load opens the library, and the constructor
 * fills the Api slots from the runtime's function table; later calls go through those slots, with
 * check turning a failed status into an OrtException. The environment and the memory description
 * are made on first use and shared by the sessions of one binding.
 */
#include "ort_api.hpp"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

namespace tavro::tinyvoca {
namespace {

constexpr const char* kLibraryName = "libonnxruntime.so.1";
constexpr int kLogWarning = 2;
constexpr int kAllOptimizations = 99;
constexpr int kArenaAllocator = 1;
constexpr int kDefaultMemory = 0;

// The library stays loaded for the life of the process: the runtime's
// threads and static state are not made to be unloaded.
void* openLibrary(const std::optional<std::string>& path) {
  std::string file = path.value_or(kLibraryName);
  if (!path) {
    std::error_code ignored;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const auto beside = executable.parent_path() / "lib" / kLibraryName;
    // A failed read_symlink leaves executable empty, and beside would then be a path relative to
    // the working directory, so it is not used. Without a copy beside the program the bare name
    // goes to the loader's own search.
    if (!executable.empty() && std::filesystem::exists(beside, ignored)) file = beside.string();
  }
  void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    throw OrtException(error ? error : file + " could not be opened");
  }
  return library;
}

// Nothing checks that the entry at this position has the type F; the positions and the signatures
// in ort_api.hpp have to agree.
template <typename F>
void bind(F& slot, const void* const* table, std::size_t position) {
  slot = reinterpret_cast<F>(const_cast<void*>(table[position]));
}

}  // namespace

std::shared_ptr<Ort> Ort::load(const std::optional<std::string>& path) {
  return std::shared_ptr<Ort>(new Ort(openLibrary(path)));
}

// Each thread gets its own binding, and path counts only until that thread has one: a later call
// with another path returns the first binding. If load throws, binding stays empty and the next
// call tries again.
std::shared_ptr<Ort> Ort::open(const std::optional<std::string>& path) {
  thread_local std::shared_ptr<Ort> binding;
  if (!binding) binding = load(path);
  return binding;
}

Ort::Ort(void* library) : api_(std::make_unique<Api>()) {
  void* symbol = ::dlsym(library, "OrtGetApiBase");
  if (!symbol) throw OrtException("the library has no OrtGetApiBase");
  const auto* base = reinterpret_cast<const OrtApiBase* (*)()>(symbol)();
  if (!base) throw OrtException("the library has no API base");
  const char* version = base->getVersionString();
  version_ = version ? version : "";
  const void* const* table = base->getApi(kOrtApiVersion);
  if (!table) throw OrtException("ONNX Runtime " + version_ + " has no API version " + std::to_string(kOrtApiVersion));
  namespace at = ort_entry;
  Api& api = *api_;
  bind(api.errorMessage, table, at::getErrorMessage);
  bind(api.createEnv, table, at::createEnv);
  bind(api.fromArray, table, at::createSessionFromArray);
  bind(api.run, table, at::run);
  bind(api.createSessionOptions, table, at::createSessionOptions);
  bind(api.setOptimization, table, at::setGraphOptimizationLevel);
  bind(api.setIntraThreads, table, at::setIntraOpThreads);
  bind(api.setInterThreads, table, at::setInterOpThreads);
  bind(api.tensor, table, at::createTensorWithData);
  bind(api.mutableData, table, at::getTensorMutableData);
  bind(api.elementType, table, at::getTensorElementType);
  bind(api.elementCount, table, at::getTensorShapeElementCount);
  bind(api.typeAndShape, table, at::getTensorTypeAndShape);
  bind(api.cpuInfo, table, at::createCpuMemoryInfo);
  bind(api.releaseEnv, table, at::releaseEnv);
  bind(api.releaseStatus, table, at::releaseStatus);
  bind(api.releaseMemoryInfo, table, at::releaseMemoryInfo);
  bind(api.releaseSession, table, at::releaseSession);
  bind(api.releaseValue, table, at::releaseValue);
  bind(api.releaseTypeAndShape, table, at::releaseTypeAndShape);
  bind(api.releaseSessionOptions, table, at::releaseSessionOptions);
}

// Sessions hold the binding, so the memory description and environment go
// after the last session.
Ort::~Ort() {
  if (cpu_) api_->releaseMemoryInfo(cpu_);
  if (env_) api_->releaseEnv(env_);
}

void Ort::check(void* status) const {
  if (!status) return;
  // The message belongs to the status, so it is copied before the status is released.
  const char* message = api_->errorMessage(status);
  std::string text = message ? message : "";
  api_->releaseStatus(status);
  throw OrtException(text);
}

void* Ort::environment() {
  if (!env_) {
    void* env = nullptr;
    check(api_->createEnv(kLogWarning, "tavro", &env));
    // env_ is set only after check has passed, so a failed attempt leaves it null and can be
    // repeated.
    env_ = env;
  }
  return env_;
}

void* Ort::cpuMemory() {
  if (!cpu_) {
    void* info = nullptr;
    check(api_->cpuInfo(kArenaAllocator, kDefaultMemory, &info));
    cpu_ = info;
  }
  return cpu_;
}

std::shared_ptr<OrtSession> Ort::session(std::span<const std::uint8_t> model, int threads) {
  void* options = nullptr;
  check(api_->createSessionOptions(&options));
  void* session = nullptr;
  // environment() and the checks may throw, so the options are released on that path as well as
  // after success.
  try {
    check(api_->setOptimization(options, kAllOptimizations));
    check(api_->setIntraThreads(options, threads));
    check(api_->setInterThreads(options, 1));
    check(api_->fromArray(environment(), model.data(), model.size(), options, &session));
  } catch (...) {
    api_->releaseSessionOptions(options);
    throw;
  }
  api_->releaseSessionOptions(options);
  // The session takes shared ownership of this Ort, which must therefore itself be held by a
  // shared_ptr, as load does.
  return std::make_shared<OrtSession>(shared_from_this(), session);
}

OrtSession::~OrtSession() {
  if (handle_) ort_->api_->releaseSession(handle_);
}

}  // namespace tavro::tinyvoca
