#pragma once
// A small lexer for SQL Server statement texts, shared by the dialect translation. It only cuts
// the text into tokens: quoted literals, [bracketed] and "double-quoted" names and comments stay
// whole, so later rewrites never reach inside them. Joining the tokens gives the text back.

#include <initializer_list>
#include <vector>

#include <QString>

namespace sqlite_dialect::detail {

enum class TokenKind {
    Space,         // blanks, tabs and line breaks
    Comment,       // -- to end of line, or /* ... */
    Word,          // names and keywords (letters, digits, _ @ # $)
    Number,        // 12, 1.5, 1e3
    Text,          // 'literal' (quotes included; national = it had an N prefix)
    Bracketed,     // [name]
    DoubleQuoted,  // "name" (or, in a procedure call, an argument)
    HashDate,      // #dd/mm/yyyy# (the Jet date form some callers still write)
    Punct          // one operator or punctuation mark: ( ) , . ; = < > <= >= <> != || + - * / % { }
};

// A word's first eight characters in ASCII capitals, packed, so that keyword tests compare one
// number; 0 for a longer word or one with other characters.
constexpr quint64 WordKey(const char* upper, qsizetype n)
{
    if (n > 8) return 0;
    quint64 key = 0;
    for (qsizetype i = 0; i < n; ++i) key = key << 8 | static_cast<unsigned char>(upper[i]);
    return key;
}
quint64 WordKey(const QString& word);

// Whether `text` is `upperWord` (in capitals) in any case; ASCII letters only are folded.
bool EqualsUpper(QStringView text, const char* upperWord);
// Whether `text` is one of the words (in capitals), in any case.
bool IsAnyOf(QStringView text, std::initializer_list<const char*> upperWords);

struct Token {
    TokenKind kind = TokenKind::Space;
    QString text;  // change it through setText(), which keeps the key
    bool national = false;
    bool collated = false;  // a literal compared under SQL Server's rules: Join() writes
                            // " COLLATE SQLSERVER" after it (cheaper than four more tokens)
    quint64 key = 0;        // WordKey of a word

    Token() = default;
    Token(TokenKind k, QString t, bool isNational = false)
        : kind(k), text(std::move(t)), national(isNational), key(k == TokenKind::Word ? WordKey(text) : 0)
    {
    }
    Token(TokenKind k, QString t, bool isNational, quint64 wordKey)
        : kind(k), text(std::move(t)), national(isNational), key(wordKey)
    {
    }
    void setText(QString t)
    {
        text = std::move(t);
        key = kind == TokenKind::Word ? WordKey(text) : 0;
    }

    bool isSpace() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
    // Case-insensitive keyword test (upperWord in capitals). It runs for nearly every token: a
    // word of up to eight letters is one comparison of keys.
    template <size_t N>
    bool isWord(const char (&upperWord)[N]) const
    {
        if (kind != TokenKind::Word || text.size() != static_cast<qsizetype>(N - 1)) return false;
        if constexpr (N - 1 <= 8)
            return key == WordKey(upperWord, N - 1);
        else
            return equalsUpper(upperWord);
    }
    // The same for a word not written in place.
    bool isWordText(const char* upperWord) const
    {
        return kind == TokenKind::Word && EqualsUpper(text, upperWord);
    }
    bool isPunct(const char* p) const
    {
        return kind == TokenKind::Punct && text.size() >= 1 && text.at(0) == QLatin1Char(p[0]) &&
               text.size() == (p[1] == 0 ? 1 : 2) && (p[1] == 0 || text.at(1) == QLatin1Char(p[1]));
    }
    bool hasLineBreak() const;

private:
    bool equalsUpper(const char* upperWord) const
    {
        const QChar* p = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            char16_t c = p[i].unicode();
            if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
            if (c != static_cast<unsigned char>(upperWord[i])) return false;
        }
        return true;
    }
};

using Tokens = std::vector<Token>;

// The tokens refer to the characters of `text` without copying them (a statement has dozens of
// tokens and is translated tens of thousands of times): `text` must outlive them, or Own() them.
// A temporary is refused, const or not: without QStringBuilder `a + b` is a const QString
// temporary, which would bind to `const QString&` and leave the tokens pointing into freed text.
Tokens Tokenize(const QString& text);
Tokens Tokenize(QString&& text) = delete;
Tokens Tokenize(const QString&& text) = delete;
// Gives every token a copy of its characters, for tokens of a text that is about to go.
void Own(Tokens& tokens);
QString Join(const Tokens& tokens, size_t from = 0, size_t to = static_cast<size_t>(-1));

// The value of a 'literal' token ('' becomes '), without quotes.
QString Unquote(const Token& t);
// A 'literal' for a value (quotes doubled).
QString Quote(const QString& value);

// Index of the next / previous non-space token, or -1.
int NextSignificant(const Tokens& t, int from);
int PrevSignificant(const Tokens& t, int from);
// Index of the parenthesis that closes the one at `open`, or -1.
int MatchingParen(const Tokens& t, int open);

}  // namespace sqlite_dialect::detail
