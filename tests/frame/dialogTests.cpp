/*
 * Drives the frame's load and save commands through real modal file dialogs, answered by the hooks
 * in dialogAnswers.h, then checks what each command left behind: the log window's new text, the
 * page text controls, the frame's slot and the bytes on disk. DialogTest wraps each command in
 * wxTEST_DIALOG, so the dialogs that open must match the listed answers in order, and any mismatch
 * fails the test through GTestModalHook. Reference values come from the game-save reader and
 * writer themselves rather than from hand-written numbers. NoPrefPathTest builds its own frame
 * without the fixture, so that start-up fails to find a preference folder.
 */
#include "frameFixture.h"

#include "dialogAnswers.h"
#include "fileBytes.h"
#include "gameSave/gameLoading.h"
#include "gameSave/gameSaving.h"
#include "support/wideNarrow.h"

#include <clocale>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Parses with the same reader the loader relies on, so expectations follow whatever that reader
// makes of a sample file.
void readSlot(const fs::path& file, GameSlotData& slot)
{
    std::ifstream in(file);
    gameLoading::readDataFromFile(in, slot);
}

// Switches LC_CTYPE for one test and puts it back.
class CharacterSet
{
public:
    // The current name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    explicit CharacterSet(const char* name) : previous(std::setlocale(LC_CTYPE, nullptr))
    {
        // Stays false when the named locale is not installed; LC_CTYPE is then unchanged, and each
        // test asserts this flag before relying on the switch.
        active = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    // Also runs when a fatal gtest assertion leaves the test body early, so a failed test never
    // leaks its character set into later tests.
    ~CharacterSet() { std::setlocale(LC_CTYPE, previous.c_str()); }
    bool active = false;

private:
    std::string previous;
};
} // namespace

class DialogTest : public FrameTest
{
protected:
    // Expects the file dialog and nothing else; a load that first asks about unsaved work needs
    // that question listed explicitly, as the failed-loads test does.
    void load(const fs::path& file, std::function<void()> afterChoice = nullptr)
    {
        wxTEST_DIALOG(choose(LoadGameSaveId),
                      ExpectFilePath(toWide(file.string()), wxID_OK, std::move(afterChoice)));
    }
    void save(const fs::path& file, std::function<void()> afterChoice = nullptr)
    {
        wxTEST_DIALOG(choose(SaveGameSaveId),
                      ExpectFilePath(toWide(file.string()), wxID_OK, std::move(afterChoice)));
    }
    // at() throws on a row past the page's controls, which gtest reports as a test error instead
    // of reading out of range.
    wxTextCtrl* object(std::size_t row) const { return frame->gameObjectsPage.textCtrls.at(row); }
    wxTextCtrl* header(std::size_t row) const { return frame->headerPage.textCtrls.at(row); }
    // A reference into the frame's live slot, so each read reflects the commands run so far.
    GameSlotData& slot() const { return frame->slotData.slot; }
};

TEST_F(DialogTest, LoadShowsTheSlotOnThePages)
{
    const fs::path sample = copySample("gameInProgress.save");
    GameSlotData expected;
    readSlot(sample, expected);

    // logSince compares against one exact line, so the load must log its success line and nothing
    // more.
    const std::size_t mark = logMark();
    load(sample);
    EXPECT_EQ(logSince(mark), "Save file: '" + sample.string() + "' loaded with success !\n");
    EXPECT_EQ(slot().objectValue1, expected.objectValue1);
    EXPECT_EQ(text(header(0)), expected.campaignInfos);
    EXPECT_EQ(text(object(1)), std::to_string(expected.objectValue1));
    EXPECT_EQ(text(object(8)), std::to_string(expected.rimCount));
    // The bag bonuses page is reached through its controls directly, since the fixture has no
    // helper for it.
    EXPECT_EQ(text(frame->bagBonusesPage.textCtrls[0]), std::to_string(expected.bagBonuses[0]));
}

TEST_F(DialogTest, CancelledDialogsChangeNothing)
{
    type(object(3), "typed");
    const std::size_t mark = logMark();
    // With wxID_CANCEL, ExpectFilePath skips waiting for the chooser to take the empty path and
    // simply returns the cancel.
    wxTEST_DIALOG(choose(LoadGameSaveId), ExpectFilePath("", wxID_CANCEL));
    wxTEST_DIALOG(choose(SaveGameSaveId), ExpectFilePath("", wxID_CANCEL));
    EXPECT_EQ(logSince(mark), "");
    EXPECT_EQ(text(object(3)), "typed");
    // An empty folder shows that the cancelled save created no file, not even a temporary one.
    EXPECT_TRUE(fs::is_empty(savesFolder()));
}

TEST_F(DialogTest, FailedLoadsRefillThePagesFromTheUnchangedSlot)
{
    const fs::path corrupt = savesFolder() / "corrupt.save";
    std::ofstream(corrupt) << "not a save file";
    const fs::path fifo = savesFolder() / "pipe.save";
    // A FIFO has no end to read to; the expected line shows that the load refuses it at open time.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A file that disappears while the dialog is open.
    const fs::path missing = savesFolder() / "missing.save";

    const struct
    {
        fs::path file;
        std::string linePrefix;
    } cases[] = {
        {corrupt,
         "Error: couldn't load game save with path '" + corrupt.string() + "' , because: "},
        {fifo, "Error: unable to open the game save file: '" + fifo.string() + "' \n"},
        {missing, "The file '" + missing.string() + "' doesn't exist.\n"},
    };
    // What a refused file cost counts from the user's choice: the file chooser
    // reads what it lists.
    std::uint64_t before = 0;
    // Passed as afterChoice, so it runs after the chooser holds the path but before the frame
    // reads it; fs::remove returns false without throwing for the cases where nothing named
    // missing exists.
    const auto chosen = [&missing, &before]
    {
        fs::remove(missing);
        before = bytesReadByThisProcess();
    };
    // Captured before any attempt, because every failure must leave the slot's header text exactly
    // as it was.
    const std::string campaign = slot().campaignInfos;
    for (const auto& failure : cases)
    {
        SCOPED_TRACE(failure.file);
        type(object(2), "typed");
        type(header(0), "typed");
        const std::size_t mark = logMark();
        if (failure.file == missing)
        {
            // Created so the chooser can select a real file; `chosen` deletes it before the frame
            // opens it.
            std::ofstream(missing) << "soon gone";
        }
        // The typed fields are unsaved work: Discard, then the load.
        wxTEST_DIALOG(choose(LoadGameSaveId),
                      ExpectFilePath(toWide(failure.file.string()), wxID_OK, chosen),
                      wxExpectModal<wxMessageDialog>(wxID_NO));
        // Checks that the refused file is not read in bulk; the counter was reset inside `chosen`,
        // after the chooser finished listing the folder.
        EXPECT_LT(bytesReadByThisProcess() - before, MiB);
        const std::string line = logSince(mark);
        // rfind with position 0 can only match at the start, so this is a starts-with test; the
        // corrupt case fixes just the prefix because a reason follows it.
        EXPECT_EQ(line.rfind(failure.linePrefix, 0), 0u) << line;
        // The only newline must be the last character, so each failure logs exactly one line.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line only: " << line;
        // The typed text is gone: object(2) shows the unchanged slot's skill level again.
        EXPECT_EQ(text(object(2)), std::to_string(slot().skillLevel));
        EXPECT_EQ(text(header(0)), campaign);
        EXPECT_EQ(slot().campaignInfos, campaign);
    }
}

TEST_F(DialogTest, EditsReachTheFileOnlyThroughApply)
{
    const fs::path sample = copySample("gameInProgress.save");
    load(sample);
    const std::uint32_t oldCoins = slot().objectValue3;

    // A preset or a typed field without "Set slot infos before saving" is not saved.
    choose(SkillEasyId);
    type(object(3), "999");
    const fs::path unapplied = savesFolder() / "unapplied.save";
    save(unapplied);
    GameSlotData written;
    readSlot(unapplied, written);
    // The typed coins and the preset never reached the slot, so the written file keeps the values
    // that were loaded.
    EXPECT_EQ(written.objectValue3, oldCoins);
    EXPECT_EQ(written.skillLevel, slot().skillLevel);

    type(header(1), "Score: 1 - Coins: 999");
    // Apply moves every page value into the slot, including the earlier preset and the coins typed
    // before the first save.
    choose(SetSlotInfosId);
    const fs::path applied = savesFolder() / "applied.save";
    const std::size_t mark = logMark();
    save(applied);
    EXPECT_EQ(logSince(mark), "Slot saves with success in '" + applied.string() + "' file.\n");
    GameSlotData edited;
    readSlot(applied, edited);
    EXPECT_EQ(edited.objectValue3, 999u);
    // The test expects the easy preset to be stored as skill level 0.
    EXPECT_EQ(edited.skillLevel, 0u);
    EXPECT_EQ(edited.scoreAndCoinsInfos, "Score: 1 - Coins: 999");
    // A field nobody edited matches the unapplied file, so applying changes only the fields that
    // were edited.
    EXPECT_EQ(edited.leadingValue, written.leadingValue);
}

TEST_F(DialogTest, LoadThenSaveWithoutEditsWritesTheSameBytes)
{
    for (const char* name : {"gameInProgress.save", "newGame.save"})
    {
        SCOPED_TRACE(name);
        const fs::path sample = copySample(name);
        load(sample);
        // Apply runs on unedited pages, so the comparison also checks that showing each field and
        // parsing it back loses nothing.
        choose(SetSlotInfosId);
        const fs::path copy = savesFolder() / "copy.save";
        // Only the file dialog is expected here and at the next iteration's load, so the frame
        // must not ask about unsaved work after a save.
        save(copy);
        EXPECT_EQ(readBytes(copy), readBytes(sample));
    }
}

// The display shows these speeds as "nan", "-nan", "inf", "-inf"; unedited,
// they must check, apply and save back to the very bytes that were loaded,
// NaN payloads included.
TEST_F(DialogTest, SlotWithANanOrInfiniteSpeedChecksAppliesAndSavesBackTheSameBytes)
{
    // memcpy sets the exact bit pattern, including a NaN payload, without breaking aliasing rules.
    const auto fromBits = [](std::uint64_t bits)
    {
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    const struct
    {
        double speed;
        const char* shown;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
        {fromBits(0x7FF0000000000001u), "nan"}, // signalling, with a payload
        {fromBits(0xFFF80000DEADBEEFu), "-nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    // One base slot for every case; only objectValue4 changes from one case to the next.
    GameSlotData base;
    readSlot(copySample("gameInProgress.save"), base);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        base.objectValue4 = c.speed;
        const fs::path file = savesFolder() / "speed.save";
        {
            // The inner block closes the stream, flushing the file before load reads it;
            // std::ios::out truncates whatever the previous case wrote.
            std::ofstream out(file, std::ios::out);
            gameSaving::writeDataToFile(out, base);
        }
        load(file);
        EXPECT_EQ(text(object(4)), c.shown);

        const std::size_t mark = logMark();
        // Check and apply run with no edits; both must log success, so each shown text such as
        // "-nan" parses back.
        choose(CheckCurrentSaveId);
        choose(SetSlotInfosId);
        EXPECT_EQ(logSince(mark), "Checking current data in wxTextCtrl done with success !\n"
                                  "Assignations to slot data done with success !\n");
        const fs::path copy = savesFolder() / "speedCopy.save";
        save(copy);
        // Comparing bytes catches a lost sign or payload that comparing doubles could not, since a
        // NaN never compares equal to anything.
        EXPECT_EQ(readBytes(copy), readBytes(file));
    }
}

TEST_F(DialogTest, HeaderCommandThenSaveWritesTheRegeneratedString)
{
    // The header command regenerates the string in the slot itself, so the save writes it without
    // an apply.
    choose(ScoreHeaderId);
    const std::string regenerated = slot().scoreAndCoinsInfos;
    const fs::path file = savesFolder() / "headers.save";
    save(file);
    GameSlotData written;
    readSlot(file, written);
    EXPECT_EQ(written.scoreAndCoinsInfos, regenerated);
}

TEST_F(DialogTest, SaveIntoAFolderRemovedMeanwhileReportsTheOpenFailure)
{
    const fs::path file = savesFolder() / "nowhere" / "slot.save";
    fs::create_directories(file.parent_path());
    const std::size_t mark = logMark();
    // The folder is removed after the chooser accepted the path but before the frame opens the
    // file.
    save(file, [&file] { fs::remove(file.parent_path()); });
    // The expected reason shows that saving starts by creating a temporary file in the target
    // folder.
    EXPECT_EQ(logSince(mark), "Error: couldn't open this file to save game data: '" +
                                  file.string() + "' \n" +
                                  "Reason: couldn't create a temporary file in '" +
                                  file.parent_path().string() + "': No such file or directory\n");
    // The failed save must not recreate the folder it lost.
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

// The log window's words are fixed; the error log keeps, with the time, the
// reason behind each failure and the file it concerns.
TEST_F(DialogTest, FailuresKeepTheirReasonInTheErrorLog)
{
    const fs::path errorLog = startData->logFiles.errorLog.path();
    // Rereads the whole log and returns only the lines past `seen`, then moves `seen` to the end;
    // this assumes the log only ever grows.
    const auto newEntries = [&errorLog](std::size_t& seen)
    {
        std::vector<std::string> lines;
        std::ifstream in(errorLog);
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(seen),
                                       lines.end());
        seen = lines.size();
        return fresh;
    };
    std::size_t seen = 0;
    // Skips whatever start-up already wrote, so each case sees only its own entries.
    newEntries(seen);

    const fs::path corrupt = savesFolder() / "corrupt.save";
    std::ofstream(corrupt) << "not a save file";
    const fs::path unwritable = savesFolder() / "gone" / "slot.save";
    fs::create_directories(unwritable.parent_path());

    const struct
    {
        const char* what;
        std::function<void()> command;
        std::vector<std::string> parts;
    } cases[] = {
        {"failed load",
         [&] { load(corrupt); },
         {"'" + corrupt.string() + "'", "not a Velmorra save: the magic tag at byte offset 0"}},
        {"failed save",
         [&] { save(unwritable, [&] { fs::remove(unwritable.parent_path()); }); },
         {"couldn't open this file to save game data: '" + unwritable.string() + "'",
          "No such file or directory"}},
        {"failed check",
         [&]
         {
             // An empty field is what makes the check fail.
             type(object(2), "");
             choose(CheckCurrentSaveId);
         },
         {"while checking wxTextCtrl value", "wxTextCtrl of is empty"}},
    };
    // regex_match must cover the whole line: a timestamp, a space, then at least one character of
    // text.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d .+)");
    for (const auto& failure : cases)
    {
        SCOPED_TRACE(failure.what);
        failure.command();
        const std::vector<std::string> entries = newEntries(seen);
        // ASSERT rather than EXPECT, because entries[0] below would be out of range if nothing was
        // logged.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(std::regex_match(entries[0], stamped)) << entries[0];
        for (const std::string& part : failure.parts)
        {
            EXPECT_NE(entries[0].find(part), std::string::npos) << entries[0];
        }
    }
}

TEST_F(DialogTest, NonAsciiPathsFollowTheUserCharacterSet)
{
    // With UTF-8 as the character set, the non-ASCII bytes in the path convert to wide text and
    // back without loss.
    CharacterSet utf8("C.UTF-8");
    ASSERT_TRUE(utf8.active);
    // The name's non-ASCII bytes are in UTF-8 form.
    const fs::path file = savesFolder() / "partie de zo\xc3\xab.save";
    const std::size_t mark = logMark();
    save(file);
    EXPECT_EQ(logSince(mark), "Slot saves with success in '" + file.string() + "' file.\n");
    EXPECT_TRUE(fs::exists(file));
    const std::size_t loadMark = logMark();
    load(file);
    EXPECT_EQ(logSince(loadMark), "Save file: '" + file.string() + "' loaded with success !\n");
}

TEST_F(DialogTest, PathThatTheCharacterSetCannotHoldArrivesEmpty)
{
    // In the "C" locale the same bytes cannot be converted, so the test expects the frame to
    // receive an empty path and report it as a missing file.
    CharacterSet ascii("C");
    ASSERT_TRUE(ascii.active);
    const std::size_t mark = logMark();
    load(savesFolder() / "zo\xc3\xab.save");
    EXPECT_EQ(logSince(mark), "The file '' doesn't exist.\n");
}

// A frame whose start-up found no preference folder: the dialogs refuse to open.
class NoPrefPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // XDG_DATA_HOME then points below a regular file, so no preference folder can exist or be
        // created there and the search must fail.
        root = temp.path();
        ASSERT_TRUE(std::ofstream(root / "file").is_open());
        setenv("XDG_DATA_HOME", (root / "file" / "below").c_str(), 1);
        startData = std::make_unique<AppStartData>();
        ASSERT_FALSE(startData->prefPathFinder);
        // A wx top-level window is not deleted directly; TearDown destroys it.
        frame = new MyFrame(*startData);
    }
    void TearDown() override
    {
        // Destroy only schedules deletion; ProcessIdle carries it out so the frame is gone before
        // the AppStartData it was built from is freed.
        frame->Destroy();
        wxTheApp->ProcessIdle();
        startData.reset();
        // Unset so that later tests find their preference folder as usual.
        unsetenv("XDG_DATA_HOME");
    }
    TempFolder temp{"noPrefPath"};
    fs::path root;
    std::unique_ptr<AppStartData> startData;
    MyFrame* frame = nullptr;
};

TEST_F(NoPrefPathTest, StartupLogAndDialogsReportTheReason)
{
    const std::string reason = toNarrow(startData->prefPathFinder.getError());
    ASSERT_FALSE(reason.empty());
    const std::string log = toNarrow(frame->logWindow->GetValue());
    // The reason is logged once at start-up, in the log window's opening lines.
    EXPECT_NE(log.find("Log window\nPref path not found, because: " + reason + " \n"),
              std::string::npos)
        << log;

    for (int id : {LoadGameSaveId, SaveGameSaveId})
    {
        // Only text added by this command is compared, counted from the log window's current
        // length.
        const std::size_t mark = toNarrow(frame->logWindow->GetValue()).size();
        // A hook with no expectation: a dialog that opened would fail the test.
        GTestModalHook hook(__FILE__, __LINE__, __func__);
        // Sent straight to the frame, so the handler runs synchronously before the hook is
        // checked.
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        hook.CheckUnmetExpectations();
        EXPECT_EQ(toNarrow(frame->logWindow->GetValue()).substr(mark),
                  "No pref path found, can't open dialog file, reason: " + reason + ".\n");
    }
}
