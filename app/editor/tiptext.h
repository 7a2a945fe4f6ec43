// SPDX-License-Identifier: GPL-3.0-or-later
// The rich text of the editor's tooltips: what a line is or what is wrong with it, and how to
// mend it, wrapped only between the tokens of a rule.
#pragma once

#include "language/diagnostic.h"
#include "language/rulehover.h"

#include <QString>
#include <QStringView>
#include <QVector>

class TipText
{
public:
    // The hover's description and diagnostics, each hint in italics under its message and,
    // when the hint has one clear fix, "Corregir: …" and its shortcut under the hint. Control
    // and bidirectional characters are escaped as in the console.
    static QString html(const Hover &hover);
    // The diagnostics of a line, as the gutter shows them.
    static QString html(const QVector<Diagnostic> &diagnostics);
    // A hint as the window words it: the reference it points to is F1 here, not the manual
    // page qcf(5) a terminal reads.
    static QString windowHint(const QString &hint);

    // text with a WORD JOINER (U+2060, which takes no room) between every two characters a
    // line may not be broken between, and a ZERO WIDTH SPACE where it may: a line breaks only
    // at white space and after a "," or ":" outside brackets. A rule such as 5->t1,ax:7,9-12
    // thus never breaks in the middle of an ID, an arrow, a name, a range or a mapping; only a
    // token wider than the tooltip itself is broken by the layout.
    static QString glued(QStringView text);
};
