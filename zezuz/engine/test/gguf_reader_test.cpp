#include "gguf_file.h"
#include "gguf_table_bytes.h"

#include <gtest/gtest.h>

namespace tavro::zezuz {
namespace {

// Reads the bytes whole and as a table alone, which must agree.
struct Reading {
  bool ok = false;
  std::string why;
  size_t values = 0;
  size_t tensors = 0;
};

Reading read_both(const std::string& bytes, const int32_t* cancel = nullptr) {
  Reading whole;
  GgufFile file;
  whole.ok = parse_gguf(bytes, file, whole.why, cancel);
  whole.values = file.values.size();
  whole.tensors = file.tensors.size();

  Reading table;
  GgufFile head;
  bool need_more = true;
  table.ok = parse_gguf_table(bytes, bytes.size(), head, table.why, need_more, cancel);
  EXPECT_FALSE(need_more);
  EXPECT_EQ(table.ok, whole.ok);
  EXPECT_EQ(table.why, whole.why);
  return whole;
}

// Tables large enough that checking each name against every earlier one
// would take minutes; a repeat at the very end is still found.
TEST(GgufReader, FindsARepeatedNameAtTheEndOfALongTable) {
  struct Case {
    const char* label;
    testing::ManyEntries entries;
    const char* why;  // empty when the file is read
  };
  const Case cases[] = {
      {"distinct keys and tensors", {.keys = 100000, .tensors = 100000}, ""},
      {"last key repeats the first", {.keys = 200000, .repeat_last_key = true}, "duplicate key key.0"},
      {"last tensor repeats the first",
       {.keys = 10, .tensors = 200000, .repeat_last_tensor = true},
       "duplicate tensor t.0"},
      {"only the first tensor named twice", {.tensors = 2, .repeat_last_tensor = true}, "duplicate tensor t.0"},
  };
  for (const Case& c : cases) {
    const Reading r = read_both(testing::many_entries_gguf(c.entries));
    EXPECT_EQ(r.ok, *c.why == '\0') << c.label;
    EXPECT_EQ(r.why, c.why) << c.label;
    if (r.ok) {
      EXPECT_EQ(r.values, static_cast<size_t>(c.entries.keys)) << c.label;
      EXPECT_EQ(r.tensors, static_cast<size_t>(c.entries.tensors)) << c.label;
    }
  }
}

TEST(GgufReader, StopsReadingTheTableWhenCancelled) {
  const std::string bytes = testing::many_entries_gguf({.keys = 50000, .tensors = 50000});
  const int32_t clear = 0;
  const Reading read = read_both(bytes, &clear);
  EXPECT_TRUE(read.ok) << read.why;

  // A set flag wins over the repeat the reader would otherwise report.
  const int32_t set = 1;
  for (const testing::ManyEntries& entries : {testing::ManyEntries{.keys = 50000, .tensors = 50000},
                                              testing::ManyEntries{.keys = 50000, .repeat_last_key = true},
                                              testing::ManyEntries{.tensors = 50000, .repeat_last_tensor = true}}) {
    const Reading r = read_both(testing::many_entries_gguf(entries), &set);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.why, "cancelled");
  }
}

}  // namespace
}  // namespace tavro::zezuz
