#include "jsonscript/script_error.h"

namespace jsonscript {

QString ErrorDescription(int number)
{
    switch (number) {
        case kErrInvalidArgument:
            return QStringLiteral("Invalid procedure call or argument");
        case kErrOverflow:
            return QStringLiteral("Overflow");
        case kErrSubscriptOutOfRange:
            return QStringLiteral("Subscript out of range");
        case kErrTypeMismatch:
            return QStringLiteral("Type mismatch");
        case kErrObjectRequired:
            return QStringLiteral("Object required");
        case kErrKeyExists:
            return QStringLiteral("This key is already associated with an element of this collection");
        default:
            return QStringLiteral("Application-defined or object-defined error");
    }
}

void Raise(int number)
{
    throw ScriptError(number, ErrorDescription(number));
}

}  // namespace jsonscript
