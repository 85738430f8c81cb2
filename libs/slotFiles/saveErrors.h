#pragma once

#include "support/fileError.h"

#include <string>

// The target could not be opened for writing (missing folder, no write
// access, a directory, a bad name): nothing was written anywhere.
class SaveOpenError : public FileError
{
public:
    explicit SaveOpenError(const std::string& message, const std::filesystem::path& path = {},
                           int error = 0)
        : FileError(Kind::CannotOpen, path, error, message)
    {
    }
};

// Writing the new content or putting it in place failed; the text says what
// failed and why. Unless the text says the target was replaced, it is as it was.
class SaveWriteError : public FileError
{
public:
    explicit SaveWriteError(const std::string& message, const std::filesystem::path& path = {},
                            int error = 0)
        : FileError(Kind::CannotWrite, path, error, message)
    {
    }
};
