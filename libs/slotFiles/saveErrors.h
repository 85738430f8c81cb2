#pragma once

#include <stdexcept>

// The target could not be opened for writing (missing folder, no write
// access, a directory, a bad name): nothing was written anywhere.
class SaveOpenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writing the new content or putting it in place failed; the text says what
// failed and why. Unless the text says the target was replaced, it is as it was.
class SaveWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
