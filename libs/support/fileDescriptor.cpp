/*
 * Read loops over a descriptor: readUpTo fills one buffer, readToEnd hands successive chunks to a
 * callback until the end or until the callback declines, and readBounded collects up to a limit
 * plus one byte. A negative offset reads at the descriptor's own position; a non-negative one
 * reads with pread from that offset.
 */
#include "support/fileDescriptor.h"

#include <algorithm>
#include <cerrno>

namespace
{
constexpr std::size_t ChunkSize = 65536;
} // namespace

int readUpTo(int descriptor, char* data, std::size_t size, std::size_t& count, off_t offset)
{
    // Set to 0 first and raised as bytes arrive, so on failure it still tells how much was read.
    count = 0;
    while (count < size)
    {
        const ssize_t got = offset < 0 ? ::read(descriptor, data + count, size - count)
                                       : ::pread(descriptor, data + count, size - count,
                                                 offset + static_cast<off_t>(count));
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0)
        {
            return errno;
        }
        // Zero bytes means end of file, and the short count is returned with success.
        if (got == 0)
        {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return 0;
}

int readToEnd(int descriptor, const std::function<bool(const char* data, std::size_t size)>& take,
              off_t offset)
{
    // A 64 KiB buffer on the stack, reused for each chunk.
    char chunk[ChunkSize];
    for (;;)
    {
        std::size_t count = 0;
        const int error = readUpTo(descriptor, chunk, sizeof chunk, count, offset);
        // What came before a failed read is handed on too: a caller may word
        // its message with how far the read got.
        if (count > 0 && !take(chunk, count))
        {
            return 0;
        }
        // A chunk shorter than the buffer can only come from end of file or a failure, so the loop
        // stops there.
        if (error != 0 || count < sizeof chunk)
        {
            return error;
        }
        // Only a pread offset is advanced here; read moves the descriptor's own offset itself.
        if (offset >= 0)
        {
            offset += static_cast<off_t>(count);
        }
    }
}

int readBounded(int descriptor, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    return readToEnd(descriptor,
                     [&](const char* data, std::size_t size)
                     {
                         // At most maxBytes + 1 bytes are kept, so a size above maxBytes marks an
                         // over-long file and stops the read. With maxBytes 10 and a file of 20
                         // bytes, 11 are kept and 0 is returned.
                         bytes.append(data, std::min(size, maxBytes + 1 - bytes.size()));
                         return bytes.size() <= maxBytes;
                     });
}
