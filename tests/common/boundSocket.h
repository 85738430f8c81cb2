#pragma once

#include <filesystem>

// A listening Unix socket bound at `path`, closed with the object: a file
// that no open reaches, for the cases that hand one to a reader. Throws
// std::runtime_error when the socket cannot be made.
class BoundSocket
{
public:
    explicit BoundSocket(const std::filesystem::path& path);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int descriptor;
};
