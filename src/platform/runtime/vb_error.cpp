/*
 * Maps the runtime's error numbers to their Spanish texts and builds the VbError that the program
 * raises for them. RuntimeError fills Number, Description and Source from RuntimeErrorText and the
 * caller's detail, and leaves NativeError and SQLState at their zero and empty defaults.
 */
#include "platform/runtime/vb_error.h"

namespace vb {

QString RuntimeErrorText(qint64 number)
{
    switch (number) {
        case kErrInvalidProcedureCall:
            return QStringLiteral("Argumento o llamada a procedimiento no válida");
        case kErrOverflow:
            return QStringLiteral("Desbordamiento");
        case kErrSubscriptOutOfRange:
            return QStringLiteral("Subíndice fuera del intervalo");
        case kErrDivisionByZero:
            return QStringLiteral("División por cero");
        case kErrTypeMismatch:
            return QStringLiteral("No coinciden los tipos");
        case kErrFileNotFound:
            return QStringLiteral("No se encontró el archivo");
        case kErrPermissionDenied:
            return QStringLiteral("Permiso denegado");
        case kErrPathFileAccess:
            return QStringLiteral("Error de acceso a la ruta o el archivo");
        case kErrObjectNotSet:
            return QStringLiteral("Variable de objeto o bloque With no establecido");
        case kErrInvalidUseOfNull:
            return QStringLiteral("Uso no válido de Null");
        case kErrObjectRequired:
            return QStringLiteral("Se requiere un objeto");
        case kErrKeyExists:
            return QStringLiteral("Esta clave ya está asociada a un elemento de esta colección");
        case kErrInvalidPicture:
            return QStringLiteral("Imagen no válida");
        case kErrElementNotFound:
            return QStringLiteral("No se encontró el elemento");
        case kErrKeyNotUnique:
            return QStringLiteral("La clave no es única en la colección");
        // Every other number falls here and gets the application-defined text, including 0 and any
        // ADO or provider number.
        default:
            return QStringLiteral("Error definido por la aplicación o el objeto");
    }
}

VbError RuntimeError(qint64 number, const QString& source, const QString& detail)
{
    VbError e;
    e.Number = number;
    e.Description = RuntimeErrorText(number);
    // Example: RuntimeError(53, src, "BASES.TXT") gives the description "No se encontró el
    // archivo: BASES.TXT", while an empty detail adds no colon.
    if (!detail.isEmpty()) e.Description += QStringLiteral(": ") + detail;
    e.Source = source;
    return e;
}

}  // namespace vb
