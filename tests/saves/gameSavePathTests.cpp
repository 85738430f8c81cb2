/*
 * Checks that getGameSavesPath appends "gameSaves/" to the folder a wxPrefPathFinder reports, both
 * when the finder finds its preference folder and when it fails. EnvironmentValue fixes
 * XDG_DATA_HOME or HOME for one test and puts them back at the end of the scope, so that each
 * result depends only on the temporary folders made here.
 */
#include "prefPath/wxPrefPathFinder.h"
#include "saves/gameSavePath.h"
#include "testSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// Sets an environment variable for one scope and puts the former value back.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const char* value) : name(name)
    {
        // The former value is copied now, because the pointer from getenv may not stay valid once
        // setenv or unsetenv changes the same variable.
        if (const char* former = std::getenv(name))
        {
            previous = former;
        }
        if (value != nullptr)
        {
            ::setenv(name, value, 1);
        }
        else
        {
            ::unsetenv(name);
        }
    }
    ~EnvironmentValue()
    {
        // A variable that had no value before is removed again, so it does not come back as an
        // empty string.
        if (previous)
        {
            ::setenv(name, previous->c_str(), 1);
        }
        else
        {
            ::unsetenv(name);
        }
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(GameSavesPath, IsThePreferenceFolderFollowedByGameSaves)
{
    TempFolder data;
    // A fresh folder as the data home fixes where the finder looks, so the expected path below is
    // known in full.
    const EnvironmentValue xdg("XDG_DATA_HOME", data.path().c_str());
    const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
    ASSERT_TRUE(finder) << finder.getError();

    const wxString path = getGameSavesPath(finder);

    EXPECT_EQ(path.utf8_string(), data.path().string() + "/Quillstead/Velmorra/gameSaves/");
    // Comparing with getPath() as well ties the result to the finder's own folder, trailing slash
    // included.
    EXPECT_EQ(path, finder.getPath() + "gameSaves/");
    // The folder is only named, never made.
    EXPECT_FALSE(std::filesystem::exists(data / "Quillstead/Velmorra/gameSaves"));
}

TEST(GameSavesPath, OfAFinderThatFoundNothingIsStillComposed)
{
    // A home that is a plain file holds no preference folder.
    TempFolder data;
    writeBytes(data / "home", "not a folder");
    const EnvironmentValue xdg("XDG_DATA_HOME", nullptr);
    const EnvironmentValue home("HOME", (data / "home").c_str());
    const wxPrefPathFinder finder("Quillstead", "Velmorra", 64);
    ASSERT_FALSE(finder);

    // The failed finder's getPath() is still used as it is; no error is added to the saves path.
    EXPECT_EQ(getGameSavesPath(finder), finder.getPath() + "gameSaves/");
}
} // namespace
