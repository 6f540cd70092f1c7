/*
 * Tests each module by compiling a tiny document that imports it, and extracts module names from
 * Qt's error texts.
 */
#include "QmlModules.hpp"

#include <QDebug>
#include <QQmlComponent>
#include <QRegularExpression>

QStringList QmlModules::runTimeModules() {
	return QStringLiteral(ORVANE_RUN_TIME_QML_MODULES).split(QLatin1Char(','));
}

QStringList QmlModules::missing(QQmlEngine *engine, const QStringList &modules) {
	QStringList missing;
	for (const QString &module : modules) {
		// A fresh component for each module keeps one failure's errors out of the next check.
		QQmlComponent component(engine);
		component.setData(QStringLiteral("import QtQml\nimport %1\nQtObject {}\n").arg(module).toUtf8(), QUrl());
		if (!component.isError()) continue;
		qCritical().noquote() << QStringLiteral("[QmlModules] The QML module %1 cannot be loaded: %2")
		                             .arg(module, component.errorString().trimmed());
		missing << module;
	}
	return missing;
}

QString QmlModules::namedIn(const QString &errors) {
	static const QRegularExpression named(QStringLiteral("module \"([^\"]+)\""));
	// The text module "QtQuick.Dialogs" is not installed yields QtQuick.Dialogs; without a match,
	// captured(1) is empty.
	return named.match(errors).captured(1);
}
