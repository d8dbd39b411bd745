#pragma once

#include "tavro_platform/async/task.hpp"
#include "tavro_platform/async/worker.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>

// From the folder an author picked to the package folder it stands for.
namespace tavro::scriv {

// A picked folder that leads to no package; what() is the message for the author.
class ScrivPickException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The package in a picked folder: the folder itself when it holds a .scrivx
// file, else its one .scriv sub-folder, else the folder (whose check then
// says what is wrong). Fails with ScrivPickException when the folder is gone
// or holds several projects. Given a worker, the folder is looked into on it,
// so that a large or slow folder never holds up the caller's loop.
platform::Task<std::filesystem::path> findPackageFolder(std::filesystem::path picked,
                                                        std::shared_ptr<platform::Worker> worker = nullptr);

}  // namespace tavro::scriv
