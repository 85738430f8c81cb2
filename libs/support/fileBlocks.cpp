/*
 * Small POSIX helpers that several parts share: error text kept in English, reopening closed
 * standard descriptors, a path's folder, write loops that finish partial writes, flushing a folder
 * and reading the umask. Failures come back as errno values rather than exceptions, and each
 * caller words its own message.
 */
#include "support/fileBlocks.h"

#include "support/fileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string errnoText(int error)
{
    // The untranslated description; strerror and strerror_r look it up in
    // the message catalogue of LC_MESSAGES and LANGUAGE.
    if (const char* text = ::strerrordesc_np(error))
    {
        return text;
    }
    return "Unknown error " + std::to_string(error);
}

std::string errorCodeText(const std::error_code& error)
{
    // Values in the system and generic categories are errno numbers here, so they can take
    // errnoText.
    if (error.category() == std::system_category() || error.category() == std::generic_category())
    {
        return errnoText(error.value());
    }
    return error.message();
}

std::string exceptionText(const std::exception& error)
{
    std::string text = error.what();
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    if (system == nullptr)
    {
        return text;
    }
    const std::string translated = system->code().message();
    const std::string english = errorCodeText(system->code());
    // The translated text is searched for from the end of what() and swapped for the English one;
    // if it is not found, what() is returned as it is.
    const std::size_t at = translated.empty() ? std::string::npos : text.rfind(translated);
    if (at != std::string::npos)
    {
        text.replace(at, translated.size(), english);
    }
    return text;
}

int openClosedStandardDescriptors()
{
    for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard)
    {
        // Skips each descriptor that is open, and any for which fcntl failed with something other
        // than EBADF.
        if (::fcntl(standard, F_GETFD) != -1 || errno != EBADF)
        {
            continue;
        }
        // The lowest free number is taken, which is this one: the lower ones
        // are open by now.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened < 0)
        {
            return errno;
        }
        // Another number means the descriptor was not the lowest free one; it is closed again and
        // EBADF reported.
        if (opened != standard)
        {
            ::close(opened);
            return EBADF;
        }
    }
    return 0;
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    // "saves/slot" gives "saves", while a bare "slot" has an empty parent and gives ".".
    return folder.empty() ? std::filesystem::path(".") : folder;
}

namespace
{
// Hands `writeSome` what is left of the data until all of it is written,
// again after a signal interrupted it; returns 0 or the errno of the failure.
template <typename WriteSome>
int writeEvery(const char* data, std::size_t size, WriteSome writeSome)
{
    while (size > 0)
    {
        const ssize_t written = writeSome(data, size);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return errno;
        }
        // A partial write moves past what was written, and the loop asks again for the rest.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}
} // namespace

int writeAll(int descriptor, const char* data, std::size_t size)
{
    return writeEvery(data, size,
                      [descriptor](const char* part, std::size_t left)
                      { return ::write(descriptor, part, left); });
}

int writeAll(int descriptor, const std::string& bytes)
{
    return writeAll(descriptor, bytes.data(), bytes.size());
}

int writeAllAt(int descriptor, const char* data, std::size_t size, off_t offset)
{
    return writeEvery(data, size,
                      [descriptor, &offset](const char* part, std::size_t left)
                      {
                          // The offset is advanced in the lambda by what each pwrite wrote, so a
                          // retry after a partial write goes on where it stopped; pwrite leaves
                          // the descriptor's own offset alone.
                          const ssize_t written = ::pwrite(descriptor, part, left, offset);
                          if (written > 0)
                          {
                              offset += written;
                          }
                          return written;
                      });
}

FolderSync syncFolder(const std::filesystem::path& folder)
{
    FolderSync result;
    // O_DIRECTORY makes the open fail when the path is not a folder.
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.valid())
    {
        result.openError = errno;
        return result;
    }
    // EINVAL and EROFS are left out of syncError, so the folder counts as flushed.
    if (::fsync(descriptor.get()) != 0 && errno != EINVAL && errno != EROFS)
    {
        result.syncError = errno;
    }
    return result;
}

mode_t currentUmask()
{
    // The umask can only be read by setting it, so it is set to 0 and the old mask is put straight
    // back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
