// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's own style, which asks for the extension buttons' icons only when one is
// drawn or measured.
//
// Every menu bar and toolbar makes a hidden extension button at once, with the style's icon,
// which the style reads from PNG files; reading an image file without naming its format
// makes Qt load every image plugin (QtSvg's among them) to ask each whether it reads it:
// about a millisecond and 0.4 MiB of the window's start for a button that shows only when
// the window is too narrow for its menus or its toolbar.
#include "app/window/startupstyle.h"

#include "app/window/lazystandardicon.h"

#include <QStyleOption>

StartupStyle::StartupStyle() = default;

QIcon StartupStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    const bool extension = which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton;
    // Only a plain option can be kept for later without losing what a subclass adds.
    if (!extension || (option && option->type != QStyleOption::SO_Default))
        return QProxyStyle::standardIcon(which, option, widget);
    return QIcon(new LazyStandardIcon(baseStyle(), which, option, widget));
}
