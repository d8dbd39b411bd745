#pragma once

#include <exception>
#include <string>

namespace tavro::data {

// Rethrows a failure to read or write a document's file as DocumentInTheWay
// when what stands at its path is a pipe, a device, a link or a folder,
// naming the document as "“title” (path)"; any other failure as it is.
[[noreturn]] void rethrowNamingWhatIsInTheWay(const std::string& title, const std::string& path,
                                              std::exception_ptr failure);
// Whether the failure is one of those: something other than a file stands
// at the path, or the path runs through a link.
bool standsInTheWay(std::exception_ptr failure);

}  // namespace tavro::data
