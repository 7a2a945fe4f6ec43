// SPDX-License-Identifier: GPL-3.0-or-later
// The bar above the editor that says the document's file changed on disk.
#include "app/window/diskchangebar.h"

#include "base/terminaltext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

QString sentence(DiskChangeBar::Reason reason, const QString &name)
{
    switch (reason) {
    case DiskChangeBar::Reason::Changed:
        return QString::fromUtf8("«%1» ha cambiado en el disco fuera de este programa.").arg(name);
    case DiskChangeBar::Reason::SaveWaiting:
        return QString::fromUtf8("«%1» ha cambiado en el disco fuera de este programa: no se ha guardado, "
                                 "para no borrar ese cambio.")
            .arg(name);
    case DiskChangeBar::Reason::Missing:
        break;
    }
    return QString::fromUtf8("«%1» ya no está en el disco: se borró o se movió fuera de este programa. "
                             "Al guardar se crea de nuevo.")
        .arg(name);
}

QString keepTip(DiskChangeBar::Reason reason)
{
    switch (reason) {
    case DiskChangeBar::Reason::Changed:
        return QString::fromUtf8("Seguir con el texto del editor; al guardar se escribe encima del disco");
    case DiskChangeBar::Reason::SaveWaiting:
        return QString::fromUtf8("Guardar ya el texto del editor encima del que hay en el disco");
    case DiskChangeBar::Reason::Missing:
        break;
    }
    return QString::fromUtf8("Seguir con el texto del editor; al guardar se crea el archivo de nuevo");
}

} // namespace

DiskChangeBar::DiskChangeBar(QWidget *parent)
    : QFrame(parent), m_text(new QLabel), m_reload(new QPushButton(QStringLiteral("Recargar"))),
      m_keep(new QPushButton(QString::fromUtf8("Mantener el mío")))
{
    setObjectName(QStringLiteral("diskchange"));
    setAccessibleName(QStringLiteral("Cambio en el disco"));
    setFrameShape(QFrame::StyledPanel);
    // The tooltip's colours: a bar that stands out from the editor in every theme, without a
    // style sheet.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    auto *icon = new QLabel;
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    // A file's name is shown as it is, never read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_reload->setToolTip(QString::fromUtf8("Poner en el editor el texto del disco; Ctrl+Z vuelve al de antes"));
    // The editor keeps the focus: Enter typed in the rules must not answer the bar.
    m_reload->setFocusPolicy(Qt::TabFocus);
    m_keep->setFocusPolicy(Qt::TabFocus);
    m_reload->setAutoDefault(false);
    m_keep->setAutoDefault(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(icon);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_reload);
    layout->addWidget(m_keep);
    connect(m_reload, &QPushButton::clicked, this, &DiskChangeBar::reloadChosen);
    connect(m_keep, &QPushButton::clicked, this, &DiskChangeBar::keepChosen);
}

void DiskChangeBar::showFor(Reason reason, const QString &fileName)
{
    m_reason = reason;
    // Control and bidirectional characters of the name are shown as the console shows them.
    m_text->setText(sentence(reason, TerminalText::escape(fileName, TerminalText::Style::Console)));
    m_reload->setVisible(reason != Reason::Missing);
    m_keep->setToolTip(keepTip(reason));
    show();
}

void DiskChangeBar::setAnswersEnabled(bool enabled)
{
    m_reload->setEnabled(enabled);
    m_keep->setEnabled(enabled);
}

QString DiskChangeBar::text() const
{
    return m_text->text();
}
