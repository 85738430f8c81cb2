#include "app/translations.h"

#include "support/languages.h"
#include "support/wideNarrow.h"

#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/version.h>

#include <clocale>
#include <cstdlib>
#include <memory>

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
    PreferredLanguagesLoader(std::vector<std::string> folders, std::vector<std::string> languages)
        : folders(std::move(folders)), languages(std::move(languages))
    {
    }

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override
    {
        // "fr_FR" falls back to "fr", as gettext does.
        const std::string name = toNarrow(language);
        for (const std::string& each : {name, languageCode(name)})
        {
            const std::string file = each.empty() ? std::string() : find(domain, each);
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
    std::string find(const wxString& domain, const std::string& language) const
    {
        return catalogFile(folders, toNarrow(domain), language);
    }

    std::vector<std::string> folders;
    std::vector<std::string> languages;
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
        std::move(places), preferredLanguages(environment("LANGUAGE"), messagesLocaleName()));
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
    translations->SetLanguage(toWide(language.empty() ? std::string("en") : language));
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
