/*
 * Works out which language the user wants for messages and where the domain's catalogs lie, from
 * the environment and the running program's place on disk. catalogFolders builds the ordered
 * candidate folders; folderWithCatalog and catalogFile probe them for a .mo file;
 * startMessageCatalog ties this to the C library by setting the locale and binding the domain to
 * the first folder that answers. The functions that take a locale name share languageCode, which
 * drops territory, codeset and modifier and treats "C" and "POSIX" as no language. Nothing is
 * cached: each call looks at the file system again.
 */
#include "support/languages.h"

#include <libintl.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace
{
std::string environment(const char* name)
{
    // An unset variable and one set to an empty string both come back empty, so messagesLocaleName
    // skips either to the next variable.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isFile(const std::filesystem::path& path)
{
    // The error_code overload turns an unreadable folder or a missing path into "no file" instead
    // of an exception.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}
} // namespace

std::vector<std::string> catalogFolders(const std::string& programPath,
                                        const std::string& installedFromProgram,
                                        const std::string& configured)
{
    std::vector<std::string> folders;
    if (!programPath.empty())
    {
        const std::filesystem::path programFolder =
            std::filesystem::path(programPath).parent_path();
        // Example: programPath "/opt/x/bin/prog" gives programFolder "/opt/x/bin" and first folder
        // "/opt/x/locale"; with installedFromProgram "../share/locale", lexically_normal makes the
        // second "/opt/x/share/locale".
        folders.push_back((programFolder.parent_path() / "locale").lexically_normal().string());
        folders.push_back((programFolder / installedFromProgram).lexically_normal().string());
    }
    // The configured folder is appended even when it equals one above; it is then only probed
    // twice.
    folders.push_back(configured);
    return folders;
}

std::string runningProgramPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // Any failure, such as no /proc, yields an empty path, which catalogFolders takes as
    // "configured folder only".
    return error ? std::string() : path.string();
}

std::string folderWithCatalog(const std::vector<std::string>& folders,
                              const std::string& localeName)
{
    const std::string code = languageCode(localeName);
    if (code.empty())
    {
        // Under "C", "POSIX" or an empty locale nothing is probed, so startMessageCatalog leaves
        // the domain unbound.
        return {};
    }
    // "fr_FR" before "fr", as gettext looks for them.
    std::string territory = localeName.substr(0, localeName.find_first_of(".@"));
    const std::string catalog = std::string("LC_MESSAGES/") + TranslationDomain + ".mo";
    for (const std::string& folder : folders)
    {
        // Folders form the outer loop, so an earlier folder holding only "fr" wins over a later
        // one holding "fr_FR". For "fr_FR.UTF-8@euro" territory is "fr_FR" and code "fr"; without
        // a territory both are equal and one file is probed twice.
        for (const std::string& language : {territory, code})
        {
            if (isFile(std::filesystem::path(folder) / language / catalog))
            {
                return folder;
            }
        }
    }
    return {};
}

std::vector<std::string> preferredLanguages(const std::string& languageList,
                                            const std::string& localeName)
{
    std::vector<std::string> languages;
    if (languageCode(localeName).empty())
    {
        return languages;
    }
    const auto add = [&languages](const std::string& name)
    {
        // Empty entries from "::" or a leading or trailing colon, and "C" entries, give no
        // language code and are skipped here.
        if (languageCode(name).empty())
        {
            return;
        }
        // "de_AT.UTF-8" adds "de_AT", then "de"; for a name without territory both are the same
        // and the find check keeps one.
        const std::string withTerritory = name.substr(0, name.find_first_of(".@"));
        for (const std::string& language : {withTerritory, languageCode(name)})
        {
            if (std::find(languages.begin(), languages.end(), language) == languages.end())
            {
                languages.push_back(language);
            }
        }
    };
    std::size_t start = 0;
    // The <= lets the text after the last colon count. Example "fr:de" (size 5): end 2 gives "fr",
    // start 3; find fails, so end is 5 and "de" is added; start 6 ends the loop.
    while (start <= languageList.size())
    {
        const std::size_t end = std::min(languageList.find(':', start), languageList.size());
        add(languageList.substr(start, end - start));
        start = end + 1;
    }
    // The locale comes after every LANGUAGE entry, so LANGUAGE outranks it.
    add(localeName);
    return languages;
}

std::string catalogFile(const std::vector<std::string>& folders, const std::string& domain,
                        const std::string& language)
{
    for (const std::string& folder : folders)
    {
        const std::filesystem::path file =
            std::filesystem::path(folder) / language / "LC_MESSAGES" / (domain + ".mo");
        if (isFile(file))
        {
            return file.string();
        }
    }
    return {};
}

std::string messagesLocaleName()
{
    // The same precedence as the C library; a variable that is set but empty is passed over.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        std::string value = environment(name);
        if (!value.empty())
        {
            return value;
        }
    }
    return {};
}

std::string languageCode(const std::string& localeName)
{
    // With none of "_.@" present, find_first_of gives npos and the whole name is kept. "C.UTF-8"
    // becomes "C" and so no code.
    std::string code = localeName.substr(0, localeName.find_first_of("_.@"));
    if (code == "C" || code == "POSIX")
    {
        return {};
    }
    return code;
}

std::string campaignLanguageFolder(const std::string& localeName,
                                   const std::function<bool(const std::string&)>& exists)
{
    static const std::array<std::pair<const char*, const char*>, 9> folders{{
        {"de", "german"},
        {"en", "english"},
        {"es", "spanish"},
        {"fr", "french"},
        {"it", "italian"},
        {"nl", "dutch"},
        {"pl", "polish"},
        {"pt", "portuguese"},
        {"ru", "russian"},
    }};
    const std::string code = languageCode(localeName);
    for (const auto& [language, folder] : folders)
    {
        // Only the entry whose code matches reaches `exists`, so at most one folder is probed.
        if (code == language && exists(folder))
        {
            return folder;
        }
    }
    return "english";
}

void startMessageCatalog(const std::vector<std::string>& folders)
{
    // gettext answers in the language of LC_MESSAGES, converted to the
    // character set of LC_CTYPE; LC_NUMERIC stays "C".
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    // The query reports the locale actually in effect, not the environment's text, so a locale the
    // system lacks leaves whatever was in effect before.
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    const std::string folder = folderWithCatalog(folders, current != nullptr ? current : "");
    if (!folder.empty())
    {
        // Without this call gettext looks in its own default directory.
        bindtextdomain(TranslationDomain, folder.c_str());
    }
    // The domain is chosen even when no folder was found, so lookups fall back to the untranslated
    // text.
    textdomain(TranslationDomain);
}
