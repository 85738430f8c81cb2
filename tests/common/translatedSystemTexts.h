#pragma once

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

// While it lives, the C library speaks German: the locale C.UTF-8 with
// LANGUAGE=de, under which strerror gives "Datei oder Verzeichnis nicht
// gefunden". `available()` tells whether this system has those texts, so
// that a test can tell its setting apart from a system without them.
class TranslatedSystemTexts
{
public:
    TranslatedSystemTexts()
    {
        const char* language = std::getenv("LANGUAGE");
        if (language != nullptr)
        {
            formerLanguage = language;
        }
        const char* locale = std::setlocale(LC_ALL, nullptr);
        formerLocale = locale != nullptr ? locale : "C";
        ::setenv("LANGUAGE", "de", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    ~TranslatedSystemTexts()
    {
        if (formerLanguage)
        {
            ::setenv("LANGUAGE", formerLanguage->c_str(), 1);
        }
        else
        {
            ::unsetenv("LANGUAGE");
        }
        std::setlocale(LC_ALL, formerLocale.c_str());
    }
    TranslatedSystemTexts(const TranslatedSystemTexts&) = delete;
    TranslatedSystemTexts& operator=(const TranslatedSystemTexts&) = delete;

    static bool available() { return std::string(std::strerror(2)) != "No such file or directory"; }

private:
    std::optional<std::string> formerLanguage;
    std::string formerLocale;
};
