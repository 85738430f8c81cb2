#pragma once

#include <stdexcept>

// The program's exit codes, the same for every command.
enum ExitCode : int
{
    ExitSuccess = 0,
    // A negative answer: a file is not a valid slot, two slots differ.
    ExitNegative = 1,
    // The command line is wrong: unknown command or option, a bad key=value.
    ExitUsage = 2,
    // A file could not be read or written, or its content is not what it must be.
    ExitInputOutput = 3,
};

// A command-line argument that cannot be used; exit code 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, read or written at all; exit code 3.
class FileAccessError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A value that the member it is for cannot hold, or one the game does not
// use (without --force); exit code 3. Nothing was written.
class ValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file that was read but is not a valid slot; exit code 3 (1 for `check`,
// where it is the answer).
class SlotFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
