#pragma once

#include <string>

namespace tavro::platform::testing {

// The smallest ONNX Runtime model that holds together as one: its root
// table names a format version ("5") and a model table, the model empty.
// 42 bytes; anything may follow them.
inline std::string smallOrtModel() {
  return std::string(
      "\x10\0\0\0"
      "ORTM"
      "\x08\0\x0c\0\x04\0\x08\0"  // the root's vtable: 8 bytes of it, 12 of table, fields at 4 and 8
      "\x08\0\0\0"                // the root table, its vtable 8 bytes before it
      "\x10\0\0\0"                // the version, 16 bytes on
      "\x08\0\0\0"                // the model, 8 bytes on
      "\x04\0\x04\0"              // the model's vtable: no fields
      "\x04\0\0\0"                // the model table
      "\x01\0\0\0"
      "5\0",
      42);
}

}  // namespace tavro::platform::testing
