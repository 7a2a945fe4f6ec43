// SPDX-License-Identifier: GPL-3.0-or-later
// "Abrir archivo": the toolkit's file dialog, which also opens a file whose name is not UTF-8.
#include "app/window/opendialog.h"

#include "base/filename.h"
#include "files/toolkitfilename.h"

#include <sys/stat.h>

namespace {

bool exists(const QString &path)
{
    struct stat status = {};
    return ::stat(FileName::toBytes(path).constData(), &status) == 0;
}

} // namespace

OpenDialog::OpenDialog(QWidget *parent)
    : QFileDialog(parent, QStringLiteral("Abrir archivo"), QString(), QStringLiteral("QCF archivos (*.qcf)"))
{
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QString OpenDialog::chosenPath() const
{
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? QString() : ToolkitFileName::resolve(chosen.first());
}

void OpenDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // Found under its real name: the toolkit's own check would not find it.
    if (chosen.size() == 1 && chosenPath() != chosen.first() && exists(chosenPath())) {
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}
