// The engine's diagnostic lines ("zezuz3: ...", "zac: ...", "spk: ..."): a
// library prints nothing of its own, so each thread keeps its last few lines,
// from which a failing call takes its reason. With TZ_DIAGNOSTICS set to
// anything but "" or "0" they are also written to standard error.
#pragma once

#include <cstddef>
#include <string>

namespace tavro::zezuz {

// Records one line, formatted as printf does; a trailing newline is dropped.
void diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A mark in the calling thread's lines, and the lines recorded since it
// (those still kept), joined by "; ".
size_t diagnostics_mark();
std::string diagnosed_since(size_t mark);

}  // namespace tavro::zezuz
