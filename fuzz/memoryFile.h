#pragma once

#include "support/fileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file that lives in memory (memfd) and can still be opened by path, so
// that code taking file streams or paths reads the fuzzer's input without
// touching the disk. One per fuzz target, reused for every input.
class MemoryFile
{
public:
    // Aborts when the system cannot make the file: fuzzing without it is pointless.
    explicit MemoryFile(const char* name);

    // Replaces the whole content.
    void assign(const std::uint8_t* data, std::size_t size);
    std::string content() const;
    // "/proc/self/fd/N": each open gives a fresh offset into the same content.
    const std::string& path() const { return filePath; }

private:
    FileDescriptor descriptor;
    std::string filePath;
};

// Stops the run so that libFuzzer records the input as a crash.
[[noreturn]] void fuzzFailure(const std::string& what);
