// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside (a file's name, a rule as written) put into the SVG and HTML files the
// program writes, so that they stay well-formed XML whatever the text holds.
#pragma once

#include <QString>

class XmlText
{
public:
    // text with "&", "<", ">" and '"' written as entities, and every character XML 1.0 does
    // not allow in a document (the C0 controls but tab, line feed and carriage return; U+FFFE
    // and U+FFFF; half of a surrogate pair) written as the console writes it, "\x01" or
    // "\ufffe": no entity may stand for them, and dropping them would make two names read alike.
    // Text with nothing to escape comes back as it is, without a copy.
    static QString escape(const QString &text);
};
