// The two application-wide shortcuts Ctrl+Shift+A (answer the ringing call, audio only) and Ctrl+Shift+D
// (decline it), bound to the main window and active in every window of the application.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <functional>
#include <memory>

class QShortcut;

class KeyboardShortcuts : public QObject {
	Q_OBJECT

public:
	using CallAction = std::function<void()>;

	// The first call builds the instance on window. Later calls return it; they bind the shortcuts to the new
	// window only when the window they were bound to is gone (the interface was rebuilt after a restart).
	static std::shared_ptr<KeyboardShortcuts> create(QQuickWindow *window);
	explicit KeyboardShortcuts(QQuickWindow *window);

	// What the shortcuts do with the first ringing call of the call list; set by the application core.
	static void setCallActions(CallAction accept, CallAction decline);

	void onAcceptCallShortcut();
	void onDeclineCallShortcut();

private:
	void bind(QQuickWindow *window);

	QPointer<QQuickWindow> mWindow;
	QShortcut *mAcceptCallShortcut = nullptr;
	QShortcut *mDeclineCallShortcut = nullptr;
	static std::shared_ptr<KeyboardShortcuts> sInstance;
	static CallAction sAcceptCall;
	static CallAction sDeclineCall;
};
