// SPDX-License-Identifier: GPL-3.0-or-later
// "Referencia del lenguaje": the rule language's reference in a window of its own, beside the
// editor, with a search field; its names and examples go into the editor.
#include "app/window/referencewindow.h"

#include "app/window/exampledocuments.h"
#include "docs/tool/htmlwriter.h"
#include "app/window/textsearch.h"

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString referenceHtml()
{
    QFile file(QStringLiteral(":/referencia/lenguaje.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

ReferenceWindow::ReferenceWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setWindowTitle(QStringLiteral("Referencia del lenguaje"));
    setObjectName(QStringLiteral("referencia"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    search_field = new QLineEdit;
    search_field->setPlaceholderText(QStringLiteral("Buscar en la referencia"));
    search_field->setToolTip(QString::fromUtf8("Intro busca la siguiente; Mayús+Intro, la anterior"));
    auto *contents = new QPushButton(QStringLiteral("Contenido"));
    auto *examples = new QPushButton(QStringLiteral("Ejemplos"));
    message_label = new QLabel;
    message_label->setStyleSheet(QStringLiteral("color: red"));
    message_label->hide();

    browser = new QTextBrowser;
    browser->setOpenLinks(false);
    browser->setHtml(referenceHtml());
    browser->setAccessibleName(QStringLiteral("Referencia del lenguaje"));

    auto *row = new QHBoxLayout;
    row->addWidget(search_field, 1);
    row->addWidget(contents);
    row->addWidget(examples);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(message_label);
    layout->addWidget(browser, 1);

    connect(browser, &QTextBrowser::anchorClicked, this, &ReferenceWindow::follow);
    connect(search_field, &QLineEdit::textEdited, this, &ReferenceWindow::search_as_typed);
    connect(search_field, &QLineEdit::returnPressed, this, [this] {
        find_next(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(contents, &QPushButton::clicked, this, [this] { show_anchor(QStringLiteral("contenido")); });
    connect(examples, &QPushButton::clicked, this, [this] { show_anchor(QStringLiteral("ejemplos")); });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        search_field->setFocus(Qt::ShortcutFocusReason);
        search_field->selectAll();
    });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // Beside the window that owns it when the screen has room, else over its right part.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = owner->frameGeometry();
    const int room = screen.right() - frame.right();
    const bool beside = room >= 420;
    resize(beside ? qMin(620, room) : qMin(620, screen.width() / 2), qMin(owner->height(), screen.height()));
    move(qMax(screen.left(), beside ? frame.right() + 1 : screen.right() + 1 - width()), frame.top());
}

void ReferenceWindow::follow(const QUrl &link)
{
    if (const std::optional<QString> text = HtmlWriter::openedText(link)) {
        emit example_chosen(*text);
    } else if (link.scheme() == QLatin1String("insertar")) {
        emit name_chosen(link.path());
    } else if (link.scheme() == QLatin1String("ejemplo")) {
        const QString text = ExampleDocuments::text(link.path());
        if (!text.isEmpty())
            emit example_chosen(text);
    } else if (link.hasFragment()) {
        show_anchor(link.fragment());
    }
}

void ReferenceWindow::show_anchor(const QString &anchor)
{
    browser->scrollToAnchor(anchor);
}

void ReferenceWindow::search_as_typed()
{
    // From the start of the current match, so that a longer text keeps to the same place.
    QTextCursor from = browser->textCursor();
    from.setPosition(from.selectionStart());
    browser->setTextCursor(from);
    find_next();
}

void ReferenceWindow::find_next(bool backward)
{
    const QString text = search_field->text();
    const QTextCursor found = TextSearch::findWrapping(browser->document(), text, browser->textCursor(), backward);
    if (found.isNull() && !text.isEmpty()) {
        message_label->setText(QLatin1Char('\'') + text + QStringLiteral("' no encontrado."));
        message_label->show();
        return;
    }
    message_label->hide();
    if (!found.isNull())
        browser->setTextCursor(found);
}
