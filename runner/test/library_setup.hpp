#pragma once

#include <string>

// A library made the way the application makes it, before a runner starts:
// the onboarding done, the projects root pinned under the home folder and
// one project in it. Returns the project's folder.
std::string make_library_with_project(const std::string &home, const std::string &support_folder);
