// The tokenizer keeps views into the text it cuts: a temporary text, const or not, is refused at
// compile time, so that no token can point into freed characters.

#include <gtest/gtest.h>

#include <utility>

#include <QString>

#include "platform/sqlite/sql_tokenizer.h"

namespace {

using sqlite_dialect::detail::Join;
using sqlite_dialect::detail::Tokenize;

template <typename T>
concept Tokenizable = requires(T&& text)
{
    Tokenize(std::forward<T>(text));
};

// A text that lives in a variable is accepted.
static_assert(Tokenizable<QString&>);
static_assert(Tokenizable<const QString&>);
// A temporary is not: a moved text, a const temporary (what `a + b` gives without
// QStringBuilder), and a QStringBuilder expression (which would become a temporary QString).
static_assert(!Tokenizable<QString>);
static_assert(!Tokenizable<QString&&>);
static_assert(!Tokenizable<const QString>);
static_assert(!Tokenizable<const QString&&>);
static_assert(!Tokenizable<decltype(std::declval<const QString&>() + std::declval<const QString&>())>);

TEST(SqlTokenizer, TokensOfALivingTextJoinBackToIt)
{
    const QString text = QStringLiteral("SELECT [a b], 'it''s' FROM T -- note\nWHERE x >= 1");
    const auto tokens = Tokenize(text);
    EXPECT_GT(tokens.size(), 10u);
    EXPECT_EQ(Join(tokens), text);
}

}  // namespace
