/*
 * Makes a listening Unix stream socket at a path, giving tests a filesystem entry that cannot be
 * opened as a file. The descriptor is closed before each throw, and otherwise in the destructor.
 */
#include "boundSocket.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

BoundSocket::BoundSocket(const std::filesystem::path& path)
    : descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // sun_path must hold the name and its terminating NUL, hence the >= test.
    if (descriptor < 0 || name.size() >= sizeof address.sun_path)
    {
        if (descriptor >= 0)
        {
            ::close(descriptor);
        }
        throw std::runtime_error("cannot make a socket at " + name);
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(descriptor, 1) != 0)
    {
        // errno is saved first, because close may change it.
        const int error = errno;
        ::close(descriptor);
        throw std::runtime_error("cannot bind a socket at " + name + ": " + std::strerror(error));
    }
}

BoundSocket::~BoundSocket()
{
    ::close(descriptor);
}
