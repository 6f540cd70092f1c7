// The count of waiting events on the tray icon: a round badge with the number (99 at most) drawn on the
// application's logo, blinking with the plain logo once a second when the count should blink. GUI thread; does
// nothing while the application has no tray icon.
#pragma once

#include <QPixmap>
#include <QTimer>

#include "AbstractEventCountNotifier.hpp"

class EventCountNotifier : public AbstractEventCountNotifier {
	Q_OBJECT
public:
	// Stops the program when the logo cannot be read.
	explicit EventCountNotifier(QObject *parent = nullptr);

	void notifyEventCount(int count) override;
	// The blink step: the badge or the plain logo in the tray, by turns.
	void update();

	bool isBlinking() const;

	DECLARE_ABSTRACT_OBJECT(EventCountNotifier)

private:
	// The plain logo, drawn at the first use.
	const QPixmap &logo();

	QPixmap mBuf;
	QPixmap mBufWithCounter;
	QTimer *mBlinkTimer = nullptr;
	bool mDisplayCounter = false;
};
