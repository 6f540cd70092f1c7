// Sets the "_NET_WM_ICON" property of an X11 window as another program would, declared icon size included.
#pragma once

#include <QList>
#include <QWindow>

void setWindowIcon(WId window, const QList<unsigned long> &values);
