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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

    // A listening Unix socket at `file`, for as long as the test runs.
    void makeSocket(const fs::path& file)
    {
        socketDescriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socketDescriptor, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(file.string().size(), sizeof address.sun_path);
        file.string().copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(
            ::bind(socketDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address),
            0);
    }

    const TempFolder scratch{"specialFileTest"};
    const fs::path folder = scratch.path();
    LogFile errorLog;
    int socketDescriptor = -1;
};

TEST_F(SpecialFileTest, FifoOrSocketAsATextsFileIsRefusedWithoutWaiting)
{
    const fs::path fifo = folder / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socket = folder / "socket.txt";
    makeSocket(socket);

    for (const fs::path& file : {fifo, socket})
    {
        SCOPED_TRACE(file.string());
        TextsBlocks block;
        EXPECT_TRUE(returnsWithoutWaiting(fifo, [&] { block.initializeTexts(errorLog, file, 2); }));
        EXPECT_FALSE(block);
        EXPECT_EQ(lastLogEntry(), "texts file '" + file.string() + "' is not a regular file");
    }
    ::close(socketDescriptor);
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
