// SPDX-License-Identifier: GPL-3.0-or-later
// A reference page as the HTML the window's reference shows.
#pragma once

#include "docs/tool/markdownpage.h"

#include <QUrl>

#include <functional>
#include <optional>

// Plain HTML of the kind Qt's rich text reads: no script, no external style sheet.
// Headings get anchors named after their text ("Ejemplos" is "#ejemplos"), an error's or a
// warning's entry after its code ("#action-name"), a name of the names tables after itself
// ("#t1", "#Vol"); no two places share one. The "## " sections are listed at the top, in
// place of what the page says before its first "## ", and the index after them. A section's
// name in capitals ("vea ERRORES") links to it, an entry's code in inline code to the entry. The example blocks (info "qcf", "qcf-error",
// "qcf-warning", "qcf-upload") are followed by a link "abrir:TEXT" that carries the block's
// text, percent-encoded.
class HtmlWriter
{
public:
    struct Options
    {
        // The link of an inline code span ("insertar:t1", "ejemplo:01-x.qcf"), or empty.
        std::function<QString(const QString &code)> linkFor;
        // The link that opens what an inline code span names, put after the list item that
        // names it ("ejemplo:01-x.qcf"), or empty.
        std::function<QString(const QString &code)> openFor;
        QString openLabel;     // the text of the link after an example block or item
        QString intro;         // a paragraph before the contents
        QString contentsLabel; // what the list of sections is called
        QString indexLabel;    // the section at the end listing every name and message, or empty
    };

    static QString write(const MarkdownPage &page, const Options &options);
    // "Reglas de envío" gives "reglas-de-envio".
    static QString anchorFor(const QString &heading);
    // The link that carries an example's text, and the text back from the link as the
    // browser hands it on (empty when it is no such link).
    static QString openLink(const QString &text);
    static std::optional<QString> openedText(const QUrl &link);
};
