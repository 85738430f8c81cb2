/*
 * Shapes the help text the command-line library prints, and turns a refused command line into one
 * message line. The help formatter swaps in catalog words for the section headings and shows value
 * types after option names. usageFailure takes the parsed app and its CLI::Error, and decides
 * whether the fault lies before the command or in the command's arguments. It looks at the words
 * the parser left unplaced and offers the option or command nearest to a mistyped word. formatted
 * fills the catalog's "%s" patterns.
 */
#include "slotTool/usageText.h"

#include "slotTool/programName.h"
#include "support/messageCatalog.h"
#include "support/quoting.h"

#include <algorithm>
#include <cstddef>

// Each "%s" takes the next value. Once the values run out, further placeholders become empty, and
// extra values are ignored. Example: ("%s needs %s", {"a"}) takes "a" at 0, then finds the second
// "%s" at 9 and appends nothing, giving "a needs ".
std::string formatted(const std::string& pattern, std::initializer_list<std::string> values)
{
    std::string text;
    auto value = values.begin();
    std::size_t from = 0;
    // The search restarts at `from`, just past the placeholder replaced, so a lone "%" is copied
    // as it is.
    for (std::size_t at = pattern.find("%s"); at != std::string::npos;
         at = pattern.find("%s", from))
    {
        text += pattern.substr(from, at - from);
        text += value != values.end() ? *value++ : std::string();
        from = at + 2;
    }
    return text + pattern.substr(from);
}

// The headings the library writes in help text become catalog words; its subcommand heading reads
// "COMMAND".
HelpFormatter::HelpFormatter()
{
    label("Usage", _("Usage"));
    label("OPTIONS", _("OPTIONS"));
    label("SUBCOMMAND", _("COMMAND"));
    label("Positionals", _("Arguments"));
}

// What help prints after an option's name: nothing for a flag, only " ..." for a positional taking
// many values, else the type name, with " ..." when it repeats.
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const
{
    if (option->get_type_size() == 0)
    {
        return {}; // a flag
    }
    // A maximum at the library's vector-size limit marks an option that takes any number of
    // values.
    const bool many = option->get_expected_max() >= CLI::detail::expected_max_vector_size;
    if (option->get_positional())
    {
        return many ? " ..." : "";
    }
    return " " + option->get_type_name() + (many ? " ..." : "");
}

// The group default reaches only options made after this call, so call it before the commands add
// their options.
void useProgramWords(CLI::App& app)
{
    app.formatter(std::make_shared<HelpFormatter>());
    app.option_defaults()->group(_("Options"));
    // Made again, so that it is in the group just named.
    app.set_help_flag("-h,--help", _("Print this help and exit"));
}

// The candidate with the fewest edits (insertions, deletions, substitutions, swaps of neighbours),
// if that number is below three and below the word's length. On a tie the earlier candidate wins;
// with no match the result is empty. Example: "--hepl" against "--help" is one swap; a two-letter
// word accepts at most one edit, and an empty word none.
std::string nearestWithinTwoEdits(const std::string& word,
                                  const std::vector<std::string>& candidates)
{
    // Optimal string alignment distance, row by row.
    const auto distance = [&word](const std::string& other)
    {
        const std::size_t columns = other.size() + 1;
        std::vector<std::size_t> before(columns);
        std::vector<std::size_t> previous(columns);
        std::vector<std::size_t> current(columns);
        for (std::size_t j = 0; j < columns; ++j)
        {
            previous[j] = j;
        }
        // `before` holds the row two back, which the swap case reads. The swaps at the end rotate
        // the rows, so the last row computed ends in `previous`.
        for (std::size_t i = 1; i <= word.size(); ++i)
        {
            current[0] = i;
            for (std::size_t j = 1; j < columns; ++j)
            {
                const std::size_t cost = word[i - 1] == other[j - 1] ? 0 : 1;
                current[j] =
                    std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
                // Two adjacent letters in the other order count as one edit: "ab" to "ba" costs 1,
                // not 2.
                if (i > 1 && j > 1 && word[i - 1] == other[j - 2] && word[i - 2] == other[j - 1])
                {
                    current[j] = std::min(current[j], before[j - 2] + 1);
                }
            }
            before.swap(previous);
            previous.swap(current);
        }
        // For an empty word no row runs, and the result is the candidate's length.
        return previous[other.size()];
    };
    std::string nearest;
    std::size_t best = std::min<std::size_t>(3, word.size());
    for (const std::string& candidate : candidates)
    {
        const std::size_t edits = distance(candidate);
        if (edits < best)
        {
            best = edits;
            nearest = candidate;
        }
    }
    return nearest;
}

namespace
{
std::vector<std::string> commandNames(const CLI::App& app)
{
    std::vector<std::string> names;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
    {
        names.push_back(command->get_name());
    }
    return names;
}

// Only long names, each with "--", so a single-letter option is never suggested.
std::vector<std::string> optionNames(const CLI::App& app)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options())
    {
        for (const std::string& name : option->get_lnames())
        {
            names.push_back("--" + name);
        }
    }
    return names;
}

// `argument`, which `command` does not know as an option.
std::string unknownOption(const std::string& argument, const CLI::App& command)
{
    const std::string nearest = nearestWithinTwoEdits(argument, optionNames(command));
    if (!nearest.empty())
    {
        // A close option name wins over the hint about a file of that name.
        return formatted(_("%s is not an option of %s; did you mean %s?"), quoted(argument),
                         command.get_name(), nearest);
    }
    if (argument.rfind("--", 0) != 0)
    {
        // "-name.save" is more likely a file than an option.
        return formatted(_("%s is not an option of %s; a file of that name is %s"),
                         quoted(argument), command.get_name(), quoted("./" + argument));
    }
    return formatted(_("%s is not an option of %s"), quoted(argument), command.get_name());
}

// A lone "-" is not an option: it names the standard input.
bool isOption(const std::string& argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

// The option a "--backups: 1 required DIR missing" is about: the library
// names it first, before a colon.
std::string optionOf(const CLI::Error& error)
{
    const std::string message = error.what();
    const std::size_t colon = message.find(':');
    return colon != std::string::npos && isOption(message.substr(0, colon))
               ? message.substr(0, colon)
               : std::string();
}

// The program-level error: no command, or a word that is none.
std::string programFailure(const CLI::App& app, const CLI::Error& error)
{
    // TRANSLATORS: appended to a message about the command line, as in
    // "'-V' is not an option of velmorra-slot; see --help".
    const std::string see = _("; see --help");
    // remaining() holds the words the parser could not place. The first of them decides the
    // message, with an option-like word taken as a mistyped option and any other word as a
    // mistyped command.
    const std::vector<std::string> left = app.remaining();
    if (!left.empty() && isOption(left.front()))
    {
        const std::string nearest = nearestWithinTwoEdits(left.front(), optionNames(app));
        if (!nearest.empty())
        {
            return formatted(_("%s is not an option of %s (did you mean %s?); see --help"),
                             quoted(left.front()), ProgramName, nearest);
        }
        return formatted(_("%s is not an option of %s"), quoted(left.front()), ProgramName) + see;
    }
    if (!left.empty())
    {
        const std::string nearest = nearestWithinTwoEdits(left.front(), commandNames(app));
        if (!nearest.empty())
        {
            return formatted(_("%s is not a command (did you mean %s?); see --help"),
                             quoted(left.front()), nearest);
        }
        return formatted(_("%s is not a command; see --help"), quoted(left.front()));
    }
    // With nothing left over, an option named before the library's colon is one whose value is
    // missing.
    const std::string option = optionOf(error);
    if (!option.empty())
    {
        return formatted(_("%s needs a value"), quoted(option)) + see;
    }
    // A RequiredError with no leftovers means no command was given; the message lists every
    // command.
    if (error.get_name() == "RequiredError")
    {
        std::string names;
        for (const std::string& name : commandNames(app))
        {
            names += (names.empty() ? "" : ", ") + name;
        }
        return formatted(_("no command given (one of %s)"), names) + see;
    }
    return formatted(_("the command line cannot be used: %s"), escapedControls(error.what())) + see;
}

// An error in the arguments of `command`.
std::string commandFailure(const CLI::App& command, const CLI::Error& error)
{
    const std::vector<std::string> left = command.remaining();
    // An unknown option anywhere among the leftovers is reported before a missing value, a surplus
    // argument or a missing required option.
    const auto unknown = std::find_if(left.begin(), left.end(), isOption);
    if (unknown != left.end())
    {
        return unknownOption(*unknown, command);
    }
    const std::string option = optionOf(error);
    if (!option.empty())
    {
        return formatted(_("%s needs a value"), quoted(option));
    }
    if (!left.empty())
    {
        return formatted(_("%s is one argument too many"), quoted(left.front()));
    }
    // The first required option never given, in the order the command lists its options.
    for (const CLI::Option* required : command.get_options())
    {
        if (required->get_required() && required->count() == 0)
        {
            return formatted(_("%s is missing"), required->get_name());
        }
    }
    return formatted(_("the command line cannot be used: %s"), escapedControls(error.what()));
}
} // namespace

// The fault is taken as the program's when no command was chosen or words remain at its level.
// Otherwise it is the first chosen command's, and the line ends by pointing to that command's
// help, as in "velmorra-slot: set: '--forse' is not an option of set; did you mean --force? (see
// 'velmorra-slot set --help')".
std::string usageFailure(const CLI::App* app, const CLI::Error& error)
{
    // Words the program did not know before the command are its own fault.
    const std::vector<CLI::App*> chosen = app->get_subcommands();
    if (chosen.empty() || !app->remaining().empty())
    {
        return std::string(ProgramName) + ": " + programFailure(*app, error) + "\n";
    }
    const std::string name = chosen.front()->get_name();
    return std::string(ProgramName) + ": " + name + ": " + commandFailure(*chosen.front(), error) +
           " " + formatted(_("(see '%s')"), std::string(ProgramName) + " " + name + " --help") +
           "\n";
}
