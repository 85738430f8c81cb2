/*
 * Checks saveGameSlot, using SaveTest's folder, slot and log. A successful save logs savedLine and
 * leaves only the target in its folder. It writes bytes that the library reads back, keeps a
 * replaced file's mode (a new file gets 0666 masked by the umask), and writes through symbolic
 * links while keeping the link itself. A refused save logs unopenableLines with a reason each test
 * builds, and leaves the folder listing unchanged. Those reasons show the save goes through a
 * temporary file in the target's folder. Tests that need denied permissions run under
 * UnprivilegedScope and skip when the user ignores permission bits.
 */
#include "gameSave/gameLoading.h"
#include "saveTestFixture.h"
#include "saves/fileSaving.h"
#include "translatedSystemTexts.h"

#include <climits>
#include <clocale>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Names = std::vector<std::string>;

TEST_F(SaveTest, WritesARecordTheLibraryReadsBack)
{
    const std::string path = (folder / "slot.save").string();

    saveGameSlot(*log, slot, path);

    EXPECT_EQ(logText(), savedLine(path));
    // A single entry shows no temporary file is left beside the saved one.
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
    GameSlotData loaded;
    std::ifstream in(path, std::ios::in);
    gameLoading::readDataFromFile(in, loaded);
    EXPECT_TRUE(sameSlot(slot, loaded));
}

TEST_F(SaveTest, OverwriteReplacesTheWholeFormerContent)
{
    const std::filesystem::path file = folder / "slot.save";
    // The file must equal the slot's bytes exactly, so nothing of the 20000 former bytes may
    // remain.
    writeBytes(file, std::string(20000, 'x'));

    saveGameSlot(*log, slot, file.string());

    EXPECT_EQ(logText(), savedLine(file.string()));
    EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    EXPECT_EQ(folderEntries(folder.path()), Names{"slot.save"});
}

TEST_F(SaveTest, ReplacedFileKeepsItsPermissions)
{
    // The former file is rewritten and given each mode before the save, and the replacing file
    // must carry that same mode.
    for (const mode_t mode : {0600, 0640, 0604, 0750})
    {
        SCOPED_TRACE(mode);
        const std::filesystem::path file = folder / "slot.save";
        writeBytes(file, "former");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);

        saveGameSlot(*log, slot, file.string());

        EXPECT_EQ(permissionsOf(file), mode);
        EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    }
}

TEST_F(SaveTest, NewFileGetsWhatTheUmaskAllows)
{
    for (const mode_t mask : {022, 077, 002})
    {
        SCOPED_TRACE(mask);
        const std::filesystem::path file = folder / ("new" + std::to_string(mask) + ".save");
        const mode_t former = ::umask(mask);

        saveGameSlot(*log, slot, file.string());

        ::umask(former);
        // For example, mask 022 gives 0644, 077 gives 0600, and 002 gives 0664.
        EXPECT_EQ(permissionsOf(file), 0666 & ~mask);
    }
}

TEST_F(SaveTest, UnopenableTargetsAreReportedAndNothingIsMade)
{
    struct Case
    {
        const char* name;
        // Prepares the folder and gives the path to save to.
        std::function<std::string(const TempFolder&)> prepare;
        // The reason the log gives, from the folder and the path.
        std::function<std::string(const TempFolder&, const std::string&)> reason;
    };
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    const auto noTemporaryIn = [quoted](const std::filesystem::path& folder)
    {
        return "couldn't create a temporary file in " + quoted(folder.string()) +
               ": No such file or directory";
    };
    const auto tooLong = [quoted](const TempFolder&, const std::string& path)
    { return "couldn't look up " + quoted(path) + ": File name too long"; };
    const Case cases[] = {
        {"missing saves folder",
         [](const TempFolder& f) { return (f / "gameSaves/slot.save").string(); },
         [noTemporaryIn](const TempFolder& f, const std::string&)
         { return noTemporaryIn(f / "gameSaves"); }},
        {"directory",
         [](const TempFolder& f)
         {
             std::filesystem::create_directory(f / "dir.save");
             return (f / "dir.save").string();
         },
         [quoted](const TempFolder&, const std::string& path)
         { return quoted(path) + " is a directory"; }},
        {"empty path", [](const TempFolder&) { return std::string(); },
         [](const TempFolder&, const std::string&) { return std::string("no file name given"); }},
        {"path ending in a separator",
         [](const TempFolder& f) { return (f / "slot.save").string() + "/"; },
         [quoted](const TempFolder&, const std::string& path)
         { return quoted(path) + " names a directory"; }},
        {"dangling link into a missing folder",
         [](const TempFolder& f)
         {
             std::filesystem::create_symlink("missing/slot.save", f / "link.save");
             return (f / "link.save").string();
         },
         [noTemporaryIn](const TempFolder& f, const std::string&)
         { return noTemporaryIn(f / "missing"); }},
        {"loop of links",
         [](const TempFolder& f)
         {
             std::filesystem::create_symlink("b.save", f / "a.save");
             std::filesystem::create_symlink("a.save", f / "b.save");
             return (f / "a.save").string();
         },
         [quoted](const TempFolder&, const std::string& path)
         { return "too many levels of symbolic links in " + quoted(path); }},
        {"file used as a folder",
         [](const TempFolder& f)
         {
             writeBytes(f / "plain", "x");
             return (f / "plain/slot.save").string();
         },
         [quoted](const TempFolder&, const std::string& path)
         { return "couldn't look up " + quoted(path) + ": Not a directory"; }},
        {"FIFO",
         [](const TempFolder& f)
         {
             ::mkfifo((f / "pipe.save").c_str(), 0600);
             return (f / "pipe.save").string();
         },
         [quoted](const TempFolder&, const std::string& path)
         { return quoted(path) + " is not a regular file"; }},
        {"name of 300 characters",
         [](const TempFolder& f) { return (f / (std::string(296, 'n') + ".save")).string(); },
         tooLong},
        {"path longer than PATH_MAX",
         [](const TempFolder& f)
         {
             std::string path = f.path().string();
             // "/sub/.." is appended until the path is longer than PATH_MAX. Each component stays
             // short, so only the total length is too long.
             while (path.size() <= PATH_MAX)
             {
                 path += "/sub/..";
             }
             return path + "/slot.save";
         },
         tooLong},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder place;
        const std::string path = c.prepare(place);
        // The listing taken before the save must match the one after, so a refused save creates
        // and leaves nothing.
        const Names before = folderEntries(place.path());
        std::optional<FifoRescue> rescue;
        std::error_code notFifo;
        // The error-code overload keeps is_fifo from throwing on paths such as the empty one or
        // the loop of links. Only the FIFO case gets a FifoRescue.
        if (std::filesystem::is_fifo(path, notFifo))
        {
            rescue.emplace(path, O_RDONLY | O_NONBLOCK);
        }
        clearLog();

        saveGameSlot(*log, slot, path);

        EXPECT_EQ(logText(), unopenableLines(path, c.reason(place, path)));
        EXPECT_EQ(folderEntries(place.path()), before);
    }
}

TEST_F(SaveTest, SymbolicLinkStaysALinkAndItsFileGetsTheData)
{
    struct Case
    {
        const char* name;
        const char* linkedFile; // relative to the scratch folder
        std::function<std::string(const TempFolder&)> linkTarget;
    };
    const Case cases[] = {
        {"relative link", "slot.save", [](const TempFolder&) { return std::string("slot.save"); }},
        {"absolute link", "slot.save",
         [](const TempFolder& f) { return (f / "slot.save").string(); }},
        {"link into another folder", "real/slot.save",
         [](const TempFolder&) { return std::string("real/slot.save"); }},
        {"chain of links", "slot.save",
         [](const TempFolder& f)
         {
             // This case makes a chain of links: link.save points to middle.save, which points to
             // slot.save.
             std::filesystem::create_symlink("slot.save", f / "middle.save");
             return std::string("middle.save");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder place;
        std::filesystem::create_directory(place / "real");
        const std::filesystem::path linked = place / c.linkedFile;
        writeBytes(linked, "former");
        const std::string linkTarget = c.linkTarget(place);
        const std::filesystem::path link = place / "link.save";
        std::filesystem::create_symlink(linkTarget, link);
        const Names before = folderEntries(place.path());
        const Names beforeReal = folderEntries(place / "real");
        clearLog();

        saveGameSlot(*log, slot, link.string());

        EXPECT_EQ(logText(), savedLine(link.string()));
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        // The link keeps its exact target text, and the file it resolves to holds the slot.
        // Unchanged listings in both folders show no new file replaced the link and no temporary
        // file remains.
        EXPECT_EQ(std::filesystem::read_symlink(link), linkTarget);
        EXPECT_EQ(readBytes(linked), bytesOfSlot(slot));
        EXPECT_EQ(folderEntries(place.path()), before);
        EXPECT_EQ(folderEntries(place / "real"), beforeReal);
    }
}

// Whether the current user can create `file`, or open it for writing.
bool canWrite(const std::filesystem::path& file, int flags)
{
    // With O_CREAT | O_EXCL this probes whether a new file can be created; with no extra flags it
    // probes writing an existing file.
    const int descriptor = ::open(file.c_str(), O_WRONLY | flags, 0600);
    if (descriptor < 0)
    {
        return false;
    }
    ::close(descriptor);
    return true;
}

TEST_F(SaveTest, NoWriteAccessIsReportedAndTheFormerFileKept)
{
    struct Case
    {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        bool fileWritable; // the reason names the file, else the folder
    };
    // A file the user may not write is named in the reason even when its folder is read-only too.
    // The folder is named only when the file itself is writable.
    const Case cases[] = {
        {"read-only saves folder", 0555, 0644, false},
        // The folder is open to all: only the file's own bits forbid the save.
        {"read-only save file", 0777, 0444, false},
        // Only the folder forbids it: no temporary file can be made there.
        {"writable file in a read-only folder", 0555, 0666, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder place;
        const std::filesystem::path saves = place / "gameSaves";
        const std::filesystem::path file = saves / "slot.save";
        std::filesystem::create_directory(saves);
        writeBytes(file, "former content");
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(saves.c_str(), c.folderMode), 0);
        clearLog();
        {
            const UnprivilegedScope unprivileged;
            if (!unprivileged.active())
            {
                GTEST_SKIP() << "cannot switch to an unprivileged user";
            }
            // When the folder mode allows writing, only the file's bits can block the save, so the
            // file is probed. Otherwise the probe tries to create a new file in the folder. If
            // either probe succeeds, the user ignores the bits and the case is skipped.
            const bool barrierIgnored = (c.folderMode & 0200) != 0
                                            ? canWrite(file, 0)
                                            : canWrite(saves / "probe", O_CREAT | O_EXCL);
            if (barrierIgnored)
            {
                GTEST_SKIP() << "this user writes whatever the permission bits";
            }

            saveGameSlot(*log, slot, file.string());
        }
        const std::string reason =
            c.fileWritable
                ? "couldn't create a temporary file in '" + saves.string() + "': Permission denied"
                : "couldn't write to '" + file.string() + "': Permission denied";
        EXPECT_EQ(logText(), unopenableLines(file.string(), reason));
        EXPECT_EQ(readBytes(file), "former content");
        EXPECT_EQ(folderEntries(saves), Names{"slot.save"});
    }
}

// A folder its owner may write and search but not list (mode 300): the
// folder cannot be opened to flush the rename, yet the save succeeds, and is
// reported so, like any other.
TEST_F(SaveTest, FolderThatCannotBeListedIsSavedInto)
{
    TempFolder place;
    const std::filesystem::path saves = place / "gameSaves";
    const std::filesystem::path file = saves / "slot.save";
    std::filesystem::create_directory(saves);
    writeBytes(file, "former content");
    // The folder and file are handed to the nobody user so that, once switched to it, that user
    // owns both. Mode 0300 then allows writing and searching but not reading.
    ASSERT_EQ(::chown(saves.c_str(), NobodyUser, NobodyGroup), 0);
    ASSERT_EQ(::chown(file.c_str(), NobodyUser, NobodyGroup), 0);
    ASSERT_EQ(::chmod(saves.c_str(), 0300), 0);
    {
        const UnprivilegedScope unprivileged;
        if (!unprivileged.active())
        {
            GTEST_SKIP() << "cannot switch to an unprivileged user";
        }
        // If the folder can still be listed, the save would not meet the unlistable folder this
        // test is about, so the test is skipped.
        if (DIR* listing = ::opendir(saves.c_str()))
        {
            ::closedir(listing);
            GTEST_SKIP() << "this user lists whatever the permission bits";
        }

        saveGameSlot(*log, slot, file.string());
    }
    EXPECT_EQ(logText(), savedLine(file.string()));
    EXPECT_EQ(readBytes(file), bytesOfSlot(slot));
    // Mode 0700 is given back so the folder can be listed for the check that follows.
    ASSERT_EQ(::chmod(saves.c_str(), 0700), 0);
    EXPECT_EQ(folderEntries(saves), Names{"slot.save"});
}

TEST_F(SaveTest, NonAsciiPathIsReportedUnchangedUnderUtf8)
{
    const std::string former = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const std::string path = (folder / "Zoë's slöt — 1.save").string();

    saveGameSlot(*log, slot, path);

    std::setlocale(LC_CTYPE, former.c_str());
    EXPECT_EQ(logText(), savedLine(path));
    EXPECT_EQ(readBytes(path), bytesOfSlot(slot));
}
// The C library would give its error texts in the user's language; the log
// keeps them in English, as every other word of its messages.
TEST_F(SaveTest, SystemErrorTextsStayEnglishInAnotherLanguage)
{
    // The German texts object is built before available() is asked. Saving into a missing folder
    // fails with "No such file or directory", and the log must still give that reason in English.
    const TranslatedSystemTexts german;
    if (!TranslatedSystemTexts::available())
    {
        GTEST_SKIP() << "this system has no German texts of the C library";
    }
    const std::string path = (folder / "gameSaves/slot.save").string();

    saveGameSlot(*log, slot, path);

    EXPECT_EQ(logText(), unopenableLines(path, "couldn't create a temporary file in '" +
                                                   (folder / "gameSaves").string() +
                                                   "': No such file or directory"));
}
} // namespace
