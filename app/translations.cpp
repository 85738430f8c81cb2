#include "app/translations.h"

#include "support/languages.h"
#include "support/wideNarrow.h"

#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/version.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace
{
// The toolkit's own catalog, as AddStdCatalog names it first.
constexpr const char* StdCatalogDomain =
    "wxstd-" wxSTRINGIZE(wxMAJOR_VERSION) "." wxSTRINGIZE(wxMINOR_VERSION);

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Finds catalogs only under the user's preferred languages, in `folders` and
// then the toolkit's own place. The toolkit's stock loader would list every
// language folder of every place (two hundred under /usr/share/locale) for
// each catalog, at each start.
class PreferredLanguagesLoader : public wxTranslationsLoader
{
public:
    // A folder that is not there (the installed place of a program run from
    // its build tree, or the other way round) is dropped at once instead of
    // being looked into for every catalog and language.
    PreferredLanguagesLoader(const std::vector<std::string>& places,
                             std::vector<std::string> languages)
        : languages(std::move(languages))
    {
        if (this->languages.empty())
        {
            return;
        }
        for (const std::string& place : places)
        {
            std::error_code error;
            if (std::filesystem::is_directory(place, error))
            {
                folders.push_back(place);
            }
        }
    }

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override
    {
        // The toolkit asks for "fr_FR.UTF-8", then "fr_FR", then "fr"; the
        // catalogs are installed under the name without its character set,
        // and "fr_FR" falls back to "fr", as gettext does. A language the
        // user did not ask for is not looked for at all.
        const std::string name = toNarrow(language);
        const std::string withTerritory = name.substr(0, name.find_first_of(".@"));
        for (const std::string& each : {withTerritory, languageCode(name)})
        {
            if (std::find(languages.begin(), languages.end(), each) == languages.end())
            {
                continue;
            }
            const std::string file = find(domain, each);
            if (!file.empty())
            {
                return wxMsgCatalog::CreateFromFile(toWide(file), domain);
            }
        }
        return nullptr;
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        wxArrayString available;
        for (const std::string& language : languages)
        {
            if (!find(domain, language).empty())
            {
                available.Add(toWide(language));
            }
        }
        return available;
    }

    // The first preferred language with a catalog of `domain`; empty when none.
    std::string firstWith(const wxString& domain) const
    {
        for (const std::string& language : languages)
        {
            if (!find(domain, language).empty())
            {
                return language;
            }
        }
        return {};
    }

private:
    // Choosing the language and loading the catalogs ask for the same file
    // several times (the toolkit's catalog under two names, each with and
    // without its territory): each is looked for in the folders only once.
    std::string find(const wxString& domain, const std::string& language) const
    {
        auto key = std::make_pair(toNarrow(domain), language);
        const auto known = found.find(key);
        if (known != found.end())
        {
            return known->second;
        }
        std::string file = catalogFile(folders, key.first, language);
        found.emplace(std::move(key), file);
        return file;
    }

    std::vector<std::string> folders;
    std::vector<std::string> languages;
    mutable std::map<std::pair<std::string, std::string>, std::string> found;
};
} // namespace

void startTranslations(const std::vector<std::string>& folders)
{
    // Fails quietly for a locale the system has not generated: the texts are
    // still translated (the language comes from the environment), and the
    // character set stays the one main() adopted.
    wxUILocale::UseDefault();
    // Whatever formats a number with the C library prints "1.5", never
    // "1,5", in every language (the number rules themselves do not depend
    // on the locale).
    std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> places = folders;
    // Where the toolkit's own catalogs are installed.
    places.push_back(toNarrow(wxStandardPaths::Get().GetInstallPrefix() + "/share/locale"));
    auto loader = std::make_unique<PreferredLanguagesLoader>(
        places, preferredLanguages(environment("LANGUAGE"), messagesLocaleName()));
    // The language is chosen here, from the environment: left to the toolkit,
    // the choice would ask every loader for every language it has. Ours
    // first; in a language the editor lacks, the stock dialogs still speak
    // the user's language when the toolkit has it.
    std::string language = loader->firstWith(TranslationDomain);
    if (language.empty())
    {
        language = loader->firstWith(StdCatalogDomain);
    }
    auto* translations = new wxTranslations();
    wxTranslations::Set(translations);
    if (language.empty())
    {
        // No language the user prefers has a catalog, ours or the toolkit's
        // (the C locale, English, or a language neither speaks): every text
        // stays the program's own English, and asking for the catalogs would
        // only look for the same missing files again in every folder.
        translations->SetLanguage(wxLANGUAGE_ENGLISH_US);
        return;
    }
    translations->SetLanguage(toWide(language));
    translations->SetLoader(loader.release());
    // The stock dialogs' own texts; missing when wx3.2-i18n is not installed.
    translations->AddStdCatalog();
    translations->AddCatalog(TranslationDomain);
}

std::vector<std::string> editorCatalogFolders()
{
    return catalogFolders(runningProgramPath(), SAVES_EDITOR_LOCALE_FROM_PROGRAM,
                          SAVES_EDITOR_LOCALE_DIR);
}
