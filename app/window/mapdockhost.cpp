// SPDX-License-Identifier: GPL-3.0-or-later
// The device map's dock in the window.
#include "app/window/mapdockhost.h"

#include "app/editor/ruleeditor.h"
#include "app/window/mapimageexport.h"
#include "base/pausetimer.h"
#include "upload/uploadstates.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTextBlock>

MapDockHost::MapDockHost(QMainWindow *window, RuleEditor *editor, const TimeSource &time, Loader load,
                         std::function<QString()> network)
    : QObject(window), m_window(window), m_editor(editor),
      m_dock(new QDockWidget(QStringLiteral("Mapa de dispositivos"), window)), m_export(new MapImageExport(window)),
      m_typingPause(new PauseTimer(time, this)), m_load(std::move(load)), m_network(std::move(network))
{
    m_dock->setObjectName(QStringLiteral("mapa"));
    window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->hide();
    m_typingPause->setInterval(400);
    connect(m_typingPause, &PauseTimer::timeout, this, &MapDockHost::update);
    connect(m_editor, &RuleEditor::edited, this, [this] {
        if (m_panel && m_dock->isVisible())
            m_typingPause->start();
    });
    connect(m_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            shown();
    });
    // The device of the rule under the cursor stands out on the map.
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_panel && m_dock->isVisible())
            m_panel->followLine(m_editor->exactText(m_editor->textCursor().block()));
    });
    connect(m_export, &MapImageExport::failed, this, &MapDockHost::failed);
}

void MapDockHost::shown()
{
    if (!m_panel && !makePanel())
        return;
    // Wide enough to read at first; the user may drag it wider or narrower.
    if (!m_sized) {
        m_sized = true;
        m_window->resizeDocks({m_dock}, {qMax(320, int(m_window->width() * 0.42))}, Qt::Horizontal);
    }
    if (m_openedPending)
        showOpened();
    else
        update();
}

// The map's plugin is loaded here, the first time the map is shown; what the window learnt
// meanwhile (the network, the upload's states) goes to the panel as it is made.
bool MapDockHost::makePanel()
{
    QString error;
    const MapPanelFactory *factory = m_load(&error);
    if (!factory) {
        auto *reason = new QLabel(QString::fromUtf8("No se puede mostrar el mapa: %1").arg(error));
        reason->setObjectName(QStringLiteral("mapaSinCargar"));
        reason->setWordWrap(true);
        reason->setAlignment(Qt::AlignCenter);
        m_dock->setWidget(reason);
        return false;
    }
    m_panel = factory->createPanel(this, m_dock);
    m_dock->setWidget(m_panel->widget());
    m_export->setMap(m_panel);
    m_panel->setRetryEnabled(m_retryEnabled);
    if (m_states) {
        for (const auto &[id, state] : m_states->all())
            showUploadState(id);
    }
    return true;
}

void MapDockHost::documentOpened(const QString &text, const QString &path)
{
    m_openedPath = path;
    m_openedPending = !m_panel || !m_dock->isVisible();
    m_openedText = m_openedPending ? text : QString();
    if (!m_openedPending)
        m_panel->showDocument(text, m_openedPath);
}

void MapDockHost::setDocumentPath(const QString &path)
{
    m_export->setDocumentPath(path);
}

void MapDockHost::networkChanged()
{
    if (m_panel)
        m_panel->setNetwork(m_network());
}

void MapDockHost::followUploadStates(const UploadStates *states)
{
    m_states = states;
    connect(states, &UploadStates::deviceChanged, this, &MapDockHost::showUploadState);
    connect(states, &UploadStates::cleared, this, [this] {
        if (m_panel)
            m_panel->clearUploadStates();
    });
}

void MapDockHost::showUploadState(int id)
{
    const DeviceUploadState *state = m_states->state(id);
    if (m_panel && state)
        m_panel->setUploadState(id, *state, UploadStates::outcomeText(*state));
}

void MapDockHost::setRetryEnabled(bool enabled)
{
    m_retryEnabled = enabled;
    if (m_panel)
        m_panel->setRetryEnabled(enabled);
}

// The map of the document as it was opened, then, when the text has changed since, the map
// of the text: if that one does not verify, the opened one stays on screen, greyed.
void MapDockHost::showOpened()
{
    m_openedPending = false;
    const QString opened = std::exchange(m_openedText, QString());
    m_panel->setNetwork(m_network());
    m_panel->showDocument(opened, m_openedPath);
    if (m_editor->text() == opened) {
        m_panel->followLine(m_editor->exactText(m_editor->textCursor().block()));
        return;
    }
    m_updateWhenMade = true;
}

void MapDockHost::update()
{
    m_typingPause->stop();
    m_panel->setNetwork(m_network());
    m_panel->showText(m_editor->text());
    m_panel->followLine(m_editor->exactText(m_editor->textCursor().block()));
}

void MapDockHost::mapRuleChosen(int line)
{
    emit ruleChosen(line);
}

void MapDockHost::mapRetryRequested(int id)
{
    emit retryRequested(id);
}

void MapDockHost::mapImageRequested()
{
    m_export->ask();
}

void MapDockHost::mapWorkingChanged(bool working)
{
    if (working || !m_updateWhenMade)
        return;
    m_updateWhenMade = false;
    update();
}
