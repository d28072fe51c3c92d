#pragma once

#include <filesystem>
#include <string>

namespace beatfall::testing {

// A whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// Replaces a file with these bytes.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace beatfall::testing
