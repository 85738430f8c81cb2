#pragma once

#include "support/fileError.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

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

// A file that cannot be opened, read or written at all; exit code 3. Its
// message names the file.
class FileAccessError : public FileError
{
public:
    explicit FileAccessError(const std::string& message)
        : FileError(Kind::CannotOpen, {}, 0, message)
    {
    }
};

// A value that the member it is for cannot hold, or one the game does not
// use (without --force); exit code 3. Nothing was written.
class ValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one place where a command's failure becomes what the program tells:
// the exit code of its kind (a command line that is wrong, else a file or a
// value that failed) and its lines for the standard error. A slot that could
// not be read (a SlotReadError, "-" for the standard input) is named there
// ("'a.save' is not a valid slot: ..."), since the reader's reason leaves
// the name out.
ExitCode exitCodeOf(const std::exception& failure);
std::vector<std::string> messagesOf(const std::exception& failure);
