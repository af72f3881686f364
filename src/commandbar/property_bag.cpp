/*
 * Keeps a control's saved values in a map keyed by the name in capitals, each entry holding the
 * name as written and the value. WriteProperty drops the entry when the value matches its default
 * and otherwise inserts it. ReadProperty falls back to the caller's default for a missing key, so
 * a dropped value reads back only when reader and writer pass the same default.
 */
#include "commandbar/property_bag.h"

namespace commandbar {
namespace {

bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Float:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

// A Single compares with an Integer default by value; texts compare exactly.
bool SameValue(const QVariant& a, const QVariant& b)
{
    // Bool counts as a number, so true written with a default of 1 matches and is dropped.
    if (IsNumber(a) && IsNumber(b)) return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

}  // namespace

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    auto it = values_.constFind(name.toUpper());
    return it == values_.constEnd() ? defaultValue : it->value;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    const QString key = name.toUpper();
    if (defaultValue.isValid() && SameValue(value, defaultValue)) {
        values_.remove(key);
        return;
    }
    // insert replaces any entry under the same key, so names() gives the spelling of the last
    // write.
    values_.insert(key, Entry{name, value});
}

bool PropertyBag::contains(const QString& name) const
{
    return values_.contains(name.toUpper());
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto& e : values_) out << e.name;
    return out;
}

}  // namespace commandbar
