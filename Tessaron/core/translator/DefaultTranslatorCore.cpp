/*
 * Looks texts up in the loaded catalogue and logs the misses that concern the program's own QML.
 * The constructor walks the resources once and gathers the base names of QML files. translate()
 * uses that set just to decide whether to log; the result is the base class's either way.
 */
#include "DefaultTranslatorCore.hpp"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>

DefaultTranslatorCore::DefaultTranslatorCore(QObject *parent) : QTranslator(parent) {
	static const char *const SelectorFolders[] = {"+linux", "+mac", "+windows", "+custom", "+5.9"};
	QDirIterator entries(QStringLiteral(":"), QDirIterator::Subdirectories);
	while (entries.hasNext()) {
		const QFileInfo entry(entries.next());
		if (entry.suffix() != QLatin1String("qml")) continue;
		const QString folder = entry.absolutePath();
		// Qt Quick's own files are left out, so their untranslated texts are not logged.
		if (folder.startsWith(QLatin1String(":/QtQuick"))) continue;
		bool inSelectorFolder = false;
		for (const char *selector : SelectorFolders)
			inSelectorFolder = inSelectorFolder || folder.contains(QLatin1String(selector));
		// The base name is the context qsTr() uses in a QML file: ":/view/Page.qml" gives "Page".
		if (!inSelectorFolder) mContexts.insert(entry.baseName());
	}
}

QString
DefaultTranslatorCore::translate(const char *context, const char *sourceText, const char *disambiguation, int n) const {
	if (!context) return QString();
	const QString translation = QTranslator::translate(context, sourceText, disambiguation, n);
	if (translation.isEmpty() && mContexts.contains(QString::fromUtf8(context)))
		qDebug().noquote() << QStringLiteral("Unable to find a translation. (context=%1, label=%2, disambiguation=%3)")
		                          .arg(QString::fromUtf8(context), QString::fromUtf8(sourceText),
		                               QString::fromUtf8(disambiguation));
	return translation;
}
