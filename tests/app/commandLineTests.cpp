/*
 * Checks parseCommandLine's three outcomes. A run of the editor, with or without a file, leaves
 * exitStatus empty. Help or version goes to the output stream with status 0. A usage error is one
 * line on the error stream with UsageErrorStatus. parse() puts a program path in front as argv[0]
 * and captures both streams, so each case checks exactly what was written and where.
 */
#include "app/commandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{
struct Parsed
{
    CommandLine result;
    std::string out;
    std::string err;
};

Parsed parse(std::vector<const char*> arguments)
{
    // The expected texts below show a program name that is not this path's last component, so the
    // name shown does not come from argv[0].
    arguments.insert(arguments.begin(), "/usr/libexec/velmorra-saves-editor/savesEditor");
    std::ostringstream out;
    std::ostringstream err;
    Parsed run;
    run.result = parseCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}
} // namespace

// An empty exitStatus means the editor starts. A file name keeps its spaces, and "--" ends the
// options, so a name that begins with '-' is still taken as the file.
TEST(CommandLine, StartsTheEditorWithOrWithoutAFile)
{
    const struct
    {
        std::vector<const char*> arguments;
        std::optional<std::string> slotPath;
    } cases[] = {
        {{}, std::nullopt},
        {{"slot.save"}, "slot.save"},
        {{"/home/player/My saves/slot 2.save"}, "/home/player/My saves/slot 2.save"},
        {{"--", "-odd name.save"}, "-odd name.save"},
    };
    for (const auto& each : cases)
    {
        const Parsed run = parse(each.arguments);
        SCOPED_TRACE(each.arguments.empty() ? "(none)" : each.arguments.back());
        EXPECT_FALSE(run.result.exitStatus);
        EXPECT_EQ(run.result.slotPath, each.slotPath);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
    }
}

// "-h" and "--help" give the same help. When help comes with a file name, help wins: status 0 and
// no slotPath.
TEST(CommandLine, HelpAndVersionGoToTheStandardOutputAndEndWell)
{
    for (const char* option : {"--help", "-h"})
    {
        const Parsed run = parse({option});
        EXPECT_EQ(run.result.exitStatus, 0) << option;
        EXPECT_NE(run.out.find("velmorra-saves-editor [OPTIONS] [FILE]"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }

    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.result.exitStatus, 0);
    EXPECT_EQ(version.out, "velmorra-saves-editor 1.1.0\n");
    EXPECT_EQ(version.err, "");

    // Help wins over a file named beside it: nothing is opened.
    const Parsed helpWithFile = parse({"slot.save", "--help"});
    EXPECT_EQ(helpWithFile.result.exitStatus, 0);
    EXPECT_FALSE(helpWithFile.result.slotPath);
}

// An unknown option is named even when a valid file follows it. With two files, the second is the
// one named as too many, and no slotPath is set.
TEST(CommandLine, AUsageErrorIsOneLineOnTheStandardErrorPointingToTheHelp)
{
    const struct
    {
        std::vector<const char*> arguments;
        const char* line;
    } cases[] = {
        {{"--bogus"}, "velmorra-saves-editor: '--bogus' is not an option; see --help\n"},
        {{"-x", "slot.save"}, "velmorra-saves-editor: '-x' is not an option; see --help\n"},
        {{"one.save", "two.save"},
         "velmorra-saves-editor: 'two.save' is one file too many: the editor opens one; see "
         "--help\n"},
    };
    for (const auto& each : cases)
    {
        const Parsed run = parse(each.arguments);
        SCOPED_TRACE(each.line);
        EXPECT_EQ(run.result.exitStatus, UsageErrorStatus);
        EXPECT_FALSE(run.result.slotPath);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, each.line);
    }
}
