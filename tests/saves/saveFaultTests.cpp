/*
 * Tests what saving a game slot leaves behind when a write fails, when a save is killed partway,
 * and when the slot has hard links or old temporary files beside it. Most tests save through
 * saveGameSlot with the fixture's folder, slot and log, then check the log text, the file's bytes
 * and the folder's entries. Some call writeSlotFileSafely directly with a hook that runs after the
 * new content is written and before the target is replaced. FileSizeLimit makes writes fail with
 * EFBIG, and runInChild lets a child process die by SIGKILL or SIGXFSZ so that the parent can
 * inspect what that save left.
 */
#include "saveTestFixture.h"
#include "saves/fileSaving.h"
#include "slotFiles/atomicFile.h"
#include "slotFiles/fileSizeSignal.h"
#include "slotFiles/slotFileWriting.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
using Names = std::vector<std::string>;

// Lowers this process's file size limit for one scope, with SIGXFSZ ignored so
// that a write past the limit fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &former);
        // The signal is ignored before the limit is lowered, so no write past the new limit can
        // meet SIGXFSZ's default action, which ends the process.
        formerHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = former;
        lowered.rlim_cur = bytes;
        // Tests assert on this: a limit that did not take would let the save succeed, and the test
        // would prove nothing.
        applied = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &former);
        std::signal(SIGXFSZ, formerHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied = false;

private:
    rlimit former{};
    void (*formerHandler)(int) = nullptr;
};

// Long header strings make the data far larger than any buffer or limit used here.
void makeLarge(GameSlotData& slot)
{
    // Together 8000 bytes, so a 16-byte or a 1024-byte limit is crossed partway through the write.
    slot.campaignInfos.assign(4000, 'c');
    slot.scoreAndCoinsInfos.assign(4000, 's');
}

TEST_F(SaveTest, WriteFailingMidwayKeepsTheFormerFileWhole)
{
    const std::filesystem::path file = folder / "slot.save";
    // The former file is written before the limit is lowered, so it is whole, and the final
    // comparison shows that the failed save left its bytes untouched.
    writeWithLibrary(file, GameSlotData());
    const std::string former = readBytes(file);
    makeLarge(slot);
    {
        const FileSizeLimit limit(16);
        ASSERT_TRUE(limit.applied);

        saveGameSlot(*log, slot, file.string());
    }
    const std::string text = logText();
    EXPECT_EQ(text.rfind("Error while saving file: ", 0), 0u) << text;
    EXPECT_NE(text.find("File too large"), std::string::npos) << text;
    // The message ends with a space and a period after the reason, which here is strerror's text
    // for EFBIG.
    EXPECT_EQ(text.substr(text.size() - 3), " .\n") << text;
    EXPECT_EQ(readBytes(file), former);
    // Only slot.save is left, so the failed save removed its temporary file.
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
}

TEST_F(SaveTest, FailedReplaceRemovesTheTemporaryFile)
{
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former");
    // Something takes the target's place between the write and the rename.
    const auto replaceByFolder = [&file]
    {
        // Run between the write and the replace, this puts a non-empty folder at the target's
        // name, so renaming over it fails with EISDIR.
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        writeBytes(file / "inside", "kept");
    };

    try
    {
        writeSlotFileSafely(slot, file, replaceByFolder);
        // This is reached only if writeSlotFileSafely threw no SaveWriteError.
        ADD_FAILURE() << "the save succeeded";
    }
    catch (const SaveWriteError& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "couldn't replace '" + file.string() + "': Is a directory");
    }
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
    // The folder's content survives, so the failed replace neither removed nor overwrote what
    // stands at the target's name.
    EXPECT_EQ(readBytes(file / "inside"), "kept");
}

// Sets the modification time of `file` `minutes` into the past.
void age(const std::filesystem::path& file, int minutes)
{
    timespec times[2];
    // The access time and the modification time are both set to now minus minutes times 60
    // seconds; for example, 60 minutes gives 3600 seconds ago.
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - std::time_t{minutes} * 60;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // AT_SYMLINK_NOFOLLOW ages a symbolic link itself rather than its target, which the symlink
    // case below needs.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

TEST_F(SaveTest, KilledSaveLeavesTheFormerFileAndALaterSaveClearsItsLeftoverOnceOld)
{
    const std::filesystem::path file = folder / "slot.save";
    writeWithLibrary(file, GameSlotData());
    const std::string former = readBytes(file);
    // Names close to a leftover's that belong to something else.
    const Names unrelated = {".other.save.abc123", ".slot.save.abc12", ".slot.save.bak",
                             "slot.save.abc123"};
    // None of these has the form of a leading dot, "slot.save", the marker and six characters, so
    // all of them must survive both of the later saves.
    for (const std::string& name : unrelated)
    {
        writeBytes(folder / name, "unrelated");
    }

    // The child dies by SIGKILL once the new content is written, before it
    // replaces the target.
    const ChildOutcome child = runInChild(
        [&]
        {
            // The hook kills the child after the new content is written and before the replace, so
            // the parent sees exactly what a save killed at that moment leaves.
            writeSlotFileSafely(slot, file, [] { std::raise(SIGKILL); });
            return std::string("not killed");
        });

    ASSERT_TRUE(child.killed) << child.report;
    ASSERT_EQ(child.signal, SIGKILL);
    EXPECT_EQ(readBytes(file), former);
    Names leftovers;
    for (const std::string& name : folderEntries(folder.path()))
    {
        // The prefix is 24 characters (1 + 9 + 1 + 12 + 1), and a six-character suffix makes 30;
        // that is why abc12 and abc1234 do not count below.
        if (name.rfind(".slot.save.velmorra-tmp.", 0) == 0 && name.size() == 30)
        {
            leftovers.push_back(name);
        }
    }
    ASSERT_EQ(leftovers.size(), 1u);
    // The leftover already holds the new slot's bytes, which shows that the kill came after the
    // write.
    EXPECT_EQ(readBytes(folder / leftovers[0]), bytesOfSlot(slot));

    // Fresh, it might be another save's work in progress: it stays.
    saveGameSlot(*log, slot, file.string());
    // A fresh leftover beside the target adds nothing to the log.
    EXPECT_EQ(logText(), savedLine(file.string()));
    EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    Names expected = unrelated;
    expected.push_back("slot.save");
    Names withLeftover = expected;
    withLeftover.push_back(leftovers[0]);
    std::sort(withLeftover.begin(), withLeftover.end());
    EXPECT_EQ(folderEntries(folder.path()), withLeftover);

    // Old enough, it is certainly no save at work any more.
    age(folder / leftovers[0], StaleTemporaryMinutes + 1);
    saveGameSlot(*log, slot, file.string());
    // folderEntries returns its names sorted, so the expected list is sorted before the
    // comparison.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(folder.path()), expected);
}

// Only leftovers that are certainly a save's own go: the editor's marker in
// the name, for this very target, a plain file with one name, owned by the
// user who saves, untouched for long enough.
TEST_F(SaveTest, ASaveRemovesNoFileOfTheUsers)
{
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former");
    writeBytes(folder / "elsewhere", "linked");
    struct Case
    {
        const char* name;
        bool removed;
        std::function<void(const std::filesystem::path&)> make;
    };
    const auto plain = [](const std::filesystem::path& at) { writeBytes(at, "x"); };
    // Only the last case meets every condition. Each of the others fails just one of them: the
    // marker is missing, the leading dot is missing, the suffix has five or seven characters or a
    // hyphen, the target is another file, or the entry is a folder, a symlink or a file with a
    // second hard link.
    const Case cases[] = {
        {".slot.save.backup", false, plain},
        {".slot.save.old001", false, plain},
        {".slot.save.abc123", false, plain},
        {"slot.save.velmorra-tmp.abc123", false, plain},
        {".slot.save.velmorra-tmp.abc12", false, plain},
        {".slot.save.velmorra-tmp.abc1234", false, plain},
        {".slot.save.velmorra-tmp.abc-12", false, plain},
        {".other.save.velmorra-tmp.abc123", false, plain},
        {".slot.save.velmorra-tmp.folder", false,
         [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
        {".slot.save.velmorra-tmp.symlnk", false,
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("elsewhere", at); }},
        {".slot.save.velmorra-tmp.linked", false,
         [this](const std::filesystem::path& at)
         { std::filesystem::create_hard_link(folder / "elsewhere", at); }},
        {".slot.save.velmorra-tmp.abc123", true, plain},
    };
    for (const Case& c : cases)
    {
        c.make(folder / c.name);
        // Every entry is an hour old, old enough for the removable case to go, so age alone never
        // explains why an entry is kept.
        age(folder / c.name, 60);
    }
    // Only root can give a file to another user, so this case exists only when the tests run as
    // root.
    if (::geteuid() == 0)
    {
        // Another user's, even with the marker and old.
        writeBytes(folder / ".slot.save.velmorra-tmp.others", "x");
        ASSERT_EQ(::chown((folder / ".slot.save.velmorra-tmp.others").c_str(), 12345, 12345), 0);
        age(folder / ".slot.save.velmorra-tmp.others", 60);
    }
    // Taken after every entry exists and before the save, so the expected list is this one minus
    // the removable case.
    const Names before = folderEntries(folder.path());

    saveGameSlot(*log, slot, file.string());

    EXPECT_EQ(logText(), savedLine(file.string()));
    Names expected;
    for (const std::string& name : before)
    {
        const bool removed =
            std::any_of(std::begin(cases), std::end(cases),
                        [&](const Case& c) { return c.removed && name == c.name; });
        if (!removed)
        {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(folderEntries(folder.path()), expected);
    // The file's bytes are checked as well as its name, so the save did not change them either.
    EXPECT_EQ(readBytes(folder / ".slot.save.backup"), "x");
}

TEST_F(SaveTest, FileSizeLimitFailsTheSaveAndTheProgramLivesOn)
{
    const std::filesystem::path file = folder / "slot.save";
    writeWithLibrary(file, GameSlotData());
    const std::string former = readBytes(file);
    makeLarge(slot);
    // Each child starts from the default action of SIGXFSZ, as a program
    // does; only the one that calls ignoreFileSizeSignal() must survive.
    const auto saveOverTheLimit = [&](bool ignoring)
    {
        return [&, ignoring]
        {
            // Each child starts from the default action, which ends the process, whatever the test
            // process itself has set.
            std::signal(SIGXFSZ, SIG_DFL);
            // Core dumps are turned off, because SIGXFSZ's default action also dumps core.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            if (ignoring)
            {
                ignoreFileSizeSignal();
            }
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // The former soft limit is kept so that it can be put back for the second save.
            const rlim_t former = limit.rlim_cur;
            limit.rlim_cur = 1024;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            {
                return std::string("no limit set");
            }
            std::string report;
            try
            {
                writeSlotFileSafely(slot, file);
                report = "saved over the limit";
            }
            catch (const SaveWriteError& error)
            {
                report = error.what();
            }
            // Still alive: the next save, without the limit, succeeds.
            limit.rlim_cur = former;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // Getting to this second save shows that the process survived the failed one.
            writeSlotFileSafely(slot, file);
            return report + " | then saved";
        };
    };

    // Without the ignore, crossing the limit raises SIGXFSZ and kills the child before it can
    // report.
    const ChildOutcome unprotected = runInChild(saveOverTheLimit(false));
    EXPECT_TRUE(unprotected.killed) << unprotected.report;
    EXPECT_EQ(unprotected.signal, SIGXFSZ);
    EXPECT_EQ(readBytes(file), former);

    const ChildOutcome protectedSave = runInChild(saveOverTheLimit(true));
    EXPECT_FALSE(protectedSave.killed) << protectedSave.signal;
    // The error names the temporary file, which is hidden beside the target with the marker in its
    // name, and the reason is strerror's text for EFBIG.
    EXPECT_EQ(protectedSave.report.rfind("couldn't write '" + folder.path().string() +
                                             "/.slot.save." + "velmorra-tmp.",
                                         0),
              0u)
        << protectedSave.report;
    EXPECT_NE(protectedSave.report.find("': File too large | then saved"), std::string::npos)
        << protectedSave.report;
    // The protected child's second save, made with the limit lifted, replaced the file.
    EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    // The killed child's temporary file is left (fresh); nothing else.
    Names leftovers = folderEntries(folder.path());
    leftovers.erase(std::remove(leftovers.begin(), leftovers.end(), "slot.save"), leftovers.end());
    // The one extra entry is the killed child's temporary file; the protected child removed its
    // own when the write failed.
    EXPECT_EQ(leftovers.size(), 1u);
}

TEST_F(SaveTest, HardLinkedSlotIsWrittenInPlaceForEveryName)
{
    TempFolder other;
    const std::filesystem::path file = folder / "slot.save";
    // Larger than the new slot: the rest must go.
    writeBytes(file, std::string(20000, 'x'));
    // An uncommon mode, 0640, shows afterwards that the file's mode was kept.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    std::filesystem::create_hard_link(file, folder / "second.save");
    // Three names in all, one of them in another folder, so the link count is 3.
    std::filesystem::create_hard_link(file, other / "third.save");
    struct stat before
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const Names entries = folderEntries(folder.path());

    saveGameSlot(*log, slot, file.string());

    EXPECT_EQ(logText(), savedLine(file.string()) + "Note: '" + file.string() +
                             "' has 3 names (hard links): it was written in place, so every "
                             "name holds the new slot\n");
    for (const std::filesystem::path& name : {file, folder / "second.save", other / "third.save"})
    {
        EXPECT_EQ(readBytes(name), bytesOfSlot(slot)) << name;
    }
    struct stat after
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The same inode shows that the bytes were rewritten in the existing file and no new file was
    // renamed over it.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 3u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // A successful write in place leaves no temporary file and no copy behind.
    EXPECT_EQ(folderEntries(folder.path()), entries);
}

TEST_F(SaveTest, InPlaceWriteFailingMidwayPutsTheFormerContentBack)
{
    const std::filesystem::path file = folder / "slot.save";
    writeWithLibrary(file, GameSlotData());
    const std::string former = readBytes(file);
    std::filesystem::create_hard_link(file, folder / "second.save");
    makeLarge(slot);
    {
        // Room for the former slot and its copy, not for the new one.
        const FileSizeLimit limit(former.size() + 100);
        ASSERT_TRUE(limit.applied);

        saveGameSlot(*log, slot, file.string());
    }
    // The reason names the slot itself, not a temporary file, because the write that failed is the
    // one in place.
    EXPECT_EQ(logText(), "Error while saving file: couldn't write '" + file.string() +
                             "': File too large .\n");
    EXPECT_EQ(readBytes(file), former);
    // Both names hold the former bytes again, so the content was written back after the failed
    // write.
    EXPECT_EQ(readBytes(folder / "second.save"), former);
    // The copy of the former content, which the restore read from, has been removed as well.
    EXPECT_EQ(folderEntries(folder.path()), (Names{"second.save", "slot.save"}));
}

TEST_F(SaveTest, KilledInPlaceWriteLeavesACopyOfTheFormerContent)
{
    const std::filesystem::path file = folder / "slot.save";
    writeBytes(file, "former content");
    std::filesystem::create_hard_link(file, folder / "second.save");

    const ChildOutcome child = runInChild(
        [&]
        {
            // For a slot with two names, the hook fires before the slot's bytes are overwritten,
            // as the unchanged file after the kill shows.
            writeSlotFileSafely(slot, file, [] { std::raise(SIGKILL); });
            return std::string("not killed");
        });

    ASSERT_TRUE(child.killed) << child.report;
    EXPECT_EQ(readBytes(file), "former content");
    Names copies;
    for (const std::string& name : folderEntries(folder.path()))
    {
        if (name.rfind(".slot.save.velmorra-tmp.", 0) == 0)
        {
            copies.push_back(name);
        }
    }
    ASSERT_EQ(copies.size(), 1u);
    // The leftover is a copy of the former bytes, so they survive in a second file beside the
    // slot.
    EXPECT_EQ(readBytes(folder / copies[0]), "former content");
}
} // namespace
