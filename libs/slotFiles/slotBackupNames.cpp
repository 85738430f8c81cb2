#include "slotFiles/slotBackupParts.h"
#include "slotFiles/slotBackups.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>

// The names of backups and of slot folders, the words of backup sources and
// the times shown for backups.

using namespace slotBackupParts;

namespace
{
// "2026-12-15_17-42-09": digits everywhere but at these places.
constexpr const char* TimePattern = "dddd-dd-dd_dd-dd-dd";
constexpr std::size_t TimeLength = 19;
// Every backup in a slot's folder is a slot file, whatever the slot's own
// name; the load dialog's "*.save" shows them.
constexpr const char* BackupExtension = ".save";
// How much of the slot's file name a slot folder's name shows; with the hash
// it stays far below the 255 bytes a file name may have.
constexpr std::size_t MaxReadableBytes = 48;
// Appended to a backup's name for the file that records its source.
constexpr const char* SourceExtension = ".source";

struct SourceWord
{
    BackupSource source;
    const char* word;
};
constexpr SourceWord SourceWords[] = {
    {BackupSource::Unknown, "unknown"},        {BackupSource::EditorSave, "editor"},
    {BackupSource::ToolSave, "velmorra-slot"}, {BackupSource::GameWrite, "game"},
    {BackupSource::Restore, "restore"},
};

bool isTime(const std::string& text)
{
    if (text.size() != TimeLength)
    {
        return false;
    }
    for (std::size_t i = 0; i < TimeLength; ++i)
    {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (TimePattern[i] == 'd' ? !digit : text[i] != TimePattern[i])
        {
            return false;
        }
    }
    return true;
}

// Reads "2", "3"... (no leading zero, at least 2); 0 when `text` is not one.
unsigned readSequence(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text[0] == '0')
    {
        return 0;
    }
    unsigned value = 0;
    for (const char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 2 ? value : 0;
}

// The time and sequence of "<time>" or "<time>-<n>"; a sequence of 0 when
// `text` is neither.
SlotBackup parseTimeAndSequence(const std::string& text)
{
    SlotBackup backup;
    backup.sequence = 0;
    const std::string time = text.substr(0, TimeLength);
    if (!isTime(time))
    {
        return backup;
    }
    // The digits isTime checked, at their places in TimePattern.
    const auto number = [&time](std::size_t at, std::size_t length)
    {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
        {
            value = value * 10 + (time[i] - '0');
        }
        return value;
    };
    std::tm parts{};
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(5, 2) - 1;
    parts.tm_mday = number(8, 2);
    parts.tm_hour = number(11, 2);
    parts.tm_min = number(14, 2);
    parts.tm_sec = number(17, 2);
    backup.when = ::timegm(&parts);
    if (text.size() == TimeLength)
    {
        backup.sequence = 1;
    }
    else if (text[TimeLength] == '-')
    {
        backup.sequence = readSequence(text.substr(TimeLength + 1));
    }
    backup.time = time;
    return backup;
}

// 64-bit FNV-1a: stable across runs, builds and machines, which std::hash is not.
std::uint64_t pathHash(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

} // namespace

namespace slotBackupParts
{
SlotBackup parseBackupName(const std::string& name)
{
    const std::string extension = BackupExtension;
    if (name.size() < TimeLength + extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    {
        SlotBackup none;
        none.sequence = 0;
        return none;
    }
    return parseTimeAndSequence(name.substr(0, name.size() - extension.size()));
}

SlotBackup parseEarlierBackupName(const std::string& name, const std::string& stem,
                                  const std::string& extension)
{
    const std::size_t prefix = stem.size() + 1;
    if (name.size() < prefix + TimeLength + extension.size() ||
        name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.' ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    {
        SlotBackup none;
        none.sequence = 0;
        return none;
    }
    SlotBackup backup =
        parseTimeAndSequence(name.substr(prefix, name.size() - prefix - extension.size()));
    backup.folderKnown = false;
    return backup;
}

std::pair<std::string, std::string> splitName(const std::string& slotName)
{
    const std::filesystem::path name(slotName);
    return {name.stem().string(), name.extension().string()};
}

} // namespace slotBackupParts

const char* backupSourceName(BackupSource source)
{
    for (const SourceWord& known : SourceWords)
    {
        if (known.source == source)
        {
            return known.word;
        }
    }
    return "unknown";
}

BackupSource backupSourceNamed(const std::string& name)
{
    for (const SourceWord& known : SourceWords)
    {
        if (name == known.word)
        {
            return known.source;
        }
    }
    return BackupSource::Unknown;
}

namespace
{
// `when` in the local time zone, its offset written with `offsetSeparator`
// between hours and minutes.
std::string localTime(std::time_t when, const char* pattern, const char* offsetSeparator)
{
    std::tm parts{};
    ::localtime_r(&when, &parts);
    char text[64];
    std::strftime(text, sizeof text, pattern, &parts);
    const long offset = parts.tm_gmtoff;
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[32];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+',
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return std::string(text) + offsetSeparator + zone;
}
} // namespace

std::string localTimeText(std::time_t when)
{
    return localTime(when, "%Y-%m-%d %H:%M:%S", " ");
}

std::string isoLocalTime(std::time_t when)
{
    return localTime(when, "%Y-%m-%dT%H:%M:%S", "");
}

std::filesystem::path SlotBackups::sourceRecordOf(const std::filesystem::path& backup)
{
    std::filesystem::path record = backup;
    record += SourceExtension;
    return record;
}

std::string SlotBackups::timeText(std::time_t when)
{
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &parts);
    return text;
}

std::string SlotBackups::backupName(std::time_t when, unsigned sequence)
{
    const std::string counter = sequence > 1 ? "-" + std::to_string(sequence) : "";
    return timeText(when) + counter + BackupExtension;
}

std::string SlotBackups::slotFolderName(const std::filesystem::path& path, unsigned attempt)
{
    std::string readable = path.filename().string();
    if (readable.size() > MaxReadableBytes)
    {
        // Cut before a UTF-8 continuation byte, so that a name that was
        // valid UTF-8 stays so.
        std::size_t end = MaxReadableBytes;
        while (end > 0 && (static_cast<unsigned char>(readable[end]) & 0xC0u) == 0x80u)
        {
            --end;
        }
        readable.resize(end);
    }
    char hash[16];
    std::snprintf(hash, sizeof hash, "%012llx",
                  static_cast<unsigned long long>(pathHash(path.string()) & 0xFFFFFFFFFFFFu));
    const std::string counter = attempt > 1 ? "-" + std::to_string(attempt) : "";
    return readable + "-" + hash + counter;
}
