// SPDX-License-Identifier: GPL-3.0-or-later
// The bar under the console that says, after a failed Verificar, how to mend the error.
#include "app/window/hintbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

HintBar::HintBar(QWidget *parent)
    : QFrame(parent), m_text(new QLabel), m_fix(new QPushButton(QStringLiteral("Corregir")))
{
    setObjectName(QStringLiteral("hint"));
    setAccessibleName(QStringLiteral("Ayuda"));
    setFrameShape(QFrame::StyledPanel);
    // The tooltip's colours, as the bar above the editor: it stands out from the console in
    // every theme, without a style sheet.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    auto *title = new QLabel(QStringLiteral("Ayuda:"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setForegroundRole(QPalette::ToolTipText);
    // The hint quotes the line, which is shown as it is, never read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The editor keeps the focus: Enter typed in the rules must not answer the bar.
    m_fix->setFocusPolicy(Qt::TabFocus);
    m_fix->setAutoDefault(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(title, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_fix, 0, Qt::AlignTop);
    connect(m_fix, &QPushButton::clicked, this, &HintBar::fixChosen);
}

void HintBar::showHint(const QString &hint, const QString &fixTitle)
{
    m_text->setText(hint);
    m_fix->setToolTip(fixTitle);
    m_fix->setVisible(!fixTitle.isEmpty());
    setStale(false);
    show();
}

void HintBar::setStale(bool stale)
{
    m_stale = stale;
    m_text->setEnabled(!stale);
    updateFix();
}

void HintBar::setFixAllowed(bool allowed)
{
    m_fixAllowed = allowed;
    updateFix();
}

void HintBar::updateFix()
{
    m_fix->setEnabled(m_fixAllowed && !m_stale);
}

QString HintBar::text() const
{
    return m_text->text();
}
