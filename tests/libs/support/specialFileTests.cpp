#include "boundSocket.h"
#include "support/logFile.h"
#include "support/textsBlocks.h"
#include "tempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Runs `work`; if it has not returned after a few seconds, it is stuck on the
// FIFO `fifo`: opening its other end releases it, so that the case fails
// instead of hanging the run. Returns whether `work` returned by itself.
bool returnsWithoutWaiting(const fs::path& fifo, const std::function<void()>& work)
{
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(3)) == std::future_status::ready)
    {
        done.get();
        return true;
    }
    // Both a reader and a writer for whatever end the work waits on; closed
    // again so that a read then sees the end of the data.
    const int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::close(other);
    done.wait();
    return false;
}

class SpecialFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(errorLog.open((folder / "error.log").string())); }
    void TearDown() override { errorLog.close(); }

    std::string lastLogEntry() const
    {
        std::ifstream input(folder / "error.log");
        std::string line;
        std::string last;
        while (std::getline(input, line))
        {
            last = line;
        }
        return last.size() > 20 ? last.substr(20) : last;
    }

    const TempFolder scratch{"specialFileTest"};
    const fs::path folder = scratch.path();
    LogFile errorLog;
};

TEST_F(SpecialFileTest, FifoOrSocketAsATextsFileIsRefusedWithoutWaiting)
{
    const fs::path fifo = folder / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socket = folder / "socket.txt";
    const BoundSocket bound(socket);

    for (const fs::path& file : {fifo, socket})
    {
        SCOPED_TRACE(file.string());
        TextsBlocks block;
        EXPECT_TRUE(returnsWithoutWaiting(fifo, [&] { block.initializeTexts(errorLog, file, 2); }));
        EXPECT_FALSE(block);
        EXPECT_EQ(lastLogEntry(), "texts file '" + file.string() + "' is not a regular file");
    }
}

TEST_F(SpecialFileTest, OnlyARegularFileOpensAsALogFile)
{
    const fs::path fifo = folder / "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& file : {fifo, fs::path("/dev/null")})
    {
        SCOPED_TRACE(file.string());
        LogFile log;
        bool opened = true;
        EXPECT_TRUE(returnsWithoutWaiting(fifo, [&] { opened = log.open(file.string()); }));
        EXPECT_FALSE(opened);
        EXPECT_FALSE(log);
        EXPECT_EQ(log.path(), file.string());
    }
    // As one of the editor's two logs: the pair is not usable, and the other
    // opens as usual.
    AppLogFiles logs;
    EXPECT_TRUE(returnsWithoutWaiting(
        fifo, [&] { logs.openFiles(folder.string() + "/", "fifo.log", "warnings.log"); }));
    EXPECT_FALSE(logs);
    EXPECT_TRUE(logs.warningLog);
    EXPECT_TRUE(fs::is_fifo(fifo));
}
} // namespace
