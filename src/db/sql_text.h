#pragma once
// Text work on SQL statements that must leave the quoted literals ('...') alone: a literal's
// content is data, and a rewrite meant for the statement's words must not change it.

#include <QString>
#include <QStringView>

namespace db {

// `find` (which holds no quote) occurs, without regard to case, outside the quoted literals.
bool ContainsOutsideLiterals(const QString& text, QStringView find);

// Every occurrence of `find` (which holds no quote) outside the quoted literals, found without
// regard to case, replaced by `replacement`. A doubled quote inside a literal keeps it a literal.
QString ReplaceOutsideLiterals(const QString& text, QStringView find, QStringView replacement);

}  // namespace db
