// SPDX-License-Identifier: GPL-3.0-or-later
// Colours rules as they are typed and marks every line that Verificar would reject.
#pragma once

#include <QHash>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Rules do not depend on each other, so each line is checked on its own with the same
// parsers as the verification pass. Routing warnings need the whole document; they are
// computed elsewhere and handed in with set_warnings().
class RuleHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // standIns gives each block's exact characters back; it outlives the highlighter.
    RuleHighlighter(QTextDocument *document, const class StandIns *standIns);

    // Warning texts by line number (counting as the verification pass counts).
    void set_warnings(const QHash<int, QString> &warnings);
    const QHash<int, QString> &warnings() const { return m_warnings; }

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Formats
    {
        QTextCharFormat id, arrow, sensor, action, mapping, comment;
    };

    void highlight_line(QStringView line, int offset, int lineNumber, class LineDiagnostics *diagnostics);
    void colour_rule(QStringView line, int offset, const QTextCharFormat &mark);
    void apply(int start, int length, QTextCharFormat format, const QTextCharFormat &mark);
    QTextBlock block_of_line(int lineNumber) const;

    const StandIns *m_standIns;
    Formats m_formats;
    QTextCharFormat m_errorMark;
    QTextCharFormat m_warningMark;
    QHash<int, QString> m_warnings;
    bool m_exoticBreaks = false; // a block holds line breaks other than the paragraph's own
};
