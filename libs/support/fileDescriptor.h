#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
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

// Reads `descriptor` from where it stands to its end, handing each chunk read
// to `take`, and retries reads a signal interrupted; `take` returns false to
// stop early. Returns 0, or the errno of the read that failed.
int readToEnd(int descriptor, const std::function<bool(const char* data, std::size_t size)>& take);
