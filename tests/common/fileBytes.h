#pragma once

#include <filesystem>
#include <string>

// A whole file as bytes, and back. Both throw std::runtime_error naming the
// file when it cannot be read or written.
std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
