// Tracks, for one QML engine, the last focused Qt Quick item and whether the last focus change came from the
// keyboard. Published as the root-context property "FocusNavigator": dialogs and pages that move the focus
// themselves pass Qt.TabFocusReason only when the user was navigating with the keyboard.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

class FocusNavigator : public QObject {
	Q_OBJECT
	Q_PROPERTY(QQuickItem *lastFocusItem READ getLastFocusItem NOTIFY lastFocusItemChanged)

public:
	explicit FocusNavigator(QObject *parent = nullptr);
	Q_INVOKABLE bool doesLastFocusWasKeyboard() const;
	Q_INVOKABLE QQuickItem *getLastFocusItem() const;

signals:
	void focusChanged(QQuickItem *item, bool keyboardFocus);
	void lastFocusItemChanged();

protected:
	bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
	void onFocusObjectChanged(QObject *object);

private:
	bool mLastFocusWasKeyboard = false;
	QPointer<QQuickItem> mLastFocusItem;
};
