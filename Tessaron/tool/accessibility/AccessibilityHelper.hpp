// Posts screen-reader announcements (a failed login, an incoming call, new messages). QML sees it as the
// singleton AccessibilityHelperCpp; native code calls the static announceMessage from any thread.
#pragma once

#include <QObject>
#include <QPointer>

class AccessibilityHelper : public QObject {
	Q_OBJECT

public:
	using QObject::QObject;
	// message is announced on context, or on the main window when context is null; polite unless assertive.
	Q_INVOKABLE static void announceMessage(const QString &message, QObject *context = nullptr, bool assertive = false);
	// The object announcements go to when the caller names none: the application's main window.
	static void setMainWindow(QObject *window);

private:
	static void announceInGuiThread(const QString &message, QObject *context, bool assertive);
	static QPointer<QObject> sMainWindow;
};
