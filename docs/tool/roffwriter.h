// SPDX-License-Identifier: GPL-3.0-or-later
// A reference page as a manual page: man macros, with tbl for its tables.
#pragma once

#include "docs/tool/markdownpage.h"

// The page's fields give the manual page's header: "man-name" (NAME), "man-title",
// "man-section", "man-date" and "man-manual". The "# " title is left out; "## " headings
// become sections in capitals (or the name a "<!-- man: ... -->" tag gives), "### " subsections. Every "-" is written as "\-", so that
// rules and options copied from the page keep their ASCII hyphen-minus.
class RoffWriter
{
public:
    static QString write(const MarkdownPage &page, const QString &source, const QString &version);
};
