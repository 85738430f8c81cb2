#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// One append-only log file. Each entry is one line prefixed with a local
// "YYYY-MM-DD HH:MM:SS" stamp. A LogFile that failed to open stays usable as
// an object: writing to it does nothing, and the bool conversion says false.
//
// The file never grows past its bound: an entry that would pass it first moves
// the file to "<path>.1" (replacing the previous one) and starts a fresh file,
// so at most twice the bound is kept on disk.
class LogFile
{
public:
    static constexpr std::uintmax_t DefaultMaxBytes = std::uintmax_t{1024} * 1024;

    explicit LogFile(std::uintmax_t maxBytes = DefaultMaxBytes) : maxBytes(maxBytes) {}
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens (creating if needed) the file for appending. Returns true on success.
    bool open(const std::string& path);
    void close();

    // Appends one stamped line; line feeds inside `entry` are replaced by blanks
    // so that one entry always stays one line, and an entry longer than the
    // bound is cut to fit.
    void write(const std::string& entry);

    const std::string& path() const { return filePath; }
    explicit operator bool() const;

private:
    // Moves the full file aside and opens a fresh one.
    void startFreshFile();

    std::ofstream stream;
    std::string filePath;
    std::uintmax_t maxBytes;
    std::uintmax_t size = 0;
};

// The editor's two log files, kept in the preference folder.
class AppLogFiles
{
public:
    AppLogFiles() = default;
    AppLogFiles(const AppLogFiles&) = delete;
    AppLogFiles& operator=(const AppLogFiles&) = delete;

    // `folder` must end with a path separator: the names are appended directly.
    void openFiles(const std::string& folder, const std::string& errorLogName,
                   const std::string& warningLogName);

    // True when both files are open and writable.
    explicit operator bool() const;

    LogFile errorLog;
    LogFile warningLog;
};
