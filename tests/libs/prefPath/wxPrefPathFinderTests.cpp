/*
 * Tests the wxWidgets preference-folder finder on POSIX: where it places the maker/game folder
 * (under XDG_DATA_HOME, HOME/.local/share or the user database's home), with what modes, and the
 * exact reason it gives when names, encodings or the file system refuse. PrefPathTest points both
 * variables into a scratch folder, and restores them and the locale after each test. Tests that
 * need another user id fork a child that drops root and pipes back its result. The last tests hold
 * the toolkit-free locateFolder to the finder's folder and refusals.
 */
#include "prefPath/preferenceFolder.h"
#include "prefPath/wxPrefPathFinder.h"
#include "support/wideNarrow.h"

#include "tempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A UTF-8 name holding bytes beyond ASCII, used both where the locale can convert it and where it
// cannot.
const char* const ZoeUtf8 = "zo\xC3\xAB";

// Gives each test a scratch folder and its own HOME, XDG_DATA_HOME and locale,
// all put back afterwards.
class PrefPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        savedHome = saveVariable("HOME");
        savedDataHome = saveVariable("XDG_DATA_HOME");
        // A nullptr argument only queries the locale; the result is copied into a std::string
        // because a later setlocale call may overwrite the returned buffer.
        savedLocale = std::setlocale(LC_ALL, nullptr);
        // Neither "home" nor "data" exists yet inside the scratch folder, so every level a test
        // finds there was made by the finder.
        folder = temp.path();
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    }
    void TearDown() override
    {
        restoreVariable("HOME", savedHome);
        restoreVariable("XDG_DATA_HOME", savedDataHome);
        // Locale is restored after the variables; tests change LC_ALL or only LC_CTYPE, and
        // restoring LC_ALL undoes both.
        std::setlocale(LC_ALL, savedLocale.c_str());
    }

    // An unset variable is kept as nullopt rather than an empty string, so TearDown unsets it
    // again instead of leaving it set but empty.
    static std::optional<std::string> saveVariable(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restoreVariable(const char* name, const std::optional<std::string>& value)
    {
        if (value)
        {
            setenv(name, value->c_str(), 1);
        }
        else
        {
            unsetenv(name);
        }
    }

    static mode_t modeOf(const fs::path& path)
    {
        struct stat status = {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        // Masking with 07777 drops the file-type bits and keeps permission, setuid, setgid and
        // sticky bits, so a folder compares directly with 0700.
        return status.st_mode & 07777;
    }

    static std::string narrowError(const wxPrefPathFinder& finder)
    {
        // utf8_str keeps non-ASCII text in messages comparable with the UTF-8 literals below,
        // whatever the current locale.
        return finder.getError().utf8_str().data();
    }

    // Constructed before SetUp runs and destroyed after TearDown, so the scratch folder outlives
    // every step of the test.
    TempFolder temp{"prefPathTest"};

    fs::path folder;
    std::optional<std::string> savedHome;
    std::optional<std::string> savedDataHome;
    std::string savedLocale;
};

TEST_F(PrefPathTest, CreatesOwnerOnlyFolderUnderDataHome)
{
    // With a zero umask the 0700 modes checked below come from the finder itself, not from
    // masking; the mask is restored before any assertion can end the test.
    const mode_t savedMask = umask(0);
    const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
    umask(savedMask);

    ASSERT_TRUE(finder) << narrowError(finder);
    EXPECT_TRUE(finder.getError().empty());
    const fs::path expected = folder / "data" / "Quillstead" / "Velmorra";
    // The path ends in '/', so callers can append a file name directly.
    EXPECT_EQ(finder.getPath(), wxString(expected.string() + "/"));
    EXPECT_TRUE(finder.getPath().EndsWith("/"));
    // Every level the finder made, the data home included, must be owner-only.
    for (const fs::path& level : {folder / "data", folder / "data" / "Quillstead", expected})
    {
        ASSERT_TRUE(fs::is_directory(level)) << level;
        EXPECT_EQ(modeOf(level), 0700u) << level;
    }
}

TEST_F(PrefPathTest, ReusesAnExistingFolderAsItIs)
{
    const fs::path existing = folder / "data" / "Quillstead" / "Velmorra";
    fs::create_directories(existing);
    // 0750 differs from the 0700 the finder would give, so the mode check below shows an existing
    // folder is left as it is.
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The file surviving shows the folder was reused, not removed and made anew.
    std::ofstream(existing / "savesEditorErrorLog.txt") << "kept\n";

    const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
    ASSERT_TRUE(finder) << narrowError(finder);
    EXPECT_EQ(finder.getPath(), wxString(existing.string() + "/"));
    EXPECT_EQ(modeOf(existing), 0750u);
    EXPECT_TRUE(fs::exists(existing / "savesEditorErrorLog.txt"));
}

TEST_F(PrefPathTest, DataHomeThatIsNotUsableFallsBackToHome)
{
    const fs::path expected = folder / "home" / ".local" / "share" / "Quillstead" / "Velmorra";
    // A relative path, an empty value and an unset variable are each ignored in favour of
    // HOME/.local/share.
    for (const char* dataHome : {"relative/data", "", static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(dataHome ? dataHome : "unset");
        if (dataHome)
        {
            setenv("XDG_DATA_HOME", dataHome, 1);
        }
        else
        {
            unsetenv("XDG_DATA_HOME");
        }
        const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
        ASSERT_TRUE(finder) << narrowError(finder);
        EXPECT_EQ(finder.getPath(), wxString(expected.string() + "/"));
        EXPECT_TRUE(fs::is_directory(expected));
        // .local is checked too because the finder creates each missing level with owner-only
        // mode.
        EXPECT_EQ(modeOf(folder / "home" / ".local"), 0700u);
        // A relative data home must never be created relative to the working directory.
        EXPECT_FALSE(fs::exists("relative"));
    }
}

TEST_F(PrefPathTest, HomeThatIsNotUsableFallsBackToTheUserDatabase)
{
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
    {
        GTEST_SKIP() << "this user has no home in the user database";
    }
    const std::string databaseHome = entry->pw_dir;
    // A maker name of our own, so that only a folder made for this test is removed.
    const std::string maker = "prefPathTest" + std::to_string(getpid());
    unsetenv("XDG_DATA_HOME");
    // Both a relative HOME and an unset HOME must lead to the database home.
    for (const char* home : {"relative/home", static_cast<const char*>(nullptr)})
    {
        if (home)
        {
            setenv("HOME", home, 1);
        }
        else
        {
            unsetenv("HOME");
        }
        const wxPrefPathFinder finder(maker, "Game", 64);
        ASSERT_TRUE(finder) << narrowError(finder);
        const fs::path makerFolder = fs::path(databaseHome) / ".local" / "share" / maker;
        EXPECT_EQ(finder.getPath(), wxString((makerFolder / "Game").string() + "/"));
        // Only the test's own maker folder is removed from the real home.
        fs::remove_all(makerFolder);
    }
}

TEST_F(PrefPathTest, BadNamesAreRefusedWithTheirReason)
{
    const struct
    {
        wxString maker;
        wxString game;
        // A negative limit is reported as "0 accepted", as the -1 case shows.
        int maxLength;
        std::string reason;
    } cases[] = {
        {"", "Velmorra", 64, "the maker's name is empty"},
        {"Quillstead", "", 64, "the game's name is empty"},
        {"Quillstead", "Velmorra", 8,
         "the maker's name 'Quillstead' is 10 bytes long, more than the 8 accepted"},
        {"Quill", "Velmorra", 7,
         "the game's name 'Velmorra' is 8 bytes long, more than the 7 accepted"},
        {"Quill", "Velmorra", -1,
         "the maker's name 'Quill' is 5 bytes long, more than the 0 accepted"},
        {".", "Velmorra", 64, "the maker's name '.' is not a folder name"},
        {"Quillstead", "..", 64, "the game's name '..' is not a folder name"},
        {"Quill/stead", "Velmorra", 64, "the maker's name 'Quill/stead' holds a '/'"},
        {"Quillstead", "/", 64, "the game's name '/' holds a '/'"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.reason);
        std::optional<wxPrefPathFinder> finder;
        // Refusal is reported through the object's state, never by an exception; the optional lets
        // construction happen inside ASSERT_NO_THROW.
        ASSERT_NO_THROW(finder.emplace(testCase.maker, testCase.game, testCase.maxLength));
        EXPECT_FALSE(*finder);
        EXPECT_TRUE(finder->getPath().empty());
        EXPECT_EQ(narrowError(*finder), testCase.reason);
    }
    // No refused name may create even the data home.
    EXPECT_FALSE(fs::exists(folder / "data"));
}

TEST_F(PrefPathTest, NameLengthBoundCountsBytesOfTheNarrowForm)
{
    // Only LC_CTYPE changes here; TearDown restores the whole saved locale.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "the C.UTF-8 locale is not installed";
    }
    // Three characters, four bytes.
    EXPECT_TRUE(wxPrefPathFinder(wxString::FromUTF8(ZoeUtf8), "Velmorra", 8));
    // The narrow form is four bytes, so a limit of 3 refuses it even though the name has fewer
    // characters.
    const wxPrefPathFinder refused(wxString::FromUTF8(ZoeUtf8), "Velmorra", 3);
    EXPECT_FALSE(refused);
    // Only the tail is matched because the message also quotes the name itself.
    EXPECT_NE(narrowError(refused).find("is 4 bytes long, more than the 3 accepted"),
              std::string::npos)
        << narrowError(refused);
}

TEST_F(PrefPathTest, NameTheLocaleCannotConvertIsRefused)
{
    // Under the C locale the non-ASCII game name has no narrow form, so the finder refuses before
    // touching the disk.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const wxPrefPathFinder finder("Quillstead", wxString::FromUTF8(ZoeUtf8), 64);
    EXPECT_FALSE(finder);
    EXPECT_EQ(narrowError(finder),
              "the game's name cannot be converted to the current character set");
}

TEST_F(PrefPathTest, FolderThatCannotBeMadeIsRefusedWithTheSystemReason)
{
    // This file stands in the data-home position for the third case.
    std::ofstream(folder / "file") << "not a folder\n";
    const std::string file = (folder / "file").string();
    const struct
    {
        fs::path dataHome;
        std::string reason;
    } cases[] = {
        // A file where the game's folder should be.
        {folder / "data", "'" + (folder / "data" / "Quillstead" / "Velmorra").string() +
                              "' exists but is not a directory"},
        // A link to nowhere where a parent should be: even root cannot create it.
        {folder / "dangling" / "share",
         "cannot create the folder '" + (folder / "dangling").string() + "': File exists"},
        {folder / "file", "'" + file + "' exists but is not a directory"},
    };
    // folder/nowhere is never made, so the link dangles; mkdir on the link's path fails with
    // EEXIST, as the second case expects.
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    fs::create_directories(folder / "data" / "Quillstead");
    // A plain file where the first case's game folder would go.
    std::ofstream(folder / "data" / "Quillstead" / "Velmorra") << "a file\n";
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.dataHome);
        setenv("XDG_DATA_HOME", testCase.dataHome.c_str(), 1);
        std::optional<wxPrefPathFinder> finder;
        // Each case fails at a different level of the same maker/game path.
        ASSERT_NO_THROW(finder.emplace("Quillstead", "Velmorra", 64));
        EXPECT_FALSE(*finder);
        EXPECT_TRUE(finder->getPath().empty());
        EXPECT_EQ(narrowError(*finder), testCase.reason);
    }
}

// Runs a search in a child process under another user id (which needs root)
// and tells what it found: "found <path>" or "refused <reason>".
std::string searchAsUser(uid_t user)
{
    // channel[0] is the read end for the parent and channel[1] the write end for the child.
    int channel[2];
    if (pipe(channel) != 0)
    {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child < 0)
    {
        return "no fork";
    }
    if (child == 0)
    {
        close(channel[0]);
        // Kept as the report if any step of dropping groups or ids fails.
        std::string report = "no setuid";
        // Root's groups would still open group-readable folders.
        if (setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0)
        {
            const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
            report = finder ? "found " + std::string(finder.getPath().utf8_str().data())
                            : "refused " + std::string(finder.getError().utf8_str().data());
        }
        const ssize_t written = write(channel[1], report.data(), report.size());
        // The exit code tells the parent whether the whole report was written; _exit skips the
        // atexit handlers and stream flushes the forked copy of the test runner would otherwise
        // run.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // The parent closes its write end so read returns end of file once the child has exited and
    // closed its copy.
    close(channel[1]);
    std::string report;
    char chunk[256];
    // Reads until end of file or a read error, appending each chunk, since a report may arrive in
    // pieces.
    for (ssize_t count; (count = read(channel[0], chunk, sizeof chunk)) > 0;)
    {
        report.append(chunk, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    // A failed wait, an abnormal end or a nonzero exit code is returned with whatever report was
    // read, so the expectation shows both.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return "child failed: " + report;
    }
    return report;
}

TEST_F(PrefPathTest, ParentWithoutWritePermissionGivesTheSystemReason)
{
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    setenv("XDG_DATA_HOME", locked.c_str(), 1);
    // The "refused " prefix matches searchAsUser's report format, so the root and non-root
    // branches share one expectation.
    const std::string expected = "refused cannot create the folder '" +
                                 (locked / "Quillstead").string() + "': Permission denied";
    if (geteuid() == 0)
    {
        // Root passes every permission check; the unprivileged "nobody" does not.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        // Others may read and search both folder and locked but not write to locked, so the other
        // user reaches locked and is refused at creating Quillstead.
        fs::permissions(locked,
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        EXPECT_EQ(searchAsUser(65534), expected);
        return;
    }
    // Read and search without write: the finder can look inside locked but cannot create
    // Quillstead in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
    // Write permission is given back before the checks, so the scratch folder can still be removed
    // afterwards.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_FALSE(finder);
    EXPECT_EQ("refused " + narrowError(finder), expected);
}

// Without HOME and without an entry in the user database there is no home at
// all; only a child process with an unknown user id can be put there.
TEST_F(PrefPathTest, NoHomeAnywhereIsRefused)
{
    if (geteuid() != 0)
    {
        GTEST_SKIP() << "needs root to take a user id that has no home";
    }
    // Used only after checking that the user database has no entry for this id.
    const uid_t unknownUser = 54321;
    if (getpwuid(unknownUser) != nullptr)
    {
        GTEST_SKIP() << "user id " << unknownUser << " exists here";
    }
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    // The message names the user id, here 54321.
    EXPECT_EQ(searchAsUser(unknownUser), "refused no home folder: HOME is unset or not absolute, "
                                         "and the user database gives none for user id 54321");
}

TEST_F(PrefPathTest, NonAsciiDataHomeWorksUnderUtf8CharacterSet)
{
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "the C.UTF-8 locale is not installed";
    }
    // The non-ASCII name is the last level of a data home that does not exist yet.
    const std::string dataHome = (folder / ZoeUtf8).string();
    for (const char* variable : {"XDG_DATA_HOME", "HOME"})
    {
        SCOPED_TRACE(variable);
        // Both variables get the same value, and in the HOME round XDG_DATA_HOME is then unset, so
        // the folder lands under HOME/.local/share.
        setenv("HOME", dataHome.c_str(), 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        if (std::string(variable) == "HOME")
        {
            unsetenv("XDG_DATA_HOME");
        }
        const std::string expected = dataHome +
                                     (std::string(variable) == "HOME" ? "/.local/share" : "") +
                                     "/Quillstead/Velmorra/";
        const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
        ASSERT_TRUE(finder) << narrowError(finder);
        // Compared both as wide text and as narrow bytes, so the path survives conversion in both
        // directions.
        EXPECT_EQ(finder.getPath(), wxString::FromUTF8(expected.c_str()));
        EXPECT_EQ(toNarrow(finder.getPath()), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
}

TEST_F(PrefPathTest, NonAsciiDataHomeIsRefusedUnderCLocaleWithoutCreatingIt)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const std::string dataHome = (folder / ZoeUtf8).string();
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
    EXPECT_FALSE(finder);
    EXPECT_TRUE(finder.getPath().empty());
    // Under the C locale each of the two bytes beyond ASCII shows as '?'; the literal is split so
    // the two question marks and the slash cannot be read as a trigraph.
    EXPECT_EQ(narrowError(finder), "the folder '" + folder.string() +
                                       "/zo?"
                                       "?/Quillstead/Velmorra' cannot be converted to the "
                                       "current character set");
    // Refusal happens before any level is created.
    EXPECT_FALSE(fs::exists(dataHome));
}

// velmorra-slot locates the folder with the toolkit-free search, which
// creates nothing; the editor's finder must land on that same folder in
// every case, the user database's home included.
TEST_F(PrefPathTest, TheSearchLocatesWithoutCreatingWhereTheFinderFinds)
{
    const passwd* entry = getpwuid(getuid());
    // Whether the user database gives an absolute home, needed only for the case where HOME is
    // unset.
    const bool databaseHome =
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/';
    // A maker name of our own, so that only a folder made for this test is removed.
    const std::string maker = "prefPathTest" + std::to_string(getpid());
    const struct
    {
        const char* dataHome;
        const char* home;
    } cases[] = {{"data", "home"}, {nullptr, "home"}, {"relative", nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "unset") + " " +
                     (c.home ? c.home : "unset"));
        // Without a database home that last case has no folder to find, so it is skipped.
        if (c.home == nullptr && !databaseHome)
        {
            continue;
        }
        const auto set = [this](const char* name, const char* value)
        {
            if (value == nullptr)
            {
                unsetenv(name);
            }
            else
            {
                // Values starting with 'r' stay relative; others become paths in the scratch
                // folder, e.g. "data" becomes folder/data.
                setenv(name, value[0] == 'r' ? value : (folder / value).c_str(), 1);
            }
        };
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);

        // The search runs first, so the missing maker folder afterwards shows it created nothing;
        // then the finder must create exactly search.folder.
        const prefPath::FolderSearch search = prefPath::locateFolder(maker, "Game", 64);
        ASSERT_TRUE(search) << search.error;
        EXPECT_FALSE(fs::exists(fs::path(search.folder).parent_path())) << search.folder;
        const wxPrefPathFinder finder(maker, "Game", 64);
        ASSERT_TRUE(finder) << narrowError(finder);
        EXPECT_EQ(finder.getPath(), wxString(search.folder + "/"));
        EXPECT_TRUE(fs::is_directory(search.folder));
        // Removing the maker folder keeps the next round's no-creation check meaningful, and
        // cleans the real home in the database case.
        fs::remove_all(fs::path(search.folder).parent_path());
    }
}

TEST_F(PrefPathTest, TheSearchRefusesBadNamesAsTheFinderDoes)
{
    // The maker names are empty, 65 bytes against a limit of 64, "..", and one holding '/', one
    // per kind of refusal.
    for (const std::string& maker :
         {std::string(), std::string(65, 'm'), std::string(".."), std::string("a/b")})
    {
        SCOPED_TRACE(maker);
        const prefPath::FolderSearch search = prefPath::locateFolder(maker, "Game", 64);
        EXPECT_FALSE(search);
        EXPECT_TRUE(search.folder.empty());
        // Both paths must give the same reason text, not only both refuse.
        EXPECT_EQ(search.error, narrowError(wxPrefPathFinder(maker, "Game", 64)));
    }
}
} // namespace
