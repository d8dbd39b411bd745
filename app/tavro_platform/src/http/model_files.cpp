/*
 * Finds out whether a downloaded model file is whole enough to use, by checking its structure
 * without loading the model. modelFileKindOf picks a format from the end of the name, and
 * modelFileDamage opens the file and hands it to the check for that format. The GGUF check walks
 * forward through the header with a FieldReader, the ONNX Runtime check jumps between offsets with
 * Reads, and the JSON check streams the text through a parser. Each check returns nothing when it
 * finds no damage, or else a phrase that says what is wrong.
 */
#include "tavro_platform/http/model_files.hpp"

#include "tavro_platform/json/bounded_json.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tavro::platform {

namespace {

// Reads little-endian fields in order, never past the end of the file; a
// read past it marks the reader failed instead.
class FieldReader {
 public:
  // The stream must stand at its first byte, because position_ starts at 0 and later reads and
  // skips go on from wherever the stream is.
  FieldReader(std::ifstream& in, std::uint64_t size) : in_(in), size_(size) {}

  bool failed() const { return failed_; }
  std::uint64_t position() const { return position_; }
  // Zero after a failure, so a length read from then on is refused by the checks against what is
  // left.
  std::uint64_t left() const { return failed_ ? 0 : size_ - position_; }

  // An unsigned field of T's width.
  template <typename T>
  T number() {
    std::array<unsigned char, sizeof(T)> bytes{};
    // A failed read gives 0, which can also be a real value, so callers look at failed() before
    // they trust a number.
    if (!read(bytes.data(), bytes.size())) return T{};
    std::uint64_t value = 0;
    // The first byte is the lowest: the bytes 01 02 give 0x0201 whatever the byte order of the
    // machine.
    for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return static_cast<T>(value);
  }

  std::string text(std::uint64_t most) {
    const auto length = number<std::uint64_t>();
    // The length comes from the file, so it is held against both limits before any memory is set
    // aside for it.
    if (failed_ || length > most || length > left()) return fail(), std::string();
    std::string out(static_cast<std::size_t>(length), '\0');
    read(out.data(), out.size());
    return out;
  }

  void skip(std::uint64_t bytes) {
    // Checked before the seek, since a file stream can be moved past its end without reporting an
    // error.
    if (bytes > left()) return fail();
    in_.seekg(static_cast<std::streamoff>(bytes), std::ios::cur);
    position_ += bytes;
  }

  void fail() { failed_ = true; }

 private:
  bool read(void* into, std::size_t bytes) {
    if (failed_ || bytes > left() || !in_.read(static_cast<char*>(into), static_cast<std::streamsize>(bytes))) {
      failed_ = true;
      return false;
    }
    // Moves only after a full read, so size_ - position_ cannot wrap below zero.
    position_ += bytes;
    return true;
  }

  std::ifstream& in_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

// Elements per block and bytes per block of ggml's tensor types, by number.
struct TensorType {
  std::uint32_t id;
  std::uint32_t blockElements;
  std::uint32_t blockBytes;
};
// A row {2, 32, 18} packs 32 elements into 18 bytes, so 64 elements take 2 blocks and 36 bytes. A
// number without a row makes tensorType return null, and the tensor is refused.
constexpr TensorType kTensorTypes[] = {
    {0, 1, 4},      {1, 1, 2},     {2, 32, 18},    {3, 32, 20},    {6, 32, 22},    {7, 32, 24},    {8, 32, 34},
    {9, 32, 36},    {10, 256, 84}, {11, 256, 110}, {12, 256, 144}, {13, 256, 176}, {14, 256, 210}, {15, 256, 292},
    {16, 256, 66},  {17, 256, 74}, {18, 256, 98},  {19, 256, 50},  {20, 32, 18},   {21, 256, 110}, {22, 256, 82},
    {23, 256, 136}, {24, 1, 1},    {25, 1, 2},     {26, 1, 4},     {27, 1, 8},     {28, 1, 8},     {29, 256, 56},
    {30, 1, 2},     {34, 256, 54}, {35, 256, 66},  {39, 32, 17},
};

const TensorType* tensorType(std::uint32_t id) {
  for (const TensorType& type : kTensorTypes) {
    if (type.id == id) return &type;
  }
  return nullptr;
}

// The bytes of one value of a key's type, for the fixed-size ones; 0 else.
std::uint64_t fixedValueBytes(std::uint32_t type) {
  switch (type) {
    case 0:
    case 1:
    case 7: return 1;
    case 2:
    case 3: return 2;
    case 4:
    case 5:
    case 6: return 4;
    case 10:
    case 11:
    case 12: return 8;
    // Strings and arrays land here along with unknown types. skipValue tells them apart and
    // refuses the unknown ones.
    default: return 0;
  }
}

constexpr std::uint32_t kStringType = 8;
constexpr std::uint32_t kArrayType = 9;
// 1 MiB, applied to each string by itself and not to their sum.
constexpr std::uint64_t kLongestText = std::uint64_t{1} << 20;

// A value of the given type, skipped but checked; false when it cannot be one.
bool skipValue(FieldReader& reader, std::uint32_t type, std::uint32_t* alignment, bool isAlignment) {
  if (const std::uint64_t bytes = fixedValueBytes(type)) {
    // Only a four-byte value of type 4 replaces the alignment. With another type the value is
    // skipped and the caller's default stays.
    if (isAlignment && type == 4) {
      *alignment = reader.number<std::uint32_t>();
    } else {
      reader.skip(bytes);
    }
    return !reader.failed();
  }
  if (type == kStringType) {
    reader.text(kLongestText);
    return !reader.failed();
  }
  if (type != kArrayType) return false;
  const auto elementType = reader.number<std::uint32_t>();
  const auto count = reader.number<std::uint64_t>();
  if (reader.failed()) return false;
  // Elements of a fixed size are passed over in one seek, however many there are.
  if (const std::uint64_t bytes = fixedValueBytes(elementType)) {
    // Dividing what is left, instead of multiplying the count, keeps a huge count from
    // overflowing. With 100 bytes left and 8-byte elements, 12 pass and 13 are refused.
    if (count > reader.left() / bytes) return false;
    reader.skip(count * bytes);
    return !reader.failed();
  }
  // An array within an array ends here too, so this function never calls itself and the file
  // cannot make it recurse.
  if (elementType != kStringType || count > reader.left() / 8) return false;  // each string has its length
  for (std::uint64_t i = 0; i < count && !reader.failed(); ++i) reader.text(kLongestText);
  return !reader.failed();
}

// The order of the reads is the layout of the file: magic, version, counts, keys, tensor
// descriptions, then the data. The keys must come before the tensors because they can change the
// alignment that the tensor offsets are checked against.
std::optional<std::string> ggufDamage(std::ifstream& in, std::uint64_t size) {
  FieldReader reader(in, size);
  std::array<char, 4> magic{};
  for (char& c : magic) c = static_cast<char>(reader.number<std::uint8_t>());
  if (reader.failed() || std::string_view(magic.data(), 4) != "GGUF") return "it does not begin as a GGUF file";
  const auto version = reader.number<std::uint32_t>();
  // A version cut off by the end of the file reads as 0 and is refused here as well.
  if (version < 2 || version > 3) return "its GGUF version is unknown";
  const auto tensors = reader.number<std::uint64_t>();
  const auto keys = reader.number<std::uint64_t>();
  // Each key and each tensor takes more than 16 bytes of the file.
  if (reader.failed() || tensors > size / 16 || keys > size / 16)
    return "its counts of keys and tensors are impossible";
  // Holds unless the key general.alignment sets another value.
  std::uint32_t alignment = 32;
  for (std::uint64_t i = 0; i < keys; ++i) {
    const std::string key = reader.text(kLongestText);
    const auto type = reader.number<std::uint32_t>();
    if (reader.failed() || !skipValue(reader, type, &alignment, key == "general.alignment")) {
      return "its key " + std::to_string(i + 1) + " cannot be read";
    }
  }
  // Zero has to be ruled out here, since the alignment is a divisor further down.
  if (alignment == 0 || (alignment & (alignment - 1)) != 0) return "its alignment is not a power of two";
  struct Extent {
    std::uint64_t offset, bytes;
  };
  std::vector<Extent> extents;
  // The count was held to size / 16 above and an Extent is 16 bytes, so this asks for no more
  // memory than the file's own size.
  extents.reserve(static_cast<std::size_t>(tensors));
  for (std::uint64_t i = 0; i < tensors; ++i) {
    reader.text(kLongestText);
    const auto dimensions = reader.number<std::uint32_t>();
    if (reader.failed() || dimensions == 0 || dimensions > 4)
      return "its tensor " + std::to_string(i + 1) + " cannot be read";
    std::uint64_t elements = 1;
    std::uint64_t first = 0;
    for (std::uint32_t d = 0; d < dimensions; ++d) {
      const auto extent = reader.number<std::uint64_t>();
      // The first dimension is kept apart because blocks run along it, so it alone must be a whole
      // number of blocks.
      if (d == 0) first = extent;
      // Zero is tested first, which keeps the division valid. The division then shows whether the
      // product would pass 64 bits before it is formed.
      if (extent == 0 || elements > std::numeric_limits<std::uint64_t>::max() / extent) {
        return "its tensor " + std::to_string(i + 1) + " has impossible dimensions";
      }
      elements *= extent;
    }
    const TensorType* type = tensorType(reader.number<std::uint32_t>());
    const auto offset = reader.number<std::uint64_t>();
    // The failure test comes first because a failed read gives type 0, which is a real row of the
    // table.
    if (reader.failed() || !type || first % type->blockElements != 0 || offset % alignment != 0) {
      return "its tensor " + std::to_string(i + 1) + " cannot be read";
    }
    // Divides evenly, since the first dimension is a multiple of the block. For type 2, 64 by 3 is
    // 192 elements, 6 blocks and 108 bytes.
    const std::uint64_t blocks = elements / type->blockElements;
    // Also keeps the multiplication below from overflowing.
    if (blocks > size / type->blockBytes) return "its tensor " + std::to_string(i + 1) + " is larger than the file";
    extents.push_back(Extent{offset, blocks * type->blockBytes});
  }
  // Rounds up to the next aligned place: position 100 with alignment 32 gives 131 / 32 * 32 = 128.
  // It is known only after the last description, so the extents wait in a list until now.
  const std::uint64_t dataStart = (reader.position() + alignment - 1) / alignment * alignment;
  for (std::size_t i = 0; i < extents.size(); ++i) {
    // Each subtraction is covered by the test before it, so none wraps. With 1000 bytes and data
    // from 128, 872 remain; a tensor at offset 800 has 72 of them, and 100 bytes would be refused.
    if (dataStart > size || extents[i].offset > size - dataStart ||
        extents[i].bytes > size - dataStart - extents[i].offset) {
      return "its tensor " + std::to_string(i + 1) + " lies past the end of the file";
    }
  }
  return std::nullopt;
}

// Little-endian numbers read at places in a file; none past its end.
class Reads {
 public:
  Reads(std::ifstream& in, std::uint64_t size) : in_(in), size_(size) {}

  std::uint64_t size() const { return size_; }

  template <typename T>
  std::optional<T> at(std::uint64_t offset) {
    // Compares by subtraction so that a huge offset cannot wrap round to a small sum.
    if (offset > size_ || sizeof(T) > size_ - offset) return std::nullopt;
    std::array<unsigned char, sizeof(T)> bytes{};
    // A failed read leaves its mark on the stream and would make later seeks fail, so each read
    // starts by clearing it.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    if (!in_.read(reinterpret_cast<char*>(bytes.data()), sizeof(T))) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
    return static_cast<T>(value);
  }

 private:
  std::ifstream& in_;
  std::uint64_t size_;
};

// A flatbuffer table: where it starts, its vtable, and the sizes the
// vtable gives for itself and for the table.
struct Table {
  std::uint64_t start;
  std::uint64_t vtable;
  std::uint16_t vtableSize;
  std::uint16_t tableSize;
};

// The table at start, when it and its vtable lie aligned inside the file.
std::optional<Table> tableAt(Reads& file, std::uint64_t start) {
  if (start % 4 != 0) return std::nullopt;
  const std::optional<std::uint32_t> back = file.at<std::uint32_t>(start);
  if (!back) return std::nullopt;
  // The stored distance is signed and is subtracted, so a vtable may lie on either side of its
  // table: start 24 with 8 gives 16, and with -8 gives 32.
  const std::int64_t vtable = static_cast<std::int64_t>(start) - static_cast<std::int32_t>(*back);
  if (vtable < 0 || vtable % 2 != 0) return std::nullopt;
  const auto place = static_cast<std::uint64_t>(vtable);
  const std::optional<std::uint16_t> vtableSize = file.at<std::uint16_t>(place);
  const std::optional<std::uint16_t> tableSize = file.at<std::uint16_t>(place + 2);
  // Both sizes include their own header: two 16-bit sizes in the vtable, and the 4-byte distance
  // in the table.
  if (!vtableSize || !tableSize || *vtableSize < 4 || *vtableSize % 2 != 0 || *tableSize < 4 ||
      place + *vtableSize > file.size() || start + *tableSize > file.size()) {
    return std::nullopt;
  }
  return Table{start, place, *vtableSize, *tableSize};
}

// Where the table's field refers to (a table, a string): 0 when the table
// has no such field, none when the reference is broken.
std::optional<std::uint64_t> referenceOf(Reads& file, const Table& table, int field) {
  // Entries follow the two sizes, so field 0 is at byte 4 and field 1 at byte 6. A vtable of 6
  // bytes has field 0 only, and asking for field 1 gives 0.
  const std::uint64_t entry = 4 + 2 * static_cast<std::uint64_t>(field);
  if (entry + 2 > table.vtableSize) return 0;
  const std::optional<std::uint16_t> offset = file.at<std::uint16_t>(table.vtable + entry);
  if (!offset) return std::nullopt;
  if (*offset == 0) return 0;
  // The 4-byte reference itself must fit inside the table, not merely inside the file.
  if (*offset + std::uint64_t{4} > table.tableSize) return std::nullopt;
  const std::uint64_t place = table.start + *offset;
  const std::optional<std::uint32_t> forward = file.at<std::uint32_t>(place);
  // References count forward from the place they are stored, and a distance of 0 would point at
  // itself.
  if (!forward || *forward == 0 || place + *forward >= file.size()) return std::nullopt;
  return place + *forward;
}

// A string that is not empty, with its closing NUL inside the file.
bool isTextAt(Reads& file, std::uint64_t start) {
  const std::optional<std::uint32_t> length = file.at<std::uint32_t>(start);
  if (start % 4 != 0 || !length || *length == 0) return false;
  // A length of 3 at byte 40 puts the text at 44 to 46 and the NUL at 47. A place past the end
  // gives no value, which does not equal 0, so that is false too.
  return file.at<std::uint8_t>(start + 4 + *length) == std::uint8_t{0};
}

// An ONNX Runtime model is a flatbuffer: its root table's offset comes
// first, then the file identifier "ORTM". The root, an inference session,
// holds the format's version (its first field) and the model (its second),
// which a runtime asks for before anything else.
std::optional<std::string> ortDamage(std::ifstream& in, std::uint64_t size) {
  std::array<unsigned char, 8> head{};
  if (size < 8 || !in.read(reinterpret_cast<char*>(head.data()), 8)) return "it is too short for a model";
  if (std::memcmp(head.data() + 4, "ORTM", 4) != 0) return "it does not begin as an ONNX Runtime model";
  const std::uint32_t root = head[0] | (head[1] << 8) | (head[2] << 16) | (std::uint32_t{head[3]} << 24);
  // The first 8 bytes are the head just read, so a root cannot start there. The size is at least 8
  // by now, so size - 4 cannot wrap.
  if (root < 8 || root > size - 4) return "its root lies outside the file";
  Reads file(in, size);
  const std::optional<Table> session = tableAt(file, root);
  if (!session) return "its root table cannot be read";
  const std::optional<std::uint64_t> version = referenceOf(file, *session, 0);
  if (!version || *version == 0 || !isTextAt(file, *version)) return "it names no format version";
  const std::optional<std::uint64_t> model = referenceOf(file, *session, 1);
  // The model's table is checked for its place and sizes only; its fields are not followed.
  if (!model || *model == 0 || !tableAt(file, *model)) return "it holds no model";
  return std::nullopt;
}

// Reads JSON without keeping it, counting how deep its arrays and objects
// nest: a file a million brackets deep is JSON, but would overflow the
// stack of whatever reads it into values.
class DepthCheck final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool tooDeep() const { return tooDeep_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // Returning false from one of these calls makes the parser stop at once, so a file that nests
  // too deep is not read to its end.
  bool start_object(std::size_t) override { return deeper(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return shallower(); }
  bool start_array(std::size_t) override { return deeper(); }
  bool end_array() override { return shallower(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool deeper() {
    // A depth equal to the limit still passes; the next level down stops the parse.
    if (++depth_ <= kJsonDepthLimit) return true;
    tooDeep_ = true;
    return false;
  }
  bool shallower() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool tooDeep_ = false;
};

std::optional<std::string> jsonDamage(std::ifstream& in) {
  DepthCheck check;
  if (nlohmann::json::sax_parse(in, &check)) return std::nullopt;
  // The parser returns false both for bad syntax and when the depth check stops it, and this flag
  // tells the two apart.
  if (check.tooDeep()) {
    return "its arrays and objects nest more than " + std::to_string(kJsonDepthLimit) + " levels deep";
  }
  return "it does not read as JSON";
}

}  // namespace

ModelFileKind modelFileKindOf(std::string_view name) {
  // The comparison minds case, so a name ending in ".GGUF" is unchecked.
  if (name.ends_with(".gguf")) return ModelFileKind::gguf;
  if (name.ends_with(".ort")) return ModelFileKind::ortModel;
  if (name.ends_with(".json")) return ModelFileKind::json;
  return ModelFileKind::unchecked;
}

std::optional<std::string> modelFileDamage(const std::filesystem::path& file, ModelFileKind kind) {
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  // On an error the size is not a real one, so it must not reach the checks.
  if (error || !in) return "it cannot be read";
  switch (kind) {
    case ModelFileKind::gguf: return ggufDamage(in, size);
    case ModelFileKind::ortModel: return ortDamage(in, size);
    case ModelFileKind::json: return jsonDamage(in);
    // No damage is reported here although only the opening of the file was tried.
    case ModelFileKind::unchecked: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tavro::platform
