// Writes velmorra-slot's bash completion from its template, filling in the
// keys that `set` takes and, for each member whose values the game is known
// to use, those values: taken from the record's member list and the game's
// ranges, the completion cannot fall behind them.
//   completionWords TEMPLATE OUTPUT
#include "fields/gameRanges.h"
#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Visits the record's members as the slot reader does, collecting the words.
class CompletionWords
{
public:
    // "campaignType= skillLevel= ... bagBonuses[ campaignInfos="
    std::string keys;
    // One case arm per member with known values: "        skillLevel) values="0 1 2" ;;"
    std::string valueArms;

    template <class Number> void number(const char* name, Number& /*member*/)
    {
        add(std::string(name) + "=");
        const GameRange* range = gameRangeOf(name);
        if (range == nullptr)
        {
            return;
        }
        std::string values;
        for (long long value = range->lowest; value <= range->highest; ++value)
        {
            values += (values.empty() ? "" : " ") + std::to_string(value);
        }
        valueArms += "        " + std::string(name) + ") values=\"" + values + "\" ;;\n";
    }
    void counters(const char* name, std::vector<std::uint32_t>& /*members*/)
    {
        add(std::string(name) + "[");
    }
    void text(const char* name, std::string& /*member*/) { add(std::string(name) + "="); }

private:
    void add(const std::string& key) { keys += (keys.empty() ? "" : " ") + key; }
};

bool replaceOnce(std::string& text, const std::string& mark, const std::string& by)
{
    const std::size_t at = text.find(mark);
    if (at == std::string::npos)
    {
        return false;
    }
    text.replace(at, mark.size(), by);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: completionWords TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
    {
        std::cerr << "completionWords: cannot read " << argv[1] << "\n";
        return 1;
    }
    GameSlotData slot;
    CompletionWords words;
    slotFormat::visitFields(slot, words);
    if (!replaceOnce(text, "@SET_KEYS@", words.keys) ||
        !replaceOnce(text, "@KEY_VALUES@\n", words.valueArms))
    {
        std::cerr << "completionWords: " << argv[1] << " lacks @SET_KEYS@ or @KEY_VALUES@\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
    {
        std::cerr << "completionWords: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
