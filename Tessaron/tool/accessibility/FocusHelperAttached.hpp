// Attached object of FocusHelper: tells the control it is attached to why it holds the focus (Tab/Backtab or
// program code), so that controls draw their focus ring for keyboard navigation only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

class FocusHelperAttached : public QObject {
	Q_OBJECT
	Q_PROPERTY(bool keyboardFocus READ keyboardFocus NOTIFY keyboardFocusChanged)
	Q_PROPERTY(bool otherFocus READ otherFocus NOTIFY otherFocusChanged)

public:
	explicit FocusHelperAttached(QObject *parent);
	bool keyboardFocus() const;
	bool otherFocus() const;

signals:
	void keyboardFocusChanged();
	void otherFocusChanged();

protected:
	bool eventFilter(QObject *watched, QEvent *event) override;

private:
	QPointer<QQuickItem> m_item;
	bool m_keyboardFocus = false;
	bool m_otherFocus = false;
};
