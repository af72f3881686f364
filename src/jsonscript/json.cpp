/*
 * Reads the relaxed JSON of the module and writes values back as strict JSON. A Reader keeps a
 * position into one text and the error text it appends fault lines to. Its ReadValue picks the
 * object, array, string, boolean, null or number reader from the first character; these readers
 * recurse through ReadValue and share the reader's nesting depth, stop flag and key table. Parse
 * starts a reader at the head of the text and accepts only an object or an array there. The JSON::
 * functions wrap a single reader around a caller's one-based position, and ParseJson keeps its
 * faults in a per-thread text that ParserErrorText returns.
 */
#include "jsonscript/json.h"

#include <optional>

#include <QHash>

#include "jsonscript/script_error.h"
#include "jsonscript/string_builder.h"
#include "platform/runtime/vb_error.h"

namespace jsonscript {

using jsonscript::Decimal;
using jsonscript::Dictionary;
using jsonscript::List;
using jsonscript::ScriptError;
using jsonscript::Value;

namespace {

// Kept per thread, so readings on different threads stay apart. ParseJson replaces it, while the
// single JSON:: readers append to what is already there.
QString& ModuleErrorText()
{
    thread_local QString text;
    return text;
}

// Only decides where the text of a number ends. Whether those characters form a number is left to
// Decimal::parse, so "1-2" is taken whole and judged there.
bool IsNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' || u == u'e' || u == u'E';
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// One reading over a text. `pos_` is zero-based here; the fault lines show it one-based.
class Reader {
public:
    // The text and the error text are held by reference, so both must outlive the reader. A
    // negative start is clamped to the head of the text.
    Reader(const QString& text, qsizetype pos, QString& errors)
        : text_(text), s_(text.constData()), n_(text.size()), pos_(pos < 0 ? 0 : pos), errors_(errors)
    {
    }

    qsizetype pos() const { return pos_; }

    void SkipBlanks()
    {
        bool pending = false, comment = false, block = false;
        while (pos_ < n_) {
            const char16_t c = s_[pos_].unicode();
            switch (c) {
                case u'\r':
                case u'\n':
                    if (!block) pending = comment = false;
                    break;
                case u'\t':
                case u' ':
                case u'(':
                case u')':
                    break;
                case u'/':
                    if (!block && pending) {
                        pending = false;
                        comment = true;
                    } else if (!block) {
                        pending = true;
                        comment = false;
                    } else if (pending) {
                        pending = comment = block = false;
                    }
                    break;
                case u'*':
                    if (pending) {
                        pending = false;
                        comment = block = true;
                    } else {
                        pending = true;
                    }
                    break;
                default:
                    if (!comment) return;
                    break;
            }
            ++pos_;
        }
    }

    Value ReadValue()
    {
        SkipBlanks();
        if (pos_ >= n_) return ReadNumber();
        // Every character that opens no object, array, string or literal goes to the number
        // reader, stray characters included, and Decimal::parse judges them.
        switch (s_[pos_].unicode()) {
            case u'{':
                return ReadObject();
            case u'[':
                return ReadArray();
            case u'"':
            case u'\'':
                return ReadString();
            case u't':
            case u'f':
                return ReadBoolean();
            case u'n':
                return ReadNull();
            default:
                return ReadNumber();
        }
    }

    // Reads '{' and then pairs until '}'. A comma is only skipped when one is present, so commas
    // between pairs may be left out. Faults are written to the error text, not raised, and end
    // this object with the pairs read so far. A nesting fault further down also ends every
    // enclosing level.
    std::shared_ptr<Dictionary> ReadObject()
    {
        auto dict = std::make_shared<Dictionary>();
        SkipBlanks();
        if (pos_ >= n_ || s_[pos_] != u'{') {
            addLine(QStringLiteral("Invalid Object at position ") + position() + QStringLiteral(" : "),
                    rest());
            return dict;
        }
        // Checked before the guard, so a refused level never counts toward the depth.
        if (!enterLevel()) return dict;
        // The depth goes up here and comes back down on every return below.
        const LevelGuard guard(depth_);
        ++pos_;
        for (;;) {
            SkipBlanks();
            if (pos_ < n_ && s_[pos_] == u'}') {
                ++pos_;
                return dict;
            }
            if (pos_ < n_ && s_[pos_] == u',') {
                ++pos_;
                SkipBlanks();
            } else if (pos_ >= n_) {
                // This line quotes the last 20 characters of the whole text, not the text at the
                // position.
                addLine(QStringLiteral("Missing '}': ") + text_.right(20));
                return dict;
            }
            const QString key = ReadKey();
            Value value;
            // A number the parser rejects raises. It is caught here so that the fault line names
            // the key and the object ends, instead of the error leaving the reader.
            try {
                value = ReadValue();
            } catch (const ScriptError& e) {
                addLine(e.description() + QStringLiteral(": ") + key);
                return dict;
            }
            // A nesting fault below stops every enclosing object and array at once, so none of
            // them goes on reading the rest of the deep text.
            if (stopped_) return dict;
            // When Add reports failure, the fault line uses the key-exists error text and the
            // object ends.
            if (!dict->Add(key, std::move(value))) {
                addLine(vb::RuntimeErrorText(jsonscript::kErrKeyExists) + QStringLiteral(": ") + key);
                return dict;
            }
        }
    }

    // Works like ReadObject, but for items. Commas are likewise optional, so "[1 2]" gives two
    // items.
    std::shared_ptr<List> ReadArray()
    {
        auto list = std::make_shared<List>();
        SkipBlanks();
        if (pos_ >= n_ || s_[pos_] != u'[') {
            addLine(QStringLiteral("Invalid Array at position ") + position() + QStringLiteral(" : "),
                    next20());
            return list;
        }
        if (!enterLevel()) return list;
        const LevelGuard guard(depth_);
        ++pos_;
        for (;;) {
            SkipBlanks();
            if (pos_ < n_ && s_[pos_] == u']') {
                ++pos_;
                return list;
            }
            if (pos_ < n_ && s_[pos_] == u',') {
                ++pos_;
                SkipBlanks();
            } else if (pos_ >= n_) {
                addLine(QStringLiteral("Missing ']': ") + text_.right(20));
                return list;
            }
            // Marks where the item starts, so that after reading the code can see whether the
            // reader moved.
            const qsizetype start = pos_;
            try {
                list->Add(ReadValue());
            } catch (const ScriptError& e) {
                // This line quotes up to 20 characters from the point where reading stopped.
                addLine(e.description() + QStringLiteral(": "), next20());
                return list;
            }
            if (stopped_) return list;
            // A bad truth value or null is recorded without moving on; reading it again would
            // never end, so the list ends at it.
            if (pos_ == start && pos_ < n_) return list;
        }
    }

    // Reads a key and the ':' after it. The fast path takes the common shapes. The full rules
    // below toggle on each quote without keeping it, keep a ':' that stands inside quotes, and
    // drop CR, LF, tab and space everywhere, even between quotes, so '"a b":' gives "ab". A
    // closing quote must be followed, after blanks, by ':'; otherwise the fault is recorded and
    // the key read so far is returned. A text that ends before any ':' returns the key without a
    // fault.
    QString ReadKey()
    {
        SkipBlanks();
        if (const std::optional<QString> key = simpleKey()) return *key;
        QString key;
        bool dq = false, sq = false;
        while (pos_ < n_) {
            const char16_t c = s_[pos_].unicode();
            if (c == u'"' || c == u'\'') {
                ++pos_;
                bool& quoted = c == u'"' ? dq : sq;
                quoted = !quoted;
                if (!quoted) {
                    SkipBlanks();
                    if (pos_ >= n_ || s_[pos_] != u':') {
                        addLine(QStringLiteral("Invalid Key at position ") + position() +
                                QStringLiteral(" : ") + key);
                        return key;
                    }
                }
            } else if (c == u':') {
                ++pos_;
                if (!dq && !sq) return key;
                key.append(u':');
            } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
                ++pos_;
            } else {
                const qsizetype from = pos_;
                while (pos_ < n_) {
                    const char16_t d = s_[pos_].unicode();
                    if (d == u'"' || d == u'\'' || d == u':' || d == u'\r' || d == u'\n' || d == u'\t' ||
                        d == u' ')
                        break;
                    ++pos_;
                }
                key.append(QStringView(s_ + from, pos_ - from));
            }
        }
        return key;
    }

    // Takes the character at the position as the delimiter, whatever it is, and copies each run
    // between escapes in one piece. An unfinished string returns what was read, with no fault
    // line.
    QString ReadString()
    {
        SkipBlanks();
        if (pos_ >= n_) return QString();
        const QChar quote = s_[pos_++];
        cStringBuilder sb;
        while (pos_ < n_) {
            const qsizetype from = pos_;
            while (pos_ < n_ && s_[pos_] != quote && s_[pos_] != u'\\') ++pos_;
            sb.Append(QStringView(s_ + from, pos_ - from));
            if (pos_ >= n_) break;
            if (s_[pos_] == quote) {
                ++pos_;
                return sb.toString();
            }
            ++pos_;  // the backslash
            if (pos_ >= n_) break;
            const char16_t e = s_[pos_].unicode();
            switch (e) {
                case u'"':
                case u'\\':
                case u'/':
                case u'\'':
                    sb.Append(QStringView(s_ + pos_, 1));
                    ++pos_;
                    break;
                case u'b':
                    sb.Append(QStringView(u"\b"));
                    ++pos_;
                    break;
                case u'f':
                    sb.Append(QStringView(u"\f"));
                    ++pos_;
                    break;
                case u'n':
                    sb.Append(QStringView(u"\n"));
                    ++pos_;
                    break;
                case u'r':
                    sb.Append(QStringView(u"\r"));
                    ++pos_;
                    break;
                case u't':
                    sb.Append(QStringView(u"\t"));
                    ++pos_;
                    break;
                case u'u': {
                    char16_t code = 0;
                    for (qsizetype k = pos_ + 1; k < pos_ + 5 && k < n_; ++k) {
                        const int h = HexDigit(s_[k]);
                        if (h < 0) break;
                        code = char16_t(code * 16 + h);
                    }
                    const QChar ch(code);
                    sb.Append(QStringView(&ch, 1));
                    pos_ = std::min(pos_ + 5, n_);
                    break;
                }
                default:
                    break;  // the backslash alone is dropped
            }
        }
        return sb.toString();
    }

    // Takes the longest run of number characters and hands it to Decimal::parse, which raises on a
    // malformed or out-of-range number. The object and array readers turn that error into a fault
    // line.
    Value ReadNumber()
    {
        SkipBlanks();
        const qsizetype from = pos_;
        while (pos_ < n_ && IsNumberChar(s_[pos_])) ++pos_;
        if (pos_ >= n_) return Value();
        return Decimal::parse(QStringView(s_ + from, pos_ - from));
    }

    // Does not skip blanks itself, because ReadValue has already done so. On a bad literal the
    // position stays where it was, which ReadArray relies on to stop.
    bool ReadBoolean()
    {
        if (lookingAt(u"true")) {
            pos_ += 4;
            return true;
        }
        if (lookingAt(u"false")) {
            pos_ += 5;
            return false;
        }
        addLine(QStringLiteral("Invalid Boolean at position ") + position() + QStringLiteral(" : "), rest());
        return false;
    }

    // As with the truth values, a bad literal leaves the position unmoved and gives the empty
    // value.
    Value ReadNull()
    {
        if (lookingAt(u"null")) {
            pos_ += 4;
            return jsonscript::Null{};
        }
        addLine(QStringLiteral("Invalid null value at position ") + position() + QStringLiteral(" : "),
                rest());
        return Value();
    }

private:
    // Ties one nesting level to a scope, so the depth falls back even when an error is caught and
    // the level returns early.
    struct LevelGuard {
        explicit LevelGuard(int& depth) : depth_(depth) { ++depth_; }
        ~LevelGuard() { --depth_; }
        int& depth_;
    };

    static bool IsKeyChar(char16_t c)
    {
        return c != u'"' && c != u'\'' && c != u':' && c != u'\r' && c != u'\n' && c != u'\t' && c != u' ';
    }

    // The usual key shapes, name: and "name" : (either quote), read in one step and shared between
    // the dictionaries of one reading; nullopt leaves every other shape to the full rules.
    std::optional<QString> simpleKey()
    {
        qsizetype p = pos_;
        const QChar quote = p < n_ && (s_[p] == u'"' || s_[p] == u'\'') ? s_[p++] : QChar();
        const qsizetype from = p;
        while (p < n_ && IsKeyChar(s_[p].unicode())) ++p;
        const qsizetype to = p;
        if (!quote.isNull()) {
            // A quoted name must close on the same quote with no other key-stopping character in
            // between; otherwise the full rules read it.
            if (p >= n_ || s_[p] != quote) return std::nullopt;
            ++p;
            while (p < n_ && (s_[p] == u' ' || s_[p] == u'\t')) ++p;
        }
        // Nothing may stand between an unquoted name and ':', and only spaces and tabs after a
        // quoted one. Comments or line breaks there send the key to the full rules.
        if (p >= n_ || s_[p] != u':') return std::nullopt;
        pos_ = p + 1;
        const QStringView name(s_ + from, to - from);
        // The view points into the reader's text, which outlives the reader, so it stays valid as
        // a hash key. Each later equal key gets the stored string back.
        auto it = keys_.constFind(name);
        if (it == keys_.constEnd()) it = keys_.insert(name, name.toString());
        return *it;
    }

    // False, with the fault recorded and the whole reading stopped, past the nesting limit.
    bool enterLevel()
    {
        // The depth counts the objects and arrays open now. With kMaxDepth at 512, the 512th
        // nested level still enters and the 513th is refused.
        if (depth_ < JSON::kMaxDepth) return true;
        addLine(QStringLiteral("Nesting too deep at position ") + position() + QStringLiteral(" : "),
                next20());
        // Makes every enclosing object and array reader return at once.
        stopped_ = true;
        return false;
    }

    bool lookingAt(std::u16string_view word) const
    {
        // The bounds are checked first, so a word that would run past the end of the text never
        // matches.
        return pos_ + qsizetype(word.size()) <= n_ && QStringView(s_ + pos_, qsizetype(word.size())) ==
                                                          QStringView(word.data(), qsizetype(word.size()));
    }

    // A line is the head and the quoted part of the text. Once the error text is long enough to
    // tell what went wrong, further lines are left out: a text full of bad literals, each quoting
    // the rest of the text, would otherwise need memory growing with the square of its length.
    void addLine(const QString& head, QStringView tail = {})
    {
        // Checked before appending, so the text may pass the limit by one line.
        if (errors_.size() >= JSON::kMaxErrorText) return;
        errors_.append(head).append(tail).append(QLatin1String("\r\n"));
    }
    // One-based, to match the fault lines.
    QString position() const { return QString::number(pos_ + 1); }
    QStringView rest() const { return QStringView(text_).mid(pos_); }
    // At most 20 characters, and fewer near the end of the text.
    QStringView next20() const { return QStringView(text_).mid(pos_, 20); }

    const QString& text_;
    const QChar* s_;
    qsizetype n_;
    qsizetype pos_;
    QString& errors_;
    int depth_ = 0;
    // Keys met so far, so that the many dictionaries of a long text share their key texts.
    QHash<QStringView, QString> keys_;
    // Set by a nesting fault. Once it is set, every object and array of this reading returns at
    // once.
    bool stopped_ = false;
};

// Runs one reader of the module from a one-based position and stores the position back.
template <typename F>
auto WithReader(const QString& text, int& position, F f)
{
    // Each call gets a fresh reader, so the depth, key table and stop flag do not carry over
    // between JSON:: calls. Fault lines go to the per-thread text and are added to what is there.
    Reader reader(text, qsizetype(position) - 1, ModuleErrorText());
    struct Store {
        Reader& r;
        int& p;
        // The position is stored back from a destructor so the caller's copy is updated even when
        // the reader raises.
        ~Store() { p = int(r.pos() + 1); }
    } store{reader, position};
    return f(reader);
}

}  // namespace

// Only an object or an array may start the text. Anything else replaces the error text with the
// single line "Invalid JSON" and leaves the value as default-constructed. Nothing after the first
// value is checked.
ParseResult Parse(const QString& text)
{
    ParseResult result;
    Reader reader(text, 0, result.errors);
    reader.SkipBlanks();
    const qsizetype p = reader.pos();
    if (p < text.size() && text[p] == u'{') {
        result.value = reader.ReadObject();
    } else if (p < text.size() && text[p] == u'[') {
        result.value = reader.ReadArray();
    } else {
        result.errors = QStringLiteral("Invalid JSON");
    }
    return result;
}

namespace {

void WriteText(QString& out, const QString& s)
{
    out.append(u'"');
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
            case u'"':
                out.append(QLatin1String("\\\""));
                break;
            case u'\\':
                out.append(QLatin1String("\\\\"));
                break;
            case u'\n':
                out.append(QLatin1String("\\n"));
                break;
            case u'\r':
                out.append(QLatin1String("\\r"));
                break;
            case u'\t':
                out.append(QLatin1String("\\t"));
                break;
            default:
                if (u < 0x20) {
                    out.append(QLatin1String("\\u")).append(QString::number(u, 16).rightJustified(4, u'0'));
                } else {
                    out.append(c);
                }
        }
    }
    out.append(u'"');
}

// Recurses over dictionaries and lists. Numbers go through Decimal::toString, so they are written
// exactly, and both the empty value and null become null.
void Write(QString& out, const Value& v)
{
    switch (v.kind()) {
        case Value::Kind::Empty:
        case Value::Kind::Null:
            out.append(QLatin1String("null"));
            break;
        case Value::Kind::Boolean:
            out.append(v.boolean() ? QLatin1String("true") : QLatin1String("false"));
            break;
        case Value::Kind::Number:
            out.append(v.number().toString());
            break;
        case Value::Kind::Text:
            WriteText(out, v.text());
            break;
        case Value::Kind::Dictionary: {
            // Keys never hold blanks or quotes, and a backslash means nothing in them: written as
            // they stand between double quotes they read back the same.
            const Dictionary& d = *v.dictionary();
            out.append(u'{');
            for (qsizetype i = 0; i < d.Count(); ++i) {
                if (i > 0) out.append(u',');
                // Pairs are written in the dictionary's index order.
                out.append(u'"').append(d.KeyAt(i)).append(QLatin1String("\":"));
                Write(out, d.ValueAt(i));
            }
            out.append(u'}');
            break;
        }
        case Value::Kind::List: {
            out.append(u'[');
            bool first = true;
            for (const Value& item : v.list()->items()) {
                if (!first) out.append(u',');
                first = false;
                Write(out, item);
            }
            out.append(u']');
            break;
        }
    }
}

}  // namespace

QString WriteJson(const Value& value)
{
    QString out;
    Write(out, value);
    return out;
}

namespace JSON {

// Replaces this thread's error text with the faults of this reading, so the earlier text is lost
// even when this reading has no faults.
Value ParseJson(const QString& text)
{
    jsonscript::ParseResult r = jsonscript::Parse(text);
    ModuleErrorText() = std::move(r.errors);
    return std::move(r.value);
}

// Returns a copy, so later readings do not change the text the caller got.
QString ParserErrorText()
{
    return ModuleErrorText();
}

// Each wrapper below moves the caller's position past what its reader consumed, because WithReader
// stores the position back.
void SkipBlanks(const QString& text, int& position)
{
    WithReader(text, position, [](Reader& r) { r.SkipBlanks(); });
}
Value ReadValue(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadValue(); });
}
std::shared_ptr<Dictionary> ReadObject(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadObject(); });
}
std::shared_ptr<List> ReadArray(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadArray(); });
}
QString ReadKey(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadKey(); });
}
QString ReadString(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadString(); });
}
Value ReadNumber(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadNumber(); });
}
bool ReadBoolean(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadBoolean(); });
}
Value ReadNull(const QString& text, int& position)
{
    return WithReader(text, position, [](Reader& r) { return r.ReadNull(); });
}

}  // namespace JSON

}  // namespace jsonscript
