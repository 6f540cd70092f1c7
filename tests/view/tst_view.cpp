// Qt Quick tests of the style layer: every tst_*.qml file of the qml folder runs on an engine set up like the
// application's (module, fonts, image providers, FocusHelper), with stand-ins for the application objects.
#include <QQmlEngine>
#include <QtQuickTest>

#include "ViewFakes.hpp"

class Setup : public QObject {
	Q_OBJECT

public slots:
	void qmlEngineAvailable(QQmlEngine *engine) {
		setUpViewEngine(engine);
	}
};

QUICK_TEST_MAIN_WITH_SETUP(view, Setup)

#include "tst_view.moc"
