#include "app/translations.h"

#include "support/languages.h"
#include "support/wideNarrow.h"

#include <wx/translation.h>
#include <wx/uilocale.h>

#include <clocale>

void startTranslations(const std::vector<std::string>& folders)
{
    // Fails quietly for a locale the system has not generated: the texts are
    // still translated (the toolkit picks the language from the environment),
    // and the character set stays the one main() adopted.
    wxUILocale::UseDefault();
    // Whatever formats a number with the C library prints "1.5", never
    // "1,5", in every language (the number rules themselves do not depend
    // on the locale).
    std::setlocale(LC_NUMERIC, "C");
    for (const std::string& folder : folders)
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(toWide(folder));
    }
    auto* translations = new wxTranslations();
    wxTranslations::Set(translations);
    // The stock dialogs' own texts; missing when wx3.2-i18n is not installed.
    translations->AddStdCatalog();
    translations->AddCatalog(TranslationDomain);
}

std::vector<std::string> editorCatalogFolders()
{
    return catalogFolders(runningProgramPath(), SAVES_EDITOR_LOCALE_FROM_PROGRAM,
                          SAVES_EDITOR_LOCALE_DIR);
}
