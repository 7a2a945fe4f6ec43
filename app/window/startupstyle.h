// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's own style, which asks for the extension buttons' icons only when one is
// drawn or measured.
#pragma once

#include <QProxyStyle>

class StartupStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps the style the application would have chosen.
    StartupStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override;
};
