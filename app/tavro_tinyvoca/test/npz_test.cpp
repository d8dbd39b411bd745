/*
 * Checks readNpz and readNpy against archives built in memory and against files that Python
 * writes. The builders put each field at a known offset, so a test can take a good archive and
 * overwrite or cut a few bytes to reach one refusal. Refusals are compared by message, which names
 * the entry, or its offset when the name itself cannot be used.
 */
#include "tavro_tinyvoca/dizione/npz.hpp"
#include "npz_bytes.hpp"
#include "python_oracle.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <gtest/gtest.h>

#include "tavro_testing/required_tool.hpp"

#include <cstring>

namespace tavro::tinyvoca {
namespace {

using test::Bytes;
using test::floats;
using test::npy;
using test::zip;

// Turns the outcome of a read into text, so that an archive accepted by mistake shows up as
// "(read)" against the expected message. Only FormatException is caught; another exception fails
// the calling test.
std::string failure(const Bytes& archive) {
  try {
    readNpz(archive);
  } catch (const FormatException& error) {
    return error.what();
  }
  return "(read)";
}

TEST(Npz, ReadsStoredArraysByName) {
  // Between them the entries cover a version 2 header with its four-byte length, a shape without
  // dimensions, a shape with a zero, and ZIP64 sizes under a name with no .npy to strip.
  const Bytes archive = zip({
      {"embed__weight.npy", floats("(3, 4)", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11.5f})},
      {"out__bias.npy", floats("(2,)", {-1.25f, 3e-8f}, 2)},
      {"scale.npy", floats("()", {7})},
      {"nothing.npy", floats("(0, 5)", {})},
      {"plain", floats("(1,)", {4}), 0, 0, true},
  });
  const auto arrays = readNpz(archive);
  ASSERT_EQ(arrays.size(), 5u);
  const NpArray& embed = arrays.at("embed__weight");
  EXPECT_EQ(embed.shape, (std::vector<std::int64_t>{3, 4}));
  ASSERT_EQ(embed.values.size(), 12u);
  EXPECT_EQ(embed.values[11], 11.5f);
  EXPECT_EQ(arrays.at("out__bias").shape, (std::vector<std::int64_t>{2}));
  EXPECT_EQ(arrays.at("out__bias").values, (std::vector<float>{-1.25f, 3e-8f}));
  // No dimensions still means one value, as an empty product is 1, while (0, 5) multiplies to
  // none.
  EXPECT_TRUE(arrays.at("scale").shape.empty());
  EXPECT_EQ(arrays.at("scale").values, (std::vector<float>{7}));
  EXPECT_EQ(arrays.at("nothing").shape, (std::vector<std::int64_t>{0, 5}));
  EXPECT_TRUE(arrays.at("nothing").values.empty());
  EXPECT_EQ(arrays.at("plain").values, (std::vector<float>{4}));
  EXPECT_TRUE(readNpz(Bytes{}).empty());
}

TEST(Npz, RefusesMalformedArchivesWithTheEntryName) {
  const Bytes good = floats("(2,)", {1, 2});
  Bytes truncated = zip({{"a.npy", good}});
  // 30 bytes of fixed header, 5 of name, then the data without its last byte.
  truncated.resize(30 + 5 + good.size() - 1);
  Bytes longName = zip({{"a.npy", good}});
  // Offset 26 is the low byte of the name length: 5 becomes 255 in an archive of 200 bytes.
  longName[26] = 0xFF;  // a name length past the end
  Bytes hugeZip64 = zip({{"z.npy", good, 0, 0, true}});
  // After the name come the record's id and length, 4 bytes in all, then two 8-byte sizes. Offset
  // 12 is the second size, set here to the largest 64-bit value, which would wrap when added to a
  // position.
  for (int k = 0; k < 8; ++k) hugeZip64[30 + 5 + 12 + k] = 0xFF;
  Bytes zip64NoRecord = zip({{"n.npy", good, 0, 0, true}});
  zip64NoRecord[30 + 5] = 9;  // the record is no longer the ZIP64 one
  // 0xC3 opens a two-byte UTF-8 sequence that "(" cannot continue.
  Bytes badName = zip({{"\xC3(x.npy", good}});

  const struct {
    Bytes archive;
    const char* message;
  } cases[] = {
      {zip({{"g.npy", good, 8}}), "g.npy in the .npz is compressed (method 8)"},
      {zip({{"d.npy", good, 0, 0x8}}), "d.npy in the .npz has a data descriptor"},
      {truncated, "a.npy in the .npz runs past the end of the archive"},
      {longName, "the .npz entry at offset 0 runs past the end of the archive"},
      {hugeZip64, "z.npy in the .npz runs past the end of the archive"},
      {zip64NoRecord, "n.npy in the .npz has no ZIP64 record for its size"},
      {badName, "the .npz entry at offset 0 has a name that is not UTF-8"},
      {zip({{"x.npy", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}}), "x.npy is not a .npy array"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.archive), c.message);
}

TEST(Npz, RefusesArraysItCannotRead) {
  Bytes shortData = floats("(3, 4)", {1, 2, 3});
  Bytes longHeader = floats("(1,)", {1});
  // Bytes 8 and 9 hold the header length in version 1, which becomes 65535.
  longHeader[8] = 0xFF;
  longHeader[9] = 0xFF;
  // The shape with 4294967296 twice multiplies to 2^66, which is 0 in 64 bits, so a wrapped count
  // would let a single float pass as enough data. The last array stops after 10 bytes, but a
  // version 2 prefix takes 12.
  const struct {
    Bytes array;
    const char* message;
  } cases[] = {
      {npy("{'descr': '<f8', 'fortran_order': False, 'shape': (1,), }", {1, 2}),
       "w: only little-endian float32 arrays in C order are read ({'descr': '<f8', 'fortran_order': False, "
       "'shape': (1,), }"},
      {npy("{'descr': '>f4', 'fortran_order': False, 'shape': (1,), }", {1}), "w: only little-endian float32"},
      {npy("{'descr': '<f4', 'fortran_order': True, 'shape': (1,), }", {1}), "w: only little-endian float32"},
      {npy("{'descr': '<f4', 'fortran_order': False, }", {1}), "w: the .npy header has no shape"},
      {floats("(2, -1)", {1}), "w: the .npy shape holds -1, not a size"},
      {floats("(x,)", {1}), "w: the .npy shape holds x, not a size"},
      {shortData, "w: the .npy data is shorter than its shape"},
      {floats("(4294967296, 4294967296, 4)", {1}), "w: the .npy data is shorter than its shape"},
      {longHeader, "w: the .npy header runs past the end of the array"},
      {Bytes{0x93, 'N', 'U', 'M', 'P', 'Y', 2, 0, 1, 0}, "w is not a .npy array"},
  };
  for (const auto& c : cases) {
    try {
      readNpy(c.array, "w");
      ADD_FAILURE() << c.message;
    } catch (const FormatException& error) {
      // Only the start is compared, since the refusal of a type or order goes on to quote the
      // whole header, as the first case spells out.
      EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
    }
  }
}

// Archives as numpy and zipfile write them (test/oracle/npz_archives.py).
Bytes pythonArchive(const char* kind) {
  const auto path = test::pythonDump("npz_archives.py", {kind});
  EXPECT_FALSE(path.empty()) << "npz_archives.py " << kind << " failed";
  const std::string bytes = test::readWholeFile(path);
  return Bytes(bytes.begin(), bytes.end());
}

TEST(Npz, ReadsWhatNumpyAndZipfileWrite) {
  TAVRO_REQUIRE_TOOL(test::pythonAvailable("numpy"), "python3-numpy is needed to write the reference archives");
  std::vector<float> embed;
  // Quarter steps from -1 to 2.5 are exact in float, so the values can be compared with ==.
  for (int k = 0; k < 15; ++k) embed.push_back(static_cast<float>(k) * 0.25f - 1);
  for (const char* kind : {"savez", "zip64"}) {
    const auto arrays = readNpz(pythonArchive(kind));
    ASSERT_EQ(arrays.size(), 4u) << kind;
    EXPECT_EQ(arrays.at("embed__weight").shape, (std::vector<std::int64_t>{5, 3})) << kind;
    EXPECT_EQ(arrays.at("embed__weight").values, embed) << kind;
    EXPECT_EQ(arrays.at("out__bias").values, (std::vector<float>{1.5f, -2, 3e-8f, 7})) << kind;
    EXPECT_TRUE(arrays.at("scalar").shape.empty()) << kind;
    EXPECT_EQ(arrays.at("scalar").values, (std::vector<float>{2.5f})) << kind;
    EXPECT_EQ(arrays.at("empty").shape, (std::vector<std::int64_t>{0, 2})) << kind;
  }
  EXPECT_EQ(failure(pythonArchive("compressed")), "embed__weight.npy in the .npz is compressed (method 8)");
}

}  // namespace
}  // namespace tavro::tinyvoca
