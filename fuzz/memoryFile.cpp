#include "memoryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile(const char* name) : descriptor(::memfd_create(name, MFD_CLOEXEC))
{
    if (descriptor < 0)
    {
        fuzzFailure(std::string("memfd_create: ") + std::strerror(errno));
    }
    filePath = "/proc/self/fd/" + std::to_string(descriptor);
}

MemoryFile::~MemoryFile()
{
    ::close(descriptor);
}

void MemoryFile::assign(const std::uint8_t* data, std::size_t size)
{
    if (::ftruncate(descriptor, 0) != 0)
    {
        fuzzFailure(std::string("ftruncate: ") + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t written =
            ::pwrite(descriptor, data + done, size - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            fuzzFailure(std::string("pwrite: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(written);
    }
}

std::string MemoryFile::content() const
{
    std::string bytes;
    char chunk[4096];
    off_t at = 0;
    for (;;)
    {
        const ssize_t got = ::pread(descriptor, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0)
        {
            fuzzFailure(std::string("pread: ") + std::strerror(errno));
        }
        if (got == 0)
        {
            return bytes;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
}

void fuzzFailure(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}
