// The one mapping from a command's failure to velmorra-slot's exit code and
// lines: every kind of failure a command lets through, as a table.
#include "slotFiles/saveErrors.h"
#include "slotFiles/slotBackups.h"
#include "slotFiles/slotReading.h"
#include "slotJson/slotJson.h"
#include "slotTool/toolErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

TEST(ToolErrors, EachFailureHasTheExitCodeAndTheWordsOfItsKind)
{
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        ExitCode code;
        Lines lines;
    };
    // Only UsageError maps to ExitUsage. Every other kind, including a std::logic_error that has
    // nothing to do with slots, maps to ExitInputOutput. A SlotReadError's line depends on its
    // kind and path: NotASlot adds "is not a valid slot", Missing puts the reason after the quoted
    // path, and the path "-" is written as "standard input".
    const Case cases[] = {
        {"a wrong command line",
         [] { throw UsageError("unknown key 'x'"); },
         ExitUsage,
         {"unknown key 'x'"}},
        {"no valid slot",
         [] { throw SlotReadError(FileError::Kind::NotASlot, "/s/a.save", "checksum mismatch"); },
         ExitInputOutput,
         {"'/s/a.save' is not a valid slot: checksum mismatch"}},
        {"a slot that cannot be opened",
         [] { throw SlotReadError(FileError::Kind::Missing, "/s/b.save", "cannot open: gone", 2); },
         ExitInputOutput,
         {"'/s/b.save': cannot open: gone"}},
        {"the standard input",
         [] { throw SlotReadError(FileError::Kind::CannotRead, "-", "cannot read: broken"); },
         ExitInputOutput,
         {"standard input: cannot read: broken"}},
        {"a write that names its file",
         [] { throw SaveWriteError("couldn't write '/s/c.save': No space left on device"); },
         ExitInputOutput,
         {"couldn't write '/s/c.save': No space left on device"}},
        {"a backup",
         [] { throw BackupError("couldn't back up '/s/d.save'"); },
         ExitInputOutput,
         {"couldn't back up '/s/d.save'"}},
        {"a value",
         [] { throw ValueError("skillLevel: 9 is out of range"); },
         ExitInputOutput,
         {"skillLevel: 9 is out of range"}},
        {"a document's problems",
         [] {
             // The only case with several lines: each problem of the document becomes its own
             // line, in the order given.
             throw slotJson::DocumentError({"'a': missing", "'b': not a number"});
         },
         ExitInputOutput,
         {"'a': missing", "'b': not a number"}},
        {"anything else",
         [] { throw std::logic_error("unexpected"); },
         ExitInputOutput,
         {"unexpected"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        try
        {
            c.fail();
            // ADD_FAILURE does not stop the test, so a case whose lambda returns without throwing
            // is recorded and the loop goes on to the next case.
            ADD_FAILURE() << "nothing was thrown";
        }
        catch (const std::exception& failure)
        {
            // Both functions receive the failure as a std::exception reference, so the mapping has
            // to come from the exception's dynamic type.
            EXPECT_EQ(exitCodeOf(failure), c.code);
            EXPECT_EQ(messagesOf(failure), c.lines);
        }
    }
}
} // namespace
