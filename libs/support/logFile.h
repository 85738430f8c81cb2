#pragma once

#include <fstream>
#include <string>

// One append-only log file. Each entry is one line prefixed with a local
// "YYYY-MM-DD HH:MM:SS" stamp. A LogFile that failed to open stays usable as
// an object: writing to it does nothing, and the bool conversion says false.
class LogFile
{
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens (creating if needed) the file for appending. Returns true on success.
    bool open(const std::string& path);
    void close();

    // Appends one stamped line; line feeds inside `entry` are replaced by blanks
    // so that one entry always stays one line.
    void write(const std::string& entry);

    const std::string& path() const { return filePath; }
    explicit operator bool() const;

private:
    std::ofstream stream;
    std::string filePath;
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
