#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A whole file as bytes, and back. Both throw std::runtime_error naming the
// file when it cannot be read or written.
std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

// How many bytes this process has read by system calls so far (rchar of
// /proc/self/io): what a step read is the difference around it, whatever the
// page cache held.
std::uint64_t bytesReadByThisProcess();

// A mebibyte: far more than a slot takes, far less than a huge file holds.
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
