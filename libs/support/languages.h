#pragma once

#include <functional>
#include <string>
#include <vector>

// The gettext domain of the catalogs of the editor and of velmorra-slot: the
// files are <folder>/<language>/LC_MESSAGES/velmorra-saves-editor.mo.
constexpr const char* TranslationDomain = "velmorra-saves-editor";

// Where the catalogs are looked for, first to last: the build tree's
// "locale" folder above the program's own folder (a program run from the
// build tree before installing), `installedFromProgram` taken from the
// program's folder (an installed, unpacked or relocated package), then
// `configured`, the folder the build installs them into. `programPath` is
// the running program's file; when empty, only `configured` is given.
std::vector<std::string> catalogFolders(const std::string& programPath,
                                        const std::string& installedFromProgram,
                                        const std::string& configured);

// The running program's file, read from /proc/self/exe; empty when it
// cannot be read.
std::string runningProgramPath();

// The first of `folders` that holds the domain's catalog for the language of
// `localeName` ("fr_FR.UTF-8" looks for fr_FR, then fr); empty when none.
std::string folderWithCatalog(const std::vector<std::string>& folders,
                              const std::string& localeName);

// The languages the user prefers for messages, first to last, as gettext
// takes them: each name of `languageList` (the LANGUAGE variable, names
// separated by colons), then `localeName` (messagesLocaleName); every name
// with a territory ("fr_FR") is followed by its language alone ("fr"), and
// no name comes twice. LANGUAGE counts only when `localeName` names a
// language: under "C", "POSIX" or none, messages stay English.
std::vector<std::string> preferredLanguages(const std::string& languageList,
                                            const std::string& localeName);

// The file of `domain`'s catalog for `language` ("fr_FR" or "fr") in the
// first of `folders` that has it, <folder>/<language>/LC_MESSAGES/<domain>.mo;
// empty when none has. Looks in those folders only: nothing is listed.
std::string catalogFile(const std::vector<std::string>& folders, const std::string& domain,
                        const std::string& language);

// The locale that names the language of messages, from the environment as
// the C library reads it: LC_ALL, then LC_MESSAGES, then LANG; empty when
// none is set.
std::string messagesLocaleName();

// The language code of a POSIX locale name: "fr" for "fr_FR.UTF-8@euro";
// empty for "C", "POSIX" and an empty name.
std::string languageCode(const std::string& localeName);

// The folder under data/language/ whose texts name the campaigns in the
// header strings: the one for the language of `localeName` when `exists`
// says that folder is there, else "english". The folders bear the
// language's English name, as "english" does: de german, en english,
// es spanish, fr french, it italian, nl dutch, pl polish, pt portuguese,
// ru russian. Another language, or a folder that is missing, gives "english".
std::string campaignLanguageFolder(const std::string& localeName,
                                   const std::function<bool(const std::string&)>& exists);

// For the programs that translate through the C library's gettext (see
// messageCatalog.h): takes the language of messages and the character set
// from the environment (numbers keep the C way) and binds the domain to the
// first of `folders` that has a catalog for that language. Without one,
// messages stay English.
void startMessageCatalog(const std::vector<std::string>& folders);
