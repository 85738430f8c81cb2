/*
 * Keeps a fuzzer's input in an anonymous in-memory file made by memfd_create, which can still be
 * opened by path through /proc/self/fd. assign truncates the file and writes new bytes at offset
 * 0, and content reopens the file by path to read it all back. Every failing system call goes to
 * fuzzFailure, which prints the reason and aborts.
 */
#include "memoryFile.h"

#include "support/fileBlocks.h"
#include "support/fileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile(const char* name) : descriptor(::memfd_create(name, MFD_CLOEXEC))
{
    if (!descriptor.valid())
    {
        fuzzFailure(std::string("memfd_create: ") + std::strerror(errno));
    }
    // The path names this process's own descriptor, so it stays usable only while `descriptor` is
    // open.
    filePath = "/proc/self/fd/" + std::to_string(descriptor.get());
}

void MemoryFile::assign(const std::uint8_t* data, std::size_t size)
{
    // Truncating first stops a shorter input from keeping the tail of a longer one: without it, 10
    // bytes written over 100 would leave bytes 10 to 99 in place.
    if (::ftruncate(descriptor.get(), 0) != 0)
    {
        fuzzFailure(std::string("ftruncate: ") + std::strerror(errno));
    }
    // The write is positional, at offset 0, so it does not depend on where the descriptor's own
    // offset was left. A non-zero result is read as an errno value.
    if (const int error =
            writeAllAt(descriptor.get(), reinterpret_cast<const char*>(data), size, 0))
    {
        fuzzFailure("writing the memory file: " + errnoText(error));
    }
}

std::string MemoryFile::content() const
{
    // A fresh open: its own offset, at the start.
    const FileDescriptor file(::open(filePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
    {
        fuzzFailure("opening " + filePath + ": " + errnoText(errno));
    }
    std::string bytes;
    const int error = readToEnd(file.get(),
                                [&](const char* data, std::size_t size)
                                {
                                    bytes.append(data, size);
                                    return true;
                                });
    if (error != 0)
    {
        fuzzFailure("reading the memory file: " + errnoText(error));
    }
    return bytes;
}

void fuzzFailure(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    // Aborting, rather than throwing, means no catch (const std::exception&) in a target can
    // swallow the failure.
    std::abort();
}
