/*
 * Converts a game slot record to and from an ordered JSON object, and parses JSON text under fixed
 * bounds. toJson runs slotFormat::visitFields with a Writer that stores each member as it is
 * visited. fromJson first checks the document's keys against the names a NameList gathers from the
 * same visit. It then has a Reader fill a fresh scratch record, collecting every problem, and
 * copies the scratch into the caller's slot only when there were none. parse watches the parser's
 * events to bound nesting and value count and to find keys given twice; valueText and isValidUtf8
 * both build on the library's dump.
 */
#include "slotJson/slotJson.h"

#include "gameSave/gameSlotData.h"
#include "gameSave/slotFormat.h"
#include "support/quoting.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>

namespace slotJson
{
namespace
{
// A slot's document is an object of 13 members, the deepest value three
// levels down (a header string's bytes), and holds fewer than 10,000 values
// (the 1024 counters and two strings of 4096 bytes each given as numbers).
// Parsing stops past these bounds, far above what a slot needs, so that no
// input makes the parser build millions of values.
constexpr int MaxDepth = 32;
constexpr std::size_t MaxValues = 65536;
// Only quoted in the message that refuses a document with more than MaxValues values; no check
// compares against it.
constexpr std::size_t SlotDocumentValues = 10000;

// Keys of the one-member objects that stand in for a double with no JSON number and for a string
// that is not valid UTF-8; Writer and Reader both use these, so each form reads back.
const char* const BitsKey = "bits";
const char* const BytesKey = "bytes";
// "0x" and the 16 hexadecimal digits of a 64-bit pattern.
constexpr std::size_t BitsTextLength = 18;

// Joins the problems with "; " for what(): {"a", "b"} gives "a; b", and an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
    {
        text += (text.empty() ? "" : "; ") + problem;
    }
    return text;
}

// What a value is, in the words of a message: "a string", "an array" ...
std::string kindOf(const Json& value)
{
    // Floats are tested first because they are numbers too; signed and unsigned integers both fall
    // to the second branch.
    if (value.is_number_float())
    {
        return "the number " + value.dump();
    }
    if (value.is_number())
    {
        return "the integer " + value.dump();
    }
    // Only "array" and "object" begin with 'a' or 'o', so these get "an" and the other type names,
    // such as "string" or "null", get "a".
    const std::string name = value.type_name();
    const bool vowel = name[0] == 'a' || name[0] == 'o';
    return std::string(vowel ? "an " : "a ") + name;
}

std::string bitsText(double value)
{
    // Room for the 18 characters and the terminating NUL; the 016 width pads with zeros, so a
    // pattern with leading zero bits still gives 16 digits, in upper case.
    char text[BitsTextLength + 1];
    std::snprintf(text, sizeof text, "0x%016" PRIX64, slotFormat::toBits(value));
    return text;
}

bool isHexDigit(char c)
{
    // Both cases are accepted, though bitsText writes upper case, so a hand-edited "0x...ff" reads
    // back too.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Builds the JSON object, member by member, in file order.
class Writer
{
public:
    // One overload per member type that visitFields passes; each is stored as a JSON integer, so
    // even the unsigned long long keeps its exact value, which a double would lose above 2^53.
    void number(const char* name, const std::uint32_t& value) { document[name] = value; }
    void number(const char* name, const std::int32_t& value) { document[name] = value; }
    void number(const char* name, const unsigned long long& value) { document[name] = value; }
    void number(const char* name, const double& value)
    {
        // NaN and the infinities have no JSON number, so only finite values go in as plain
        // numbers; the others keep their exact bit pattern as {"bits": "0x..."}.
        if (std::isfinite(value))
        {
            document[name] = value;
        }
        else
        {
            document[name] = Json{{BitsKey, bitsText(value)}};
        }
    }
    void counters(const char* name, const std::vector<std::uint32_t>& values)
    {
        // The counters go in as one JSON array of integers, in their order.
        document[name] = values;
    }
    void text(const char* name, const std::string& value)
    {
        // Text that is not valid UTF-8 cannot be a JSON string, so it goes byte by byte: a lone
        // 0xFF byte gives {"bytes": [255]}.
        if (isValidUtf8(value))
        {
            document[name] = value;
            return;
        }
        Json bytes = Json::array();
        for (const char byte : value)
        {
            // Through unsigned char, so that a byte above 127 is stored as 128 to 255 rather than
            // as a negative number.
            bytes.push_back(static_cast<unsigned char>(byte));
        }
        document[name] = Json{{BytesKey, std::move(bytes)}};
    }

    // The ordered object keeps insertion order, so members appear in the order visitFields visits
    // them.
    Json document = Json::object();
};

// Reads each member from the document into a scratch record, collecting every
// problem instead of stopping at the first, so that one run shows them all.
class Reader
{
public:
    // Keeps a reference: the document must outlive the Reader.
    explicit Reader(const Json& document) : document(document) {}

    // A missing member is recorded by find and leaves the value as it was; the scratch record is
    // thrown away in that case.
    template <class Integer> void number(const char* name, Integer& value)
    {
        if (const Json* member = find(name))
        {
            readInteger(*member, name, value);
        }
    }

    void number(const char* name, double& value)
    {
        const Json* member = find(name);
        if (member == nullptr)
        {
            return;
        }
        // Integers count as numbers here too and are converted to double.
        if (member->is_number())
        {
            // The parser refuses numbers beyond a double's range, so this is finite.
            value = member->get<double>();
            return;
        }
        if (!member->is_object())
        {
            problems.push_back(quoted(name) + ": expected a number or an object {\"" + BitsKey +
                               "\": \"0x<16 hexadecimal digits>\"}, found " + kindOf(*member));
            return;
        }
        const Json* bits = onlyKey(*member, name, BitsKey);
        if (bits == nullptr)
        {
            return;
        }
        const std::string key = std::string(name) + "." + BitsKey;
        if (!bits->is_string())
        {
            problems.push_back(quoted(key) +
                               ": expected a string \"0x<16 hexadecimal digits>\", "
                               "found " +
                               kindOf(*bits));
            return;
        }
        const std::string& text = bits->get_ref<const std::string&>();
        // Exactly 18 characters, "0x" or "0X", then 16 hex digits: "0x7ff" is too short and is
        // refused, so stoull below always gets 16 hex digits and cannot overflow 64 bits.
        bool wellFormed =
            text.size() == BitsTextLength && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        for (std::size_t i = 2; wellFormed && i < text.size(); ++i)
        {
            wellFormed = isHexDigit(text[i]);
        }
        if (!wellFormed)
        {
            problems.push_back(quoted(key) + ": " + Json(text).dump() +
                               " is not \"0x\" followed by 16 hexadecimal digits");
            return;
        }
        // The parsed pattern goes back through slotFormat so that NaN payloads survive unchanged.
        value = slotFormat::doubleFromBits(std::stoull(text.substr(2), nullptr, 16));
    }

    void counters(const char* name, std::vector<std::uint32_t>& values)
    {
        const Json* member = find(name);
        if (member == nullptr)
        {
            return;
        }
        if (!member->is_array())
        {
            problems.push_back(quoted(name) + ": expected an array of integers, found " +
                               kindOf(*member));
            return;
        }
        // The length is checked before assign, so no vector longer than MaxCounters is ever
        // allocated from a document.
        if (member->size() > slotFormat::MaxCounters)
        {
            problems.push_back(quoted(name) + ": " + std::to_string(member->size()) +
                               " counters are more than the " +
                               std::to_string(slotFormat::MaxCounters) + " a slot holds");
            return;
        }
        // Filled with zeros first, so an element that fails stays 0 while the later ones are still
        // checked and reported.
        values.assign(member->size(), 0);
        for (std::size_t i = 0; i < member->size(); ++i)
        {
            // Each element is named with its index, such as name[3], in its problem.
            readInteger((*member)[i], std::string(name) + "[" + std::to_string(i) + "]", values[i]);
        }
    }

    void text(const char* name, std::string& value)
    {
        const Json* member = find(name);
        if (member == nullptr)
        {
            return;
        }
        if (member->is_string())
        {
            value = member->get<std::string>();
        }
        else if (member->is_object())
        {
            // False means readBytes already recorded the problem; the partly filled value is
            // dropped with the scratch record.
            if (!readBytes(*member, name, value))
            {
                return;
            }
        }
        else
        {
            problems.push_back(quoted(name) + ": expected a string or an object {\"" + BytesKey +
                               "\": [<integers 0 to 255>]}, found " + kindOf(*member));
            return;
        }
        // The length is checked after decoding, so both the string form and the bytes form are
        // held to the same bound.
        if (value.size() > slotFormat::MaxTextBytes)
        {
            problems.push_back(quoted(name) + ": " + std::to_string(value.size()) +
                               " bytes are more than the " +
                               std::to_string(slotFormat::MaxTextBytes) + " a slot holds");
        }
    }

    // Public so that fromJson can append them after its unknown-key problems.
    std::vector<std::string> problems;

private:
    const Json* find(const char* name)
    {
        // A missing key records a problem and yields null, so each caller only has to return.
        const auto found = document.find(name);
        if (found == document.end())
        {
            problems.push_back("missing key " + quoted(name));
            return nullptr;
        }
        return &*found;
    }

    // The value of the single key `key` of `object`, or null after a problem.
    const Json* onlyKey(const Json& object, const std::string& name, const char* key)
    {
        const auto found = object.find(key);
        // Refused both for a wrong key and for extra keys next to the right one; the message lists
        // every key found, or "no key" for {}.
        if (object.size() != 1 || found == object.end())
        {
            std::string keys;
            for (const auto& item : object.items())
            {
                keys += (keys.empty() ? "" : ", ") + quoted(item.key());
            }
            problems.push_back(quoted(name) + ": expected an object with the one key " +
                               quoted(key) + ", found " +
                               (keys.empty() ? std::string("no key") : "the keys " + keys));
            return nullptr;
        }
        return &*found;
    }

    bool readBytes(const Json& object, const std::string& name, std::string& value)
    {
        const Json* bytes = onlyKey(object, name, BytesKey);
        if (bytes == nullptr)
        {
            return false;
        }
        const std::string key = name + "." + BytesKey;
        if (!bytes->is_array())
        {
            problems.push_back(quoted(key) + ": expected an array of integers 0 to 255, found " +
                               kindOf(*bytes));
            return false;
        }
        // readInteger reports only by adding a problem, so comparing the count before and after
        // the loop tells whether any element failed.
        const std::size_t before = problems.size();
        value.assign(bytes->size(), '\0');
        for (std::size_t i = 0; i < bytes->size(); ++i)
        {
            // Starts at 0, so a failed element stores a zero byte and the loop goes on.
            unsigned char byte = 0;
            readInteger((*bytes)[i], key + "[" + std::to_string(i) + "]", byte);
            value[i] = static_cast<char>(byte);
        }
        return problems.size() == before;
    }

    template <class Integer>
    void readInteger(const Json& member, const std::string& name, Integer& value)
    {
        using Limits = std::numeric_limits<Integer>;
        // The range is built from numeric_limits for the message: for unsigned char it reads "(0
        // to 255)".
        const std::string range =
            "(" + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()) + ")";
        if (member.is_number_unsigned())
        {
            const std::uint64_t number = member.get<std::uint64_t>();
            // Unsigned numbers only need the upper bound: 300 read into an unsigned char is out of
            // range.
            if (number > static_cast<std::uint64_t>(Limits::max()))
            {
                problems.push_back(quoted(name) + ": " + member.dump() + " is out of range " +
                                   range);
            }
            else
            {
                value = static_cast<Integer>(number);
            }
        }
        else if (member.is_number_integer())
        {
            const std::int64_t number = member.get<std::int64_t>();
            // A negative number is compared with min(); a non-negative one is compared as
            // unsigned, so the max of a 64-bit unsigned type still compares correctly. -1 into a
            // uint32 fails the first test.
            const bool fits = number < 0 ? number >= static_cast<std::int64_t>(Limits::min())
                                         : static_cast<std::uint64_t>(number) <=
                                               static_cast<std::uint64_t>(Limits::max());
            if (fits)
            {
                value = static_cast<Integer>(number);
            }
            else
            {
                problems.push_back(quoted(name) + ": " + member.dump() + " is out of range " +
                                   range);
            }
        }
        else if (member.is_number_float())
        {
            // The parser turns integers beyond 64 bits into doubles: those are
            // out of range; a fraction or an exponent means another type.
            const double number = member.get<double>();
            // max() + 1 is a power of two, exact as a double even where max() is not.
            const bool whole = std::trunc(number) == number;
            // A whole double past the limits is reported as out of range: 1e20 for a uint64 is at
            // least 2^64. A whole one inside, such as 2.0, and any fraction, such as 1.5, fall to
            // the second message instead.
            if (whole && (number < static_cast<double>(Limits::min()) ||
                          number >= static_cast<double>(Limits::max()) + 1.0))
            {
                problems.push_back(quoted(name) + ": " + member.dump() + " is out of range " +
                                   range);
            }
            else
            {
                problems.push_back(quoted(name) + ": expected an integer " + range +
                                   " without fraction or exponent, found " + kindOf(member));
            }
        }
        else
        {
            problems.push_back(quoted(name) + ": expected an integer " + range + ", found " +
                               kindOf(member));
        }
    }

    const Json& document;
};

// The record's member names, in file order.
class NameList
{
public:
    // The value is ignored; the set serves only the membership tests in fromJson.
    template <class Value> void number(const char* name, Value&) { names.insert(name); }
    template <class Value> void counters(const char* name, Value&) { names.insert(name); }
    template <class Value> void text(const char* name, Value&) { names.insert(name); }

    std::set<std::string> names;
};
} // namespace

// what() carries the joined list, and the list itself stays for callers that show each problem
// apart.
DocumentError::DocumentError(std::vector<std::string> problems)
    : std::runtime_error(joined(problems)), list(std::move(problems))
{
}

Json toJson(const GameSlotData& slot)
{
    Writer writer;
    slotFormat::visitFields(slot, writer);
    // Moved out, since the writer is not used again.
    return std::move(writer.document);
}

void fromJson(const Json& document, GameSlotData& slot)
{
    // A non-object is refused at once, as none of its members could be looked up.
    if (!document.is_object())
    {
        throw DocumentError(
            {"expected a JSON object with one key per slot member, found " + kindOf(document)});
    }

    std::vector<std::string> problems;
    // All reading goes into a fresh record, so `slot` is untouched whenever a problem is thrown.
    GameSlotData scratch;
    NameList members;
    slotFormat::visitFields(scratch, members);
    // Unknown keys are reported first, then missing and invalid members in visit order.
    for (const auto& item : document.items())
    {
        if (members.names.count(item.key()) == 0)
        {
            problems.push_back("unknown key " + quoted(item.key()));
        }
    }
    Reader reader(document);
    slotFormat::visitFields(scratch, reader);
    problems.insert(problems.end(), reader.problems.begin(), reader.problems.end());
    if (!problems.empty())
    {
        throw DocumentError(std::move(problems));
    }
    slot = std::move(scratch);
}

Json parse(const std::string& text)
{
    // One key set per object that is still open, so a key is a duplicate only within its own
    // object, and the same key in sibling objects is accepted.
    std::vector<std::set<std::string>> openObjects;
    std::vector<std::string> duplicates;
    // The most recent key seen; it is never cleared, so a message may name a key of an enclosing
    // or earlier object.
    std::string lastKey;
    std::size_t values = 0;
    const auto where = [&] { return lastKey.empty() ? std::string() : quoted(lastKey) + ": "; };
    // Counted as the parser meets them, before the value is built: the
    // callback runs ahead of the allocation for arrays and objects, and before
    // a scalar joins its parent, so that no more than the bounds are ever held.
    const auto count = [&]
    {
        if (++values > MaxValues)
        {
            throw DocumentError({where() + "more than " + std::to_string(MaxValues) +
                                 " values in the document (a slot's has fewer than " +
                                 std::to_string(SlotDocumentValues) + ")"});
        }
    };
    const auto open = [&](int depth)
    {
        // Checked before count, so a document too deep is refused before its next array or object
        // is built.
        if (depth >= MaxDepth)
        {
            throw DocumentError({where() + "arrays and objects nested deeper than " +
                                 std::to_string(MaxDepth) + " levels (a slot's document needs 3)"});
        }
        count();
    };
    const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed)
    {
        switch (event)
        {
        case Json::parse_event_t::object_start:
            open(depth);
            openObjects.emplace_back();
            break;
        case Json::parse_event_t::array_start:
            open(depth);
            break;
        case Json::parse_event_t::value:
            count();
            break;
        case Json::parse_event_t::object_end:
            // Popped on each object end, keeping the stack matched with the objects still open.
            openObjects.pop_back();
            break;
        case Json::parse_event_t::key:
            // Duplicates are collected, not thrown, so that every one is reported together once
            // the text has parsed.
            lastKey = parsed.get<std::string>();
            if (!openObjects.empty() && !openObjects.back().insert(lastKey).second)
            {
                duplicates.push_back("key " + quoted(lastKey) + " given twice in one object");
            }
            break;
        default:
            break;
        }
        // Always true, so the parser keeps every value.
        return true;
    };

    Json document;
    try
    {
        // A DocumentError thrown from the callback is not a library exception, so it passes
        // through both catches unchanged.
        document = Json::parse(text, watch);
    }
    catch (const Json::parse_error& error)
    {
        // what() starts with the library's own tag, "[json.exception.parse_error.101] ".
        const std::string message = error.what();
        // Everything after the first "] " is kept; if no tag is found, the whole message is.
        const std::size_t tagEnd = message.find("] ");
        throw DocumentError({"not valid JSON: " +
                             (tagEnd == std::string::npos ? message : message.substr(tagEnd + 2))});
    }
    catch (const Json::out_of_range& error)
    {
        // A number beyond a double's range; the parser names the number, not the key.
        const std::string message = error.what();
        const std::size_t tagEnd = message.find("] ");
        const std::string what = tagEnd == std::string::npos ? message : message.substr(tagEnd + 2);
        throw DocumentError({(lastKey.empty() ? std::string() : quoted(lastKey) + ": ") + what +
                             " (out of range of a double)"});
    }
    // The parser takes a NUL byte for the end of the text, so a document
    // followed by a NUL and anything else would parse; any NUL is an error,
    // since JSON allows none even inside a string.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    {
        const std::size_t lineStart = text.rfind('\n', nul);
        const std::size_t line =
            1 + static_cast<std::size_t>(
                    std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n'));
        const std::size_t column = lineStart == std::string::npos ? nul + 1 : nul - lineStart;
        throw DocumentError({"not valid JSON: a NUL byte at line " + std::to_string(line) +
                             ", column " + std::to_string(column)});
    }
    if (!duplicates.empty())
    {
        // Reached only when the text is valid JSON, so a syntax error is always reported instead
        // of the duplicates.
        throw DocumentError(std::move(duplicates));
    }
    return document;
}

std::string valueText(const Json& value)
{
    // The dump escapes the C0 controls; the other characters a terminal
    // takes for a command (DEL, the C1 controls such as U+009B, a CSI) or
    // for a line break (U+2028, U+2029) get a JSON escape too.
    const std::string dumped = value.dump();
    std::string text;
    text.reserve(dumped.size());
    auto escape = [&text](unsigned code)
    {
        static const char* const Digits = "0123456789abcdef";
        text += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
        {
            text += Digits[(code >> shift) & 0xFU];
        }
    };
    for (std::size_t i = 0; i < dumped.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(dumped[i]);
        const auto next = [&](std::size_t ahead)
        { return i + ahead < dumped.size() ? static_cast<unsigned char>(dumped[i + ahead]) : 0U; };
        if (byte == 0x7F)
        {
            escape(byte);
        }
        else if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F)
        {
            escape(next(1));
            ++i;
        }
        else if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9))
        {
            // U+2028 and U+2029 are E2 80 A8 and E2 80 A9; 0x2000 + 0xA8 - 0x80 gives 0x2028.
            escape(0x2000U + next(2) - 0x80U);
            i += 2;
        }
        else
        {
            text += dumped[i];
        }
    }
    return text;
}

bool isValidUtf8(const std::string& bytes)
{
    // With the default error handler the library's dump throws type_error for invalid UTF-8, so
    // whether it throws decides the answer; the text is thrown away.
    try
    {
        (void)Json(bytes).dump();
        return true;
    }
    catch (const Json::type_error&)
    {
        return false;
    }
}
} // namespace slotJson
