#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs one of the python3 scripts of test/oracle once per test program and
// hands back what it wrote: python3 is the reference these tests compare
// against, and the comparing itself is done in C++.
namespace tavro::tinyvoca::test {

// Whether python3 runs here at all (and has the module, when one is named).
bool pythonAvailable(const std::string& module = "");

// The script's output file, written to a scratch folder on the first call
// with these arguments; empty when the script failed.
std::filesystem::path pythonDump(const std::string& script, const std::vector<std::string>& arguments = {});

std::string readWholeFile(const std::filesystem::path& path);
std::vector<std::string> splitLines(const std::string& text);

}  // namespace tavro::tinyvoca::test
