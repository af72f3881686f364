/*
 * Reduces RTF to plain text in one pass over its characters. A stack of flags, one per open brace,
 * says whether the current group's text is hidden. A new group inherits its parent's flag, and a
 * closing brace restores the parent's. Control words are read as ASCII letters, an optional signed
 * number and one delimiting space. Only par, line, tab and u produce output. A text that does not
 * start with "{\rtf" after trimming is returned as given, untrimmed.
 */
#include "platform/report/rtf_text.h"

#include <vector>

#include "platform/runtime/text_codec.h"

namespace report {

namespace {

// Groups whose text is not part of the document: tables of fonts, colours, styles, the
// document's information and every "{\*...}" destination.
bool Hidden(const QString& word)
{
    // Compared exactly and with case.
    static const char* names[] = {"fonttbl", "colortbl",  "stylesheet",        "info",     "pict", "header",
                                  "footer",  "listtable", "listoverridetable", "generator"};
    for (const char* n : names)
        if (word == QLatin1String(n)) return true;
    return false;
}

}  // namespace

QString RtfToText(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("{\\rtf"))) return text;
    QString out;
    std::vector<bool> hidden{false};
    int skipNext = 0;  // characters an \uN leaves for readers without Unicode
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'{') {
            hidden.push_back(hidden.back());
            continue;
        }
        if (c == u'}') {
            if (hidden.size() > 1) hidden.pop_back();
            continue;
        }
        // Raw line breaks in the RTF source are not text; only \par and \line give a newline.
        if (c == u'\r' || c == u'\n') continue;
        if (c != u'\\') {
            if (skipNext > 0) {
                --skipNext;
                continue;
            }
            if (!hidden.back()) out += c;
            continue;
        }
        if (i + 1 >= t.size()) break;
        const QChar n = t[i + 1];
        // An escaped backslash or brace prints as itself.
        if (n == u'\\' || n == u'{' || n == u'}') {
            if (!hidden.back()) out += n;
            ++i;
            continue;
        }
        // The flag belongs to the current group, so "{\*...}" hides everything up to that group's
        // closing brace, nested groups included.
        if (n == u'*') {
            hidden.back() = true;
            ++i;
            continue;
        }
        if (n == u'\'') {
            // A character of the document's code page, in two hex digits.
            bool ok = false;
            // i += 3 with the loop's ++i moves past the backslash, the quote and both hex digits.
            // Without valid digits nothing prints.
            const int code = t.mid(i + 2, 2).toInt(&ok, 16);
            i += 3;
            if (skipNext > 0) {
                --skipNext;
                continue;
            }
            if (ok && !hidden.back()) out += platform::FromAnsi(QByteArray(1, char(code)));
            continue;
        }
        int j = i + 1;
        while (j < t.size() && t[j].isLetter() && t[j].unicode() < 128) ++j;
        const QString word = t.mid(i + 1, j - i - 1);
        int k = j;
        if (k < t.size() && (t[k] == u'-' || t[k].isDigit())) {
            ++k;
            while (k < t.size() && t[k].isDigit()) ++k;
        }
        const QString param = t.mid(j, k - j);
        // One space delimits the control word and is not text.
        if (k < t.size() && t[k] == u' ') ++k;
        // The loop's ++i then lands on the first character after the control word.
        i = k - 1;
        if (word.isEmpty()) continue;  // a control symbol: nothing to print
        // Flagging the group hides, for example, "{\fonttbl ...}" up to its closing brace.
        if (Hidden(word)) hidden.back() = true;
        if (hidden.back()) continue;
        if (word == u"par" || word == u"line")
            out += u'\n';
        else if (word == u"tab")
            out += u'\t';
        else if (word == u"u") {
            out += QChar(ushort(param.toShort()));
            skipNext = 1;
        }
    }
    return out.trimmed();
}

}  // namespace report
