// Opens the links the program hands to the desktop (web and mail links, through QDesktopServices or QML's
// Qt.openUrlExternally) with xdg-open, as Qt does, but follows it to its end: a link that no program takes (no
// browser, no mail program) is told to the user in a toast, where Qt starts xdg-open and forgets it. One per
// application, living in the GUI thread; the handler of those schemes while it lives.
#pragma once

#include <QObject>
#include <QUrl>

class LinkOpener : public QObject {
	Q_OBJECT
public:
	explicit LinkOpener(QObject *parent);
	~LinkOpener() override;

public slots:
	// Called by QDesktopServices in the caller's thread; xdg-open starts from the GUI thread.
	void openUrl(const QUrl &url);

private:
	void open(const QUrl &url);
	void tellUnopened(const QUrl &url, const QString &why);
};
