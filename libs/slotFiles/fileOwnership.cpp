/*
 * Restores who may use a replaced slot file. keepOwnership compares the new file's owner and group
 * with those of the file it replaces, tries to give them back, and collects a note for each one it
 * could not restore. permissionsToKeep strips the special mode bits, and droppedBitsNote reports
 * them. userName and groupName only format ids for those notes.
 */
#include "slotFiles/fileOwnership.h"

#include "slotFiles/saveErrors.h"
#include "support/fileBlocks.h"
#include "support/quoting.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace
{
// "'name' (id)", or the bare id when the system has no name for it.
std::string userName(uid_t user)
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // A lookup that fails, finds no entry, or needs more room than this buffer falls back to the
    // bare id.
    if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    {
        return "'" + std::string(found->pw_name) + "' (" + std::to_string(user) + ")";
    }
    return std::to_string(user);
}

std::string groupName(gid_t group)
{
    struct group entry
    {
    };
    struct group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(group, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    {
        return "'" + std::string(found->gr_name) + "' (" + std::to_string(group) + ")";
    }
    return std::to_string(group);
}
} // namespace

std::vector<std::string> keepOwnership(int descriptor, const struct stat& former,
                                       const std::filesystem::path& file)
{
    struct stat now
    {
    };
    if (::fstat(descriptor, &now) != 0)
    {
        throw SaveWriteError("couldn't look up the new content of " + quoted(file) + ": " +
                             errnoText(errno));
    }
    std::vector<std::string> notes;
    if (now.st_uid == former.st_uid && now.st_gid == former.st_gid)
    {
        return notes;
    }
    // Both are tried at once first; on success there is nothing to report.
    if (::fchown(descriptor, former.st_uid, former.st_gid) == 0)
    {
        return notes;
    }
    // Saved here because the group-only attempt and the name lookups below may overwrite errno
    // before the owner note is built.
    const int ownerError = errno;
    // Without the right to give the file away, keeping the group still works
    // for a member of it: a slot shared by a group stays shared.
    if (now.st_gid != former.st_gid &&
        ::fchown(descriptor, static_cast<uid_t>(-1), former.st_gid) != 0)
    {
        notes.push_back("couldn't keep the group " + groupName(former.st_gid) + " of " +
                        quoted(file) + ", which now has the group " + groupName(now.st_gid) + ": " +
                        errnoText(errno));
    }
    if (now.st_uid != former.st_uid)
    {
        notes.push_back("couldn't keep the owner " + userName(former.st_uid) + " of " +
                        quoted(file) + ", which now belongs to " + userName(now.st_uid) + ": " +
                        errnoText(ownerError));
    }
    return notes;
}

mode_t permissionsToKeep(mode_t mode)
{
    // Masking with 0777 keeps the read, write and execute bits of owner, group and others, and
    // clears the 07000 set-id and sticky bits.
    return mode & 0777;
}

std::string droppedBitsNote(mode_t mode, const std::filesystem::path& file)
{
    std::vector<std::string> names;
    if ((mode & S_ISUID) != 0)
    {
        names.emplace_back("set-user-id");
    }
    if ((mode & S_ISGID) != 0)
    {
        names.emplace_back("set-group-id");
    }
    if ((mode & S_ISVTX) != 0)
    {
        names.emplace_back("sticky");
    }
    if (names.empty())
    {
        return {};
    }
    std::string list = names[0];
    for (std::size_t index = 1; index < names.size(); ++index)
    {
        // Joins with commas and puts "and" before the last name: all three give "set-user-id,
        // set-group-id and sticky", followed by "bits" and "were".
        list += (index + 1 == names.size() ? " and " : ", ") + names[index];
    }
    return "the " + list + (names.size() == 1 ? " bit" : " bits") + " of " + quoted(file) +
           (names.size() == 1 ? " was" : " were") + " not kept";
}
