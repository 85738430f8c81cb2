/*
 * Provides the steps shared by the round-trip fuzz targets. The fuzzer's bytes get a valid
 * trailing CRC-32, are stored in a memory file and read by the slot reader through its path. An
 * accepted slot goes to the target's check along with the exact bytes that were read, and the
 * check can write it into a second memory file and compare the bytes. Both files are
 * function-local statics, made on the first call and reused for every input.
 */
#include "slotInput.h"

#include "gameSave/gameSaving.h"
#include "gameSave/slotFormat.h"
#include "memoryFile.h"
#include "slotFiles/slotReading.h"

#include <fstream>
#include <stdexcept>

std::vector<std::uint8_t> withValidChecksum(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    // Inputs shorter than four bytes have no room for a checksum and pass through unchanged.
    if (bytes.size() >= 4)
    {
        const std::size_t body = bytes.size() - 4;
        const std::uint32_t crc = slotFormat::crc32Final(
            slotFormat::crc32Update(slotFormat::Crc32Start, bytes.data(), body));
        for (std::size_t i = 0; i < 4; ++i)
        {
            // The checksum is stored little-endian: byte i takes bits 8i to 8i+7, so 0x11223344
            // becomes 44 33 22 11.
            bytes[body + i] = static_cast<std::uint8_t>((crc >> (8 * i)) & 0xFFu);
        }
    }
    return bytes;
}

std::optional<FuzzedSlot> readFuzzedSlot(MemoryFile& file, const std::uint8_t* data,
                                         std::size_t size)
{
    const std::vector<std::uint8_t> bytes = withValidChecksum(data, size);
    file.assign(bytes.data(), bytes.size());
    try
    {
        // The patched bytes are kept, not the fuzzer's originals, so later comparisons use what
        // the reader actually saw. Only SlotReadError is caught here, and any other exception
        // propagates.
        return FuzzedSlot{std::string(bytes.begin(), bytes.end()),
                          readSlotFile(file.path()).record};
    }
    catch (const SlotReadError&)
    {
        return std::nullopt;
    }
}

std::string writtenBytes(const MemoryFile& file, const GameSlotData& slot)
{
    try
    {
        // The stream lives inside the try block, so it is closed and flushed before content()
        // reopens the file. trunc drops any longer output from an earlier input.
        std::ofstream out(file.path(), std::ios::out | std::ios::trunc);
        gameSaving::writeDataToFile(out, slot);
    }
    catch (const std::runtime_error& error)
    {
        fuzzFailure(std::string("a slot that was read could not be written: ") + error.what());
    }
    // content() opens the file afresh, so it reads from the start no matter where the stream
    // stopped.
    return file.content();
}

int checkRoundTrip(const std::uint8_t* data, std::size_t size, const RoundTripCheck& check)
{
    // Both files are built once, on the first call, and a constructor that cannot make its file
    // aborts the run.
    static MemoryFile input("roundTripInput");
    static MemoryFile output("roundTripOutput");
    if (const std::optional<FuzzedSlot> read = readFuzzedSlot(input, data, size))
    {
        check(*read, output);
    }
    // The result is 0 whether the reader accepted or refused the bytes.
    return 0;
}
