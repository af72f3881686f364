#pragma once
// The dynamic values that the JSON reader produces and the script evaluator runs: the empty
// value, null, truth values, decimal numbers, texts, dictionaries and lists. Dictionaries and lists
// are shared by reference, as the objects they stand for were.

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include <QHash>
#include <QString>

#include "jsonscript/decimal.h"

namespace jsonscript {

class Dictionary;
class List;

struct Null {
    bool operator==(const Null&) const = default;
};

class Value {
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Dictionary, List };

    Value() = default;  // the empty value
    Value(Null) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(const Decimal& d) : v_(d) {}
    Value(QString s) : v_(std::move(s)) {}
    Value(std::shared_ptr<Dictionary> d) : v_(std::move(d)) {}
    Value(std::shared_ptr<List> l) : v_(std::move(l)) {}

    Kind kind() const { return Kind(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isList() const { return kind() == Kind::List; }
    bool isObject() const { return isDictionary() || isList(); }

    bool boolean() const { return std::get<bool>(v_); }
    const Decimal& number() const { return std::get<Decimal>(v_); }
    const QString& text() const { return std::get<QString>(v_); }
    const std::shared_ptr<Dictionary>& dictionary() const
    {
        return std::get<std::shared_ptr<Dictionary>>(v_);
    }
    const std::shared_ptr<List>& list() const { return std::get<std::shared_ptr<List>>(v_); }

private:
    std::variant<std::monostate, Null, bool, Decimal, QString, std::shared_ptr<Dictionary>,
                 std::shared_ptr<List>>
        v_;
};

// Deep comparison: same kinds, equal numbers by value, texts and keys compared exactly,
// dictionaries in the same key order.
bool DeepEqual(const Value& a, const Value& b);

// Text keys compared exactly (case matters), kept in insertion order.
class Dictionary {
public:
    qsizetype Count() const { return qsizetype(items_.size()); }
    bool Exists(const QString& key) const { return indexOf(key) >= 0; }
    // Adds a pair; false when the key is there already (the caller raises or records it).
    bool Add(const QString& key, Value value);
    // Reading a key that is not there answers the empty value and keeps the key from then on.
    Value& Item(const QString& key);
    // Replaces the value of the key, or adds the pair.
    void Set(const QString& key, Value value);
    const Value* Find(const QString& key) const;

    const QString& KeyAt(qsizetype i) const { return items_[size_t(i)].first; }
    const Value& ValueAt(qsizetype i) const { return items_[size_t(i)].second; }
    Value& ValueAt(qsizetype i) { return items_[size_t(i)].second; }

private:
    qsizetype indexOf(const QString& key) const;

    std::vector<std::pair<QString, Value>> items_;
    // Built once the dictionary is large enough for a linear search to cost more than hashing.
    mutable QHash<QString, qsizetype> index_;
};

// An ordered list numbered from 1.
class List {
public:
    qsizetype Count() const { return qsizetype(items_.size()); }
    void Add(Value value) { items_.push_back(std::move(value)); }
    // 1-based; Subscript out of range (9) outside 1..Count.
    const Value& Item(qsizetype position) const;
    const std::vector<Value>& items() const { return items_; }

private:
    std::vector<Value> items_;
};

}  // namespace jsonscript
