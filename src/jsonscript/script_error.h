#pragma once
// The run-time errors of the script subsystem, numbered as the system's callers know them (9
// subscript out of range, 13 type mismatch, ...). They reach the caller of cJSONScript.Eval and of
// the builder's members; the JSON reader catches the ones raised inside it and turns them into
// lines of its error text.

#include <stdexcept>

#include <QString>

namespace jsonscript {

class ScriptError : public std::runtime_error {
public:
    ScriptError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The numbers the callers see; each error carries the runtime's description of its number.
constexpr int kErrInvalidArgument = 5;
constexpr int kErrOverflow = 6;
constexpr int kErrSubscriptOutOfRange = 9;
constexpr int kErrTypeMismatch = 13;
constexpr int kErrObjectRequired = 424;
constexpr int kErrKeyExists = 457;

[[noreturn]] void Raise(int number);

}  // namespace jsonscript
