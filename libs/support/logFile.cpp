#include "support/logFile.h"

#include <ctime>

namespace
{
// Local time, so that entries line up with what the user saw on the clock.
std::string currentStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return "0000-00-00 00:00:00 ";
    char stamp[32];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    return std::string(stamp, length);
}
} // namespace

bool LogFile::open(const std::string& path)
{
    close();
    filePath = path;
    stream.open(path, std::ios::out | std::ios::app);
    return static_cast<bool>(*this);
}

void LogFile::close()
{
    if (stream.is_open())
        stream.close();
    stream.clear();
}

void LogFile::write(const std::string& entry)
{
    if (!*this)
        return;
    std::string line = entry;
    for (char& character : line)
    {
        if (character == '\n' || character == '\r')
            character = ' ';
    }
    // Flushed at once: the log must hold the entry even if the program dies next.
    stream << currentStamp() << line << '\n' << std::flush;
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
