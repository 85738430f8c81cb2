#pragma once

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <string>
#include <vector>

// velmorra-slot's command line in its own words, translated: the frame of
// the help (headings, argument forms) and the one line that tells a usage
// error, in place of the command-line library's texts.

// `pattern` (a translated text) with each "%s" replaced, in order, by the
// next of `values`: the translations may move the values but keep their order.
std::string formatted(const std::string& pattern, std::initializer_list<std::string> values);

template <typename... Values> std::string formatted(const char* pattern, const Values&... values)
{
    return formatted(std::string(pattern), {std::string(values)...});
}

// The help's headings in the program's language, options shown with the
// form of their value ("--backups DIR"), arguments by their name alone:
// whether one may be left out, the usage line shows with brackets.
class HelpFormatter : public CLI::Formatter
{
public:
    HelpFormatter();
    std::string make_option_opts(const CLI::Option* option) const override;
};

// Gives `app` (before its commands are added, which inherit it) the help
// formatter, the option group's name and the help flag in the program's words.
void useProgramWords(CLI::App& app);

// The line (with its newline) that tells a usage error the library found in
// `app`'s command line: the program, the command when one was chosen, what
// is wrong, naming the word at fault, and where the help is.
std::string usageFailure(const CLI::App* app, const CLI::Error& error);

// Of `candidates`, the nearest to `word` by edits (a character inserted,
// removed, replaced, or two neighbours swapped), if it is within two edits
// and nearer than the word's own length; the first of equals. Empty when none is.
std::string nearestWithinTwoEdits(const std::string& word,
                                  const std::vector<std::string>& candidates);
