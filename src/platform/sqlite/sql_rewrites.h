#pragma once
// The statement-shape rewrites of the dialect translation (one function per SQL Server form).
// Each turns the tokens of one statement into those of its SQLite form, in place, and leaves
// them untouched (no copy) when the statement has not its form.

#include "platform/sqlite/sql_tokenizer.h"

namespace sqlite_dialect::detail {

// IF [NOT] EXISTS (q) INSERT ... VALUES (v)  ->  INSERT ... SELECT v WHERE [NOT] EXISTS (q);
// IF [NOT] EXISTS (q) UPDATE/DELETE ...      ->  the statement with the condition ANDed.
void RewriteIfExists(Tokens& t);
// DELETE T WHERE ..  ->  DELETE FROM T WHERE ..; DELETE T FROM T .. JOIN ..  ->  rowid IN (..).
void RewriteDelete(Tokens& t);
// UPDATE T SET T.c = .. [FROM T JOIN X ON c WHERE w]  ->  UPDATE T SET c = .. FROM X WHERE (c) AND (w).
void RewriteUpdate(Tokens& t);
// SELECT [DISTINCT] TOP n | TOP (n) | TOP 100 PERCENT ..  ->  SELECT .. LIMIT n at the end of
// that SELECT (inside its parentheses for a subquery).
void RewriteTop(Tokens& t);
// a + b -> a || b where the chain joins texts (see the rule in the .cpp).
void RewriteConcat(Tokens& t);

// The whole translation of one statement's tokens, rewritten in place; gives its SQLite text.
QString TranslateTokens(Tokens& t);

// Reserved words that end an expression or a table reference.
bool IsClauseKeyword(const Token& t);

}  // namespace sqlite_dialect::detail
