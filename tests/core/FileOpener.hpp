// Stands for the desktop while it lives: records the file addresses the program asks the desktop to open.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class FileOpener : public QObject {
	Q_OBJECT
public:
	FileOpener() {
		QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
	}
	~FileOpener() override {
		QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
	}

	QList<QUrl> opened;

public slots:
	void open(const QUrl &url) {
		opened.append(url);
	}
};
