// The QML modules the program needs and which of them cannot be loaded. Qt loads some of them for the program only
// when they are first needed, without an import in its files: QtQuick.Dialogs' own file and folder dialogs, which
// crash inside Qt when one of their modules is missing rather than failing a component. They are checked when a
// dialog first opens.
#pragma once

#include <QQmlEngine>
#include <QString>
#include <QStringList>

class QmlModules {
public:
	// The modules Qt loads for the program at run time (set by the build, which makes the package depend on them).
	static QStringList runTimeModules();
	// The modules among `modules` that `engine` cannot import; each is logged with Qt's reason.
	static QStringList missing(QQmlEngine *engine, const QStringList &modules);
	// The module that the errors of loading a component name ("module "X" is not installed", "module "X" plugin
	// cannot be loaded..."), empty when they name none.
	static QString namedIn(const QString &errors);
};
