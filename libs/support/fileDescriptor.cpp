#include "support/fileDescriptor.h"

#include <cerrno>

namespace
{
constexpr std::size_t ChunkSize = 65536;
} // namespace

int readToEnd(int descriptor, const std::function<bool(const char* data, std::size_t size)>& take)
{
    char chunk[ChunkSize];
    for (;;)
    {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count < 0)
        {
            return errno;
        }
        if (count == 0 || !take(chunk, static_cast<std::size_t>(count)))
        {
            return 0;
        }
    }
}
