#pragma once
// A small lexer for SQL Server statement texts, shared by the dialect translation. It only cuts
// the text into tokens: quoted literals, [bracketed] and "double-quoted" names and comments stay
// whole, so later rewrites never reach inside them. Joining the tokens gives the text back.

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

struct Token {
    TokenKind kind = TokenKind::Space;
    QString text;
    bool national = false;

    bool isSpace() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
    bool isWord(const char* upperWord) const;  // case-insensitive keyword test
    bool isPunct(const char* p) const { return kind == TokenKind::Punct && text == QLatin1String(p); }
    bool hasLineBreak() const;
};

using Tokens = std::vector<Token>;

Tokens Tokenize(const QString& text);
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
