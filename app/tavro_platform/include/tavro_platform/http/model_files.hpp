#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Downloaded model files checked by their own structure before they replace
// anything, for a catalogue that cannot name each file's SHA-256: a file of
// the right size holding other bytes (zeros, another file, a page of the
// server's) is found here rather than when a voice or a dictation model
// fails to load it later.
namespace tavro::platform {

enum class ModelFileKind {
  gguf,      // the header, every key and value, the tensor table, each tensor's data inside the file
  ortModel,  // an ONNX Runtime model: its file identifier, its flatbuffer's root table, format version and model
  json,      // reads as one JSON value nesting no deeper than values are read (a tokenizer's, a configuration)
  unchecked  // no structure to check: the size alone
};

// By the name's extension.
ModelFileKind modelFileKindOf(std::string_view name);

// What is wrong with the file's structure, briefly and without its path;
// none when it holds together as a file of its kind.
std::optional<std::string> modelFileDamage(const std::filesystem::path& file, ModelFileKind kind);

}  // namespace tavro::platform
