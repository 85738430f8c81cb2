/*
 * Reads and writes whole files in binary mode, and reads the process's rchar counter from
 * /proc/self/io.
 */
#include "fileBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("cannot read '" + file.string() + "'");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // flush reports any failure, including a failed open, since out is then already in a failed
    // state.
    if (!out.flush())
    {
        throw std::runtime_error("cannot write '" + file.string() + "'");
    }
}

std::uint64_t bytesReadByThisProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    // Reads "key value" pairs until it finds "rchar:"; it throws if the file cannot be read or
    // holds no rchar.
    while (io >> key >> value)
    {
        if (key == "rchar:")
        {
            return value;
        }
    }
    throw std::runtime_error("cannot read rchar from '/proc/self/io'");
}
