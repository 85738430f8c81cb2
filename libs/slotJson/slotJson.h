#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

class GameSlotData;

// The slot as a JSON object: one key per record member, named and ordered as
// in the file. The README's section on velmorra-slot documents the forms:
// - integers as JSON integers (the 64-bit score exactly);
// - the ball speed as a JSON number that reads back to the same double, or,
//   where JSON has no number (NaN, infinities), as {"bits": "0x<16 hex digits>"},
//   the IEEE-754 bit pattern, which keeps NaN payloads too;
// - header strings as JSON strings when they are valid UTF-8, otherwise as
//   {"bytes": [<0..255>, ...]}.
namespace slotJson
{
using Json = nlohmann::ordered_json;

// Everything that is wrong with a document, one problem per entry, each
// naming the key it is about.
class DocumentError : public std::runtime_error
{
public:
    explicit DocumentError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return list; }

private:
    std::vector<std::string> list;
};

Json toJson(const GameSlotData& slot);

// Replaces `slot` with the record `document` describes. Refuses unknown,
// missing and duplicate keys, values of the wrong type and values outside the
// member's range or the slot format's bounds; `slot` is then unchanged.
// Throws DocumentError.
void fromJson(const Json& document, GameSlotData& slot);

// Parses JSON text. Throws DocumentError for text that is not JSON (with the
// line and column the parser gives; a NUL byte anywhere counts as such), for a
// key given twice in one object, for a number too large for a double, and for
// a document far larger than a slot's: arrays and objects nested more than 32
// deep or more than 65536 values (these name the key being read). Those bounds
// hold while parsing, so memory stays within a few times the text's size.
Json parse(const std::string& text);

// The text of one value as export writes it (no line breaks), with every
// control character escaped, also DEL, the C1 controls and U+2028 / U+2029,
// which export writes as they are: shown by `show` and `diff`, and safe on a
// terminal.
std::string valueText(const Json& value);

// Valid UTF-8 by the rules the JSON library applies to strings.
bool isValidUtf8(const std::string& bytes);
} // namespace slotJson
