#include "tavro_platform/http/model_files.hpp"
#include "tavro_platform/testing/model_file_bytes.hpp"
#include "tavro_platform/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace tavro::platform {
namespace {

void put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void putText(std::string& out, const std::string& text) {
  put(out, text.size(), 8);
  out += text;
}

// A small GGUF file: two keys (the alignment among them), a string array,
// and two tensors, one F32 of 4 x 2 and one Q8_0 of 32 elements, with their
// data after the aligned table.
std::string smallGguf(std::uint64_t secondOffset = 32, std::uint32_t secondType = 8) {
  std::string file = "GGUF";
  put(file, 3, 4);
  put(file, 2, 8);  // tensors
  put(file, 3, 8);  // keys
  putText(file, "general.alignment");
  put(file, 4, 4);
  put(file, 32, 4);
  putText(file, "general.name");
  put(file, 8, 4);
  putText(file, "voice");
  putText(file, "tokenizer.tokens");
  put(file, 9, 4);
  put(file, 8, 4);
  put(file, 2, 8);
  putText(file, "a");
  putText(file, "bc");
  putText(file, "weights");
  put(file, 2, 4);
  put(file, 4, 8);
  put(file, 2, 8);
  put(file, 0, 4);  // F32: 32 bytes
  put(file, 0, 8);
  putText(file, "codes");
  put(file, 1, 4);
  put(file, 32, 8);
  put(file, secondType, 4);  // Q8_0: one block of 34 bytes
  put(file, secondOffset, 8);
  file.resize((file.size() + 31) / 32 * 32, '\0');
  file += std::string(32 + 34, '\x11');
  return file;
}

TEST(ModelFiles, EachKindIsCheckedByItsOwnStructure) {
  testing::TempFolder folder;
  const std::string good = smallGguf();
  const std::string ort = testing::smallOrtModel() + std::string(22, '\x5a');
  // A root offset and identifier, all else zeros: the root's vtable is
  // itself, of no size.
  std::string zerosAfterTheRoot(64, '\0');
  zerosAfterTheRoot[0] = 16;
  zerosAfterTheRoot.replace(4, 4, "ORTM");
  // The model as the runtime reads it, but with a field broken.
  const auto withByte = [&ort](std::size_t at, char value) {
    std::string changed = ort;
    changed[at] = value;
    return changed;
  };
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  const std::string atTheLimit = std::string(256, '[') + std::string(256, ']');
  struct Case {
    const char* name;
    std::string bytes;
    ModelFileKind kind;
    std::optional<std::string> damage;
  };
  const Case cases[] = {
      {"a whole GGUF file", good, ModelFileKind::gguf, std::nullopt},
      {"zeros of a GGUF file's size", std::string(good.size(), '\0'), ModelFileKind::gguf,
       "it does not begin as a GGUF file"},
      {"a GGUF file cut short", good.substr(0, good.size() - 10), ModelFileKind::gguf,
       "its tensor 2 lies past the end of the file"},
      {"a GGUF table cut short", good.substr(0, 60), ModelFileKind::gguf, "its key 2 cannot be read"},
      {"a tensor past the end", smallGguf(64), ModelFileKind::gguf, "its tensor 2 lies past the end of the file"},
      {"a tensor of no known type", smallGguf(32, 99), ModelFileKind::gguf, "its tensor 2 cannot be read"},
      {"impossible counts", std::string("GGUF\x03\0\0\0\xff\xff\xff\xff\xff\xff\xff\x7f", 16) + std::string(16, '\0'),
       ModelFileKind::gguf, "its counts of keys and tensors are impossible"},
      {"an ONNX Runtime model", ort, ModelFileKind::ortModel, std::nullopt},
      {"the smallest model alone", testing::smallOrtModel(), ModelFileKind::ortModel, std::nullopt},
      {"zeros of a model's size", std::string(64, '\0'), ModelFileKind::ortModel,
       "it does not begin as an ONNX Runtime model"},
      {"a root offset at the end of the file", withByte(0, '\x40'), ModelFileKind::ortModel,
       "its root lies outside the file"},
      {"a root offset far past the end of the file", withByte(2, '\x01'), ModelFileKind::ortModel,
       "its root lies outside the file"},
      {"zeros after a model's root offset", zerosAfterTheRoot, ModelFileKind::ortModel,
       "its root table cannot be read"},
      {"a root table whose vtable lies outside the file", withByte(16, '\xf0'), ModelFileKind::ortModel,
       "its root table cannot be read"},
      {"a version past the end", withByte(20, '\x70'), ModelFileKind::ortModel, "it names no format version"},
      {"a version without its closing NUL", withByte(41, 'x'), ModelFileKind::ortModel, "it names no format version"},
      {"no model", withByte(14, '\0'), ModelFileKind::ortModel, "it holds no model"},
      {"a model table that is not one", withByte(24, '\x0c'), ModelFileKind::ortModel, "it holds no model"},
      {"a tokenizer", R"({"model":{"vocab":{"a":1}}})", ModelFileKind::json, std::nullopt},
      {"a tokenizer cut short", R"({"model":{"vocab":{"a":1)", ModelFileKind::json, "it does not read as JSON"},
      {"a server's page", "<html>busy</html>", ModelFileKind::json, "it does not read as JSON"},
      {"a million brackets deep", deep, ModelFileKind::json, "its arrays and objects nest more than 256 levels deep"},
      {"brackets as deep as values are read", atTheLimit, ModelFileKind::json, std::nullopt},
      {"zeros where nothing is checked", std::string(8, '\0'), ModelFileKind::unchecked, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto path = folder.path() / "model";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(modelFileDamage(path, c.kind), c.damage) << c.name;
  }
  EXPECT_EQ(modelFileDamage(folder.path() / "missing", ModelFileKind::gguf), "it cannot be read");
  EXPECT_EQ(modelFileKindOf("zac-keep2.gguf"), ModelFileKind::gguf);
  EXPECT_EQ(modelFileKindOf("encoder.ort"), ModelFileKind::ortModel);
  EXPECT_EQ(modelFileKindOf("tokenizer.json"), ModelFileKind::json);
  EXPECT_EQ(modelFileKindOf("tokenizer.bin"), ModelFileKind::unchecked);
}

}  // namespace
}  // namespace tavro::platform
