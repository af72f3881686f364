#pragma once
// The JSON reader module `JSON`: turns a JSON text into dictionaries, lists and plain values. It
// reads a relaxed JSON (single quotes, bare keys, optional commas, comments and parentheses among
// the blanks) and never raises: each fault becomes a line of the module's error text, which the
// caller reads with ParserErrorText() and judges itself.
//
// Positions are one-based character (UTF-16 unit) indexes, as the fault lines count them. Values
// may nest up to kMaxDepth dictionaries and lists; deeper input is a fault that ends the reading,
// so a hostile text can never exhaust the stack.

#include <QString>

#include "jsonscript/json_value.h"

namespace jsonscript {

namespace JSON {

constexpr int kMaxDepth = 512;
// Fault lines are recorded until the error text reaches this many characters; reading goes on.
constexpr qsizetype kMaxErrorText = 1 << 20;

// A dictionary or a list; the empty value ("nothing") when the text starts with neither "{" nor
// "[" (the error text is then "Invalid JSON"). Text after the first complete value is not read.
jsonscript::Value ParseJson(const QString& text);
// The error text of the last ParseJson on this thread: one line per fault, each ending in CR LF;
// empty when there was none.
QString ParserErrorText();

// The readers ParseJson is made of, over the whole text and a one-based position that each moves
// past what it has read. Their fault lines go to the module's error text.
void SkipBlanks(const QString& text, int& position);
jsonscript::Value ReadValue(const QString& text, int& position);  // may raise a conversion error
std::shared_ptr<jsonscript::Dictionary> ReadObject(const QString& text, int& position);
std::shared_ptr<jsonscript::List> ReadArray(const QString& text, int& position);
QString ReadKey(const QString& text, int& position);
QString ReadString(const QString& text, int& position);
jsonscript::Value ReadNumber(const QString& text, int& position);  // may raise a conversion error
bool ReadBoolean(const QString& text, int& position);
jsonscript::Value ReadNull(const QString& text, int& position);

}  // namespace JSON

struct ParseResult {
    Value value;     // as ParseJson returns it
    QString errors;  // as ParserErrorText would give it
};
// ParseJson without the module-wide error text.
ParseResult Parse(const QString& text);

// Writes a value back as strict JSON that the reader reads to an equal value. The empty value,
// which JSON cannot spell, is written as null.
QString WriteJson(const Value& value);

}  // namespace jsonscript
