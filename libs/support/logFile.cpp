#include "support/logFile.h"

#include "support/fileDescriptor.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Local time, so that entries line up with what the user saw on the clock.
std::string currentStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
    {
        return "0000-00-00 00:00:00 ";
    }
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    return std::string(stamp, length);
}

// Opening a FIFO for writing waits for a reader, for ever at start-up, and a
// device is no log. The file is created here if missing and opened without
// waiting (O_NONBLOCK), then looked at through that descriptor, so that
// only a regular file is handed on to the stream.
bool isRegularLogFile(const std::string& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        return false;
    }
    const FileDescriptor descriptor(::open(
        path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    return descriptor.valid() && ::fstat(descriptor.get(), &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

bool LogFile::open(const std::string& path)
{
    close();
    filePath = path;
    if (!isRegularLogFile(path))
    {
        return false;
    }
    stream.open(path, std::ios::out | std::ios::app);
    std::error_code error;
    const std::uintmax_t existing = std::filesystem::file_size(path, error);
    size = error ? 0 : existing;
    return static_cast<bool>(*this);
}

void LogFile::close()
{
    if (stream.is_open())
    {
        stream.close();
    }
    stream.clear();
}

void LogFile::write(const std::string& entry)
{
    if (!*this)
    {
        return;
    }
    std::string line = currentStamp() + entry;
    for (char& character : line)
    {
        if (character == '\n' || character == '\r')
        {
            character = ' ';
        }
    }
    if (maxBytes > 0 && line.size() + 1 > maxBytes)
    {
        line.resize(maxBytes - 1);
    }
    if (size + line.size() + 1 > maxBytes && size > 0)
    {
        startFreshFile();
        if (!*this)
        {
            return;
        }
    }
    // Flushed at once: the log must hold the entry even if the program dies next.
    stream << line << '\n' << std::flush;
    size += line.size() + 1;
}

void LogFile::startFreshFile()
{
    stream.close();
    stream.clear();
    // Should the move fail (a read-only folder), the file is emptied instead:
    // the bound holds either way.
    const std::string previous = filePath + ".1";
    const bool moved = std::rename(filePath.c_str(), previous.c_str()) == 0;
    stream.open(filePath, moved ? std::ios::out | std::ios::app : std::ios::out | std::ios::trunc);
    size = 0;
}

LogFile::operator bool() const
{
    return stream.is_open() && stream.good();
}

void AppLogFiles::openFiles(const std::string& folder, const std::string& errorLogName,
                            const std::string& warningLogName)
{
    errorLog.open(folder + errorLogName);
    warningLog.open(folder + warningLogName);
}

AppLogFiles::operator bool() const
{
    return static_cast<bool>(errorLog) && static_cast<bool>(warningLog);
}
