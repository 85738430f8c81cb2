#pragma once

#include <string>

struct GameRange;

// How a page reads the text of one of its fields into the record.
enum class ReadingRule
{
    // The 32-bit number rule into an unsigned member.
    Unsigned32,
    // The 32-bit number rule stored bit for bit into a signed member.
    Signed32,
    // The 64-bit number rule.
    Unsigned64,
    // The real-number rule.
    Real,
    // Any text but an empty one, copied as it is.
    Text,
};

enum class FieldState
{
    // Read without error and, where the game's values are known, one of them.
    Fine,
    // Read without error, but to a value the game does not use, or to a
    // value other than the text says: a minus sign wrapped around, text after
    // the number ignored, a shown negative number standing for a large one.
    Warning,
    // Reading it fails: checking or applying the fields stops here.
    Error,
};

// What reading one field's text would give, told the way checking the fields
// tells it and then in the player's words.
struct FieldVerdict
{
    FieldState state = FieldState::Fine;
    // Error: exactly the message checking the fields logs for this field, such
    // as "stoul". Warning: what is wrong with the value ("3 is not a value the
    // game uses", "-5 is stored as 4294967291"). Fine: empty.
    std::string reason;
    // For the player: "not a whole number", "above 4294967295", "the game
    // uses 0 easy, 1 medium, 2 hard"; under a warning about the game's
    // values, what the field stores when the text does not say it, one
    // finding a line.
    std::string explanation;
    // A warning about a value outside the game's range (the other warnings
    // are about how the text reads).
    bool outsideGameRange = false;
};

// One field of a page: its reading rule, the error its page raises when the
// field is empty, and the game's range of its value (nullptr when unknown).
struct FieldRule
{
    ReadingRule reading;
    std::string emptyReason;
    const GameRange* range = nullptr;
};

// Judges a field holding `text` (already converted to a narrow string).
// `fieldIsEmpty` is the field's own emptiness, which is what the pages test:
// text the conversion cannot represent arrives as an empty string in a field
// that is not empty. `shownForSlot`: the text is what the page showed for the
// slot, not typed; a negative number there is how an unsigned row shows a
// value of 2147483648 and above ("the slot holds 4000000000"), where typed it
// is a minus sign that wraps ("-5 is stored as 4294967291").
FieldVerdict judgeField(const FieldRule& rule, const std::string& text, bool fieldIsEmpty,
                        bool shownForSlot = false);

// The reason, then the explanation on a line of its own; empty for a fine
// field.
std::string verdictText(const FieldVerdict& verdict);

// The same words on one line, for the log: the lines joined by "; ".
std::string verdictLine(const FieldVerdict& verdict);
