// The translator the application installs for its catalogues: a plain catalogue translator that also writes
// a debug line when a text of one of the program's own QML files has no translation.
#pragma once

#include <QSet>
#include <QString>
#include <QTranslator>

class DefaultTranslatorCore : public QTranslator {
	Q_OBJECT
public:
	explicit DefaultTranslatorCore(QObject *parent = nullptr);

	QString translate(const char *context,
	                  const char *sourceText,
	                  const char *disambiguation = nullptr,
	                  int n = -1) const override;

private:
	// The base names of the QML files of the resources, outside the file-selector folders.
	QSet<QString> mContexts;
};
