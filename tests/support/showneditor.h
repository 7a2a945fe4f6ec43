// SPDX-License-Identifier: GPL-3.0-or-later
// A rule editor shown on screen, on a hand-moved time, and what its tests ask of it: the
// waves a block shows, the point over a block, typing at a block's end.
#pragma once

#include "manualtime.h"

#include "app/editor/ruleeditor.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

inline const QColor errorColour("#e00000");
inline const QColor warningColour("#d49a00");

// An editor on screen: only what is on screen is coloured. Its pauses (in typing, before the
// routing check) end only when the test moves its time on.
struct ShownEditor
{
    ManualTime time;
    RuleEditor editor{time};
    ShownEditor()
    {
        editor.resize(600, 400);
        editor.show();
    }
};

inline bool hasWavyUnderline(RuleEditor &editor, int blockNumber, const QColor &colour)
{
    const QTextBlock block = editor.document()->findBlockByNumber(blockNumber);
    for (const QTextLayout::FormatRange &range : editor.coloursShown(block)) {
        if (range.format.underlineColor() == colour)
            return true;
    }
    return false;
}

// The point over the first characters of a block.
inline QPoint overBlock(RuleEditor &editor, int blockNumber, int column = 1)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(blockNumber));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    return editor.cursorRect(cursor).center() - QPoint(2, 0);
}

// Types at the end of a block; "\n" presses Return.
inline void typeAt(RuleEditor &editor, int blockNumber, const QString &keys)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(blockNumber));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    const QStringList pieces = keys.split(QLatin1Char('\n'));
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, pieces.at(i));
    }
}
