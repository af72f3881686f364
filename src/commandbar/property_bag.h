#pragma once
// The values a host form keeps for one control instance: named values (Boolean, 16-bit Integer,
// 32-bit Long, Single, String) written each with a default and read each with a default. A value
// equal to its default is not kept, a name that is not kept reads as the read's default, and
// names match without regard to case. The host stores the whole set with the form.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace commandbar {

class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
    // Without a default every value is kept.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant());

    bool contains(const QString& name) const;
    int count() const { return int(values_.size()); }
    QStringList names() const;  // in the order of their names in capitals
    void clear() { values_.clear(); }

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    QMap<QString, Entry> values_;  // keyed by the name in capitals
};

}  // namespace commandbar
