/*
 * Implements deep comparison of values and the lookups of Dictionary and List. A dictionary keeps
 * its pairs in a vector in insertion order. While it holds at most 12 members, indexOf scans that
 * vector. Past that, indexOf builds a hash from key to position on demand and Add keeps it in
 * step, so Exists, Item, Set and Find all share one search.
 */
#include "jsonscript/json_value.h"

#include "jsonscript/script_error.h"

namespace jsonscript {
namespace {
// Up to this many members a plain scan is used and no hash index is built.
constexpr qsizetype kLinearSearchLimit = 12;
}

bool DeepEqual(const Value& a, const Value& b)
{
    // Kinds must match first, so the number 1 never equals the text "1".
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Empty:
        case Value::Kind::Null:
            return true;
        case Value::Kind::Boolean:
            return a.boolean() == b.boolean();
        case Value::Kind::Number:
            return a.number() == b.number();
        case Value::Kind::Text:
            return a.text() == b.text();
        case Value::Kind::Dictionary: {
            const Dictionary& x = *a.dictionary();
            const Dictionary& y = *b.dictionary();
            // Members are compared position by position, so {a:1,b:2} and {b:2,a:1} are not equal.
            if (x.Count() != y.Count()) return false;
            for (qsizetype i = 0; i < x.Count(); ++i)
                if (x.KeyAt(i) != y.KeyAt(i) || !DeepEqual(x.ValueAt(i), y.ValueAt(i))) return false;
            return true;
        }
        case Value::Kind::List: {
            const auto& x = a.list()->items();
            const auto& y = b.list()->items();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!DeepEqual(x[i], y[i])) return false;
            return true;
        }
    }
    return false;
}

qsizetype Dictionary::indexOf(const QString& key) const
{
    if (Count() <= kLinearSearchLimit) {
        for (qsizetype i = 0; i < Count(); ++i)
            if (items_[size_t(i)].first == key) return i;
        return -1;
    }
    // The index is rebuilt whenever its size differs from Count. Adding the 13th member leaves it
    // empty, so the next search builds it whole, and from then on Add keeps it in step.
    if (index_.size() != Count()) {
        index_.clear();
        index_.reserve(Count());
        for (qsizetype i = 0; i < Count(); ++i) index_.insert(items_[size_t(i)].first, i);
    }
    return index_.value(key, -1);
}

bool Dictionary::Add(const QString& key, Value value)
{
    if (indexOf(key) >= 0) return false;
    // Most dictionaries hold a handful of members; one allocation instead of three.
    if (items_.capacity() == 0) items_.reserve(8);
    items_.emplace_back(key, std::move(value));
    // While the index is still empty it is left alone; the next search past the limit builds it.
    if (!index_.isEmpty()) index_.insert(key, Count() - 1);
    return true;
}

Value& Dictionary::Item(const QString& key)
{
    qsizetype i = indexOf(key);
    if (i < 0) {
        Add(key, Value());
        // Add appends, so the new pair is the last one.
        i = Count() - 1;
    }
    return items_[size_t(i)].second;
}

void Dictionary::Set(const QString& key, Value value)
{
    Item(key) = std::move(value);
}

const Value* Dictionary::Find(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : &items_[size_t(i)].second;
}

const Value& List::Item(qsizetype position) const
{
    // Positions are 1-based: position 1 reads items_[0], and both 0 and Count+1 raise error 9.
    if (position < 1 || position > Count()) Raise(kErrSubscriptOutOfRange);
    return items_[size_t(position - 1)];
}

}  // namespace jsonscript
