/*
 * Splits a line into shell-style words in a single left-to-right pass. `word` collects the
 * characters of the current word. `inWord` records that a word has begun even if it is still
 * empty, so `""` yields an empty word while plain blanks yield none.
 */
#include "shellWords.h"

bool splitShellWords(const QString &line, QStringList *words, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    words->clear();
    QString word;
    bool inWord = false; // also true for a word of quotes alone, which is empty
    const qsizetype end = line.size();
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = line.at(i);
        // A blank ends the current word only if one has begun, so runs of blanks never produce
        // empty words.
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (inWord)
                words->append(word);
            word.clear();
            inWord = false;
        } else if (c == u'#' && !inWord) {
            break;
        } else if (c == u'\\') {
            if (++i == end)
                return fail(QStringLiteral("the line ends in a backslash."));
            word += line.at(i);
            inWord = true;
        } else if (c == u'\'') {
            // Single quotes copy everything up to the next `'` verbatim, backslashes included:
            // `'a\b'` gives `a\b`.
            const qsizetype close = line.indexOf(u'\'', i + 1);
            if (close < 0)
                return fail(QStringLiteral("a single quote is not closed."));
            word += QStringView(line).mid(i + 1, close - i - 1);
            i = close;
            inWord = true;
        } else if (c == u'"') {
            for (++i;; ++i) {
                if (i == end)
                    return fail(QStringLiteral("a double quote is not closed."));
                const QChar q = line.at(i);
                if (q == u'"')
                    break;
                // Inside double quotes only these four characters are escaped; any other backslash
                // is kept, so `"a\n"` gives `a\n`.
                if (q == u'\\' && i + 1 < end) {
                    const QChar next = line.at(i + 1);
                    if (next == u'$' || next == u'`' || next == u'"' || next == u'\\') {
                        word += next;
                        ++i;
                        continue;
                    }
                }
                word += q;
            }
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // Flushes the last word when the line ends without a trailing blank.
    if (inWord)
        words->append(word);
    return true;
}
