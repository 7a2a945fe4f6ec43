// SPDX-License-Identifier: GPL-3.0-or-later
// "Abrir archivo": the toolkit's file dialog, which also opens a file whose name is not UTF-8.
#pragma once

#include <QFileDialog>

// The toolkit reads such a name with U+FFFD for each byte it could not read and, in its own
// dialog, refuses it as a file that does not exist. Here the name is looked up as the
// system has it (ToolkitFileName) before that refusal, and chosenPath() gives it exactly.
class OpenDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit OpenDialog(QWidget *parent);

    // The file chosen, as FileName holds it; empty when none was.
    QString chosenPath() const;

    void accept() override;
};
