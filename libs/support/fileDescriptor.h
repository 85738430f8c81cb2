#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

// Owns one open file descriptor and closes it when destroyed, where a close
// error does not matter; where it does, close() reports it.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor(std::exchange(other.descriptor, -1))
    {
    }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            descriptor = std::exchange(other.descriptor, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return descriptor; }
    bool valid() const { return descriptor >= 0; }
    // Hands the descriptor over; this object no longer closes it.
    int release() { return std::exchange(descriptor, -1); }
    // Closes the descriptor now; it is closed even when close() reports an
    // error. Returns 0 or that error's errno.
    int close()
    {
        const int result = ::close(std::exchange(descriptor, -1));
        return result == 0 ? 0 : errno;
    }
    void reset()
    {
        if (descriptor >= 0)
        {
            ::close(descriptor);
        }
        descriptor = -1;
    }

private:
    int descriptor = -1;
};

// Reads into `data` until `size` bytes are in or the file ends: from where
// the descriptor stands, or from `offset` when it is not negative (then the
// descriptor's own offset stays where it is). Retries reads that a signal
// interrupted or that returned only part. `count` tells how many bytes came.
// Returns 0, or the errno of the read that failed. This is the programs' one
// read loop: every other read of a file goes through it.
int readUpTo(int descriptor, char* data, std::size_t size, std::size_t& count, off_t offset = -1);

// Reads `descriptor` to its end (from `offset` when it is not negative, as
// readUpTo), handing each chunk read to `take`; `take` returns false to stop
// early. Returns 0, or the errno of the read that failed.
int readToEnd(int descriptor, const std::function<bool(const char* data, std::size_t size)>& take,
              off_t offset = -1);

// Reads `descriptor` to its end into `bytes`, but never more than one byte
// past `maxBytes`: a larger file shows as `bytes` longer than `maxBytes`
// without being read whole. Returns 0, or the errno of the read that failed
// (`bytes` then holds what came before it).
int readBounded(int descriptor, std::size_t maxBytes, std::string& bytes);
