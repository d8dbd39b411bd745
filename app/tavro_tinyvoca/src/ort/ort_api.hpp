/*
 * Describes by hand the part of ONNX Runtime's C interface that the binding calls. The constructor
 * of Ort asks OrtApiBase for the function table, reads it at the positions in ort_entry and stores
 * the pointers in Ort::Api, whose signatures give them their types. A position and its signature
 * belong together, and the compiler can't check either against the library.
 */
#pragma once

#include "tavro_tinyvoca/ort/ort.hpp"

#include <cstddef>
#include <cstdint>

// The entries of the runtime's function table (API version 17) that the
// binding calls, each declared by its position in the table. The runtime's
// handles are opaque here: every one is a void pointer, every status is a
// pointer that is null for success.
namespace tavro::tinyvoca {

// The positions below hold for later runtimes too, because the table grows only at its end; a
// runtime that lacks this version returns null from getApi.
inline constexpr std::uint32_t kOrtApiVersion = 17;

// Element types of tensors.
inline constexpr int kOrtFloat = 1;
inline constexpr int kOrtInt64 = 7;

namespace ort_entry {
using Status = void*;
// Positions count from zero, so 2 is the third pointer in the table.
inline constexpr std::size_t getErrorMessage = 2;
inline constexpr std::size_t createEnv = 3;
inline constexpr std::size_t createSessionFromArray = 8;
inline constexpr std::size_t run = 9;
inline constexpr std::size_t createSessionOptions = 10;
inline constexpr std::size_t setGraphOptimizationLevel = 23;
inline constexpr std::size_t setIntraOpThreads = 24;
inline constexpr std::size_t setInterOpThreads = 25;
inline constexpr std::size_t createTensorWithData = 49;
inline constexpr std::size_t getTensorMutableData = 51;
inline constexpr std::size_t getTensorElementType = 60;
inline constexpr std::size_t getTensorShapeElementCount = 64;
inline constexpr std::size_t getTensorTypeAndShape = 65;
inline constexpr std::size_t createCpuMemoryInfo = 69;
inline constexpr std::size_t releaseEnv = 92;
inline constexpr std::size_t releaseStatus = 93;
inline constexpr std::size_t releaseMemoryInfo = 94;
inline constexpr std::size_t releaseSession = 95;
inline constexpr std::size_t releaseValue = 96;
inline constexpr std::size_t releaseTypeAndShape = 99;
inline constexpr std::size_t releaseSessionOptions = 100;
}  // namespace ort_entry

// What OrtGetApiBase returns: GetApi first, GetVersionString second.
struct OrtApiBase {
  const void* const* (*getApi)(std::uint32_t version);
  const char* (*getVersionString)();
};

struct Ort::Api {
  using Status = void*;
  const char* (*errorMessage)(const void* status);
  Status (*createEnv)(int logLevel, const char* logId, void** env);
  Status (*fromArray)(const void* env, const void* model, std::size_t length, const void* options, void** session);
  // Names and values are parallel arrays; outputs has room for outputCount handles, which the
  // caller has to release.
  Status (*run)(void* session, const void* runOptions, const char* const* inputNames, const void* const* inputs,
                std::size_t inputCount, const char* const* outputNames, std::size_t outputCount, void** outputs);
  Status (*createSessionOptions)(void** options);
  Status (*setOptimization)(void* options, int level);
  Status (*setIntraThreads)(void* options, int threads);
  Status (*setInterThreads)(void* options, int threads);
  // byteLength is in bytes while shape counts elements: 12 int64 values of shape {1, 12} need 96.
  // The value points at data and doesn't copy it, so the buffer must outlive the value.
  Status (*tensor)(const void* memoryInfo, void* data, std::size_t byteLength, const std::int64_t* shape,
                   std::size_t dimensions, int elementType, void** value);
  // The pointer leads into the tensor's memory, so it must not be used after releaseValue.
  Status (*mutableData)(void* value, void** data);
  // This and elementCount take the description made by typeAndShape, not the tensor itself; it is
  // released separately.
  Status (*elementType)(const void* typeAndShape, int* type);
  Status (*elementCount)(const void* typeAndShape, std::size_t* count);
  Status (*typeAndShape)(const void* value, void** typeAndShape);
  Status (*cpuInfo)(int allocatorType, int memoryType, void** memoryInfo);
  void (*releaseEnv)(void* env);
  void (*releaseStatus)(void* status);
  void (*releaseMemoryInfo)(void* memoryInfo);
  void (*releaseSession)(void* session);
  void (*releaseValue)(void* value);
  void (*releaseTypeAndShape)(void* typeAndShape);
  void (*releaseSessionOptions)(void* options);
};

}  // namespace tavro::tinyvoca
