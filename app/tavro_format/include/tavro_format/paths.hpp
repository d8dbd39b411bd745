#pragma once

#include <string>
#include <string_view>

// Paths read from project files are outside input: they must stay inside
// the project, in the folders where they belong.
namespace tavro::format {

// Relative, "/"-separated, no empty, "." or ".." segment, no backslash or NUL.
bool isSafeRelativePath(std::string_view path);
// A document of the binder, a node's notes or a plan note: under "text/",
// "notes/" or "plan/notes/", ending in ".md" or ".fountain".
bool isDocumentPath(std::string_view path);

// A file's name as the author is shown it: its well-formed UTF-8 kept, and
// each other byte and each control character shown as "\xFF", "\x01".
std::string escapedName(std::string_view name);

}  // namespace tavro::format
